#pragma once
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/UiRect.h"
#include "platform/Vec.h"
#include "frontend/sdl/ParticlePainter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zarvik {

class World;
class GameObject;
class SpriteAtlas;
class TextRenderer;

// Draws one frame of a world on the 540 x 960 logical screen: the floor and the board frame,
// every active picture sorted by its layer ("Floor" < "Board" < "Characters" < "Effects" <
// "CardBoard" < "UI") and order, the playing particle effects, the interface buttons and text.
// It follows the animations the game runs: the menu slides with its "Menu" animator and the
// view shakes while the camera's "Tilt" plays.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, TextRenderer& text)
        : renderer_(renderer), atlas_(atlas), text_(text), particles_(renderer) {}
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Draw(World& world);  // Prepare, then Paint

    // Gathers what the frame shows and answers its signature: the same number for the same
    // picture, so the window may keep the last one. The world must not step before Paint.
    // `panels`: the objects whose pictures are panels (the menu's backdrop is its own), marked so
    // that Paint can leave them out.
    uint64_t Prepare(World& world, const std::vector<std::string>* panels = nullptr);
    // Draws what Prepare gathered; without the panels, the game as it stands under them.
    void Paint(bool withPanels = true);

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    // The offscreen picture's layout: SDL blends into it (the camera's flash, see-through
    // pictures) on its fast paths.
    static constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
    static int LayerRank(const std::string& sortingLayer);

    // How far the menu is slid to the side (logical pixels; 0 = over the board), and whether it
    // is drawn at all, from its animator's state.
    struct MenuPose {
        bool visible = true;
        float offsetX = 0;
    };
    static MenuPose MenuPoseOf(const World& world);
    static Vec2 CameraShakeOf(const World& world);

private:
    // What the cached floor picture was painted from.
    struct FloorKey {
        std::string sprite;
        Color color;
        Vec2 size;
        SDL_FRect outer;
    };
    void DrawFloor(SDL_FRect outer, const FloorKey& key, const std::function<void(float, float)>& paint);

    struct DrawItem {
        int rank;
        int order;
        size_t seq;
        std::function<void()> draw;
        bool coversScreen;  // an opaque picture over the whole screen
        bool panel;         // part of a panel
    };

    SDL_Renderer* renderer_;
    SpriteAtlas& atlas_;
    TextRenderer& text_;
    ParticlePainter particles_;
    std::vector<DrawItem> items_;
    // A fit group's lines as this frame draws them, and the one size they are drawn at: measured
    // when painting begins, at the picture's pixel scale (set only then), once a frame.
    struct GroupLine {
        std::string text;
        UiRect rect;
        float fontSize;
    };
    std::map<std::string, std::vector<GroupLine>> groupLines_;
    std::map<std::string, float> groupSize_;
    float GroupSize(const std::string& group);
    SDL_Texture* floor_ = nullptr;
    FloorKey floorKey_;
    bool floorUnsupported_ = false;
};

}  // namespace zarvik

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/sdl/PixelArt.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace zarvik {

// The game's pictures: the pixel art read at start, turned into textures for one renderer and
// drawn with nearest-neighbour scaling. A name without art draws as a magenta placeholder and
// is reported once.
class SpriteAtlas {
public:
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Reads palette.txt and sprites/*.txt of an asset directory. False (with `error`) only when
    // the directory or its palette cannot be used; a damaged picture is left out and listed in
    // problems().
    bool Load(const std::filesystem::path& assetDir, std::string& error);
    const std::vector<std::string>& problems() const { return problems_; }

    // The art of the look in use.
    const PixelArt* Art(const std::string& name) const;
    size_t size() const { return art_.size(); }

    // Textures live with the renderer they were made for.
    void AttachRenderer(SDL_Renderer* renderer);
    SDL_Texture* Texture(const std::string& name);
    // The picture scaled (nearest neighbour, sampled as SDL's own scaler does) to exactly w x h
    // pixels and mirrored if asked, made once: drawing it needs no scaling. Nothing for a name
    // without art or an unusable size (draw Texture() then).
    SDL_Texture* Sized(const std::string& name, int w, int h, bool mirrored);
    // Art without a single see-through pixel may be copied without blending.
    bool Opaque(const std::string& name) const { return opaque_.count(name) > 0; }
    void ReleaseTextures();
    // Counts up whenever the pictures are made anew (loaded again, or their textures released):
    // a picture drawn before may look different now.
    uint64_t generation() const { return generation_; }

    // Switches to the high-contrast look (contrast.txt; the normal one where it is missing) or
    // back. True when the look changed: every texture is then made again on its next use.
    bool UseHighContrast(bool on);

    // Where reports go (a missing picture, a damaged file).
    std::function<void(const std::string&)> log;

    // A surface of the art (for the window icon and the desktop icon); the caller frees it.
    static SDL_Surface* MakeSurface(const PixelArt& art);

private:
    SDL_Texture* Placeholder();
    void Report(const std::string& line);

    std::map<std::string, PixelArt> art_;
    std::map<std::string, PixelArt> contrastArt_;  // the same pictures in the high-contrast look
    bool highContrast_ = false;
    std::vector<std::string> problems_;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, SDL_Texture*> textures_;
    struct SizedKey {
        std::string name;
        int w, h;
        bool mirrored;
        auto operator<=>(const SizedKey&) const = default;
    };
    std::map<SizedKey, SDL_Texture*> sized_;
    std::set<std::string> opaque_;
    SDL_Texture* placeholder_ = nullptr;
    std::set<std::string> reportedMissing_;
    uint64_t generation_ = 0;
};

}  // namespace zarvik

/*
 * Turns the game's world into a picture in two passes. Prepare walks the objects, queues a closure
 * for each visible piece, mixes what it will show into a signature and sorts the queue; Paint then
 * runs the closures in that order on SDL's current target. The closures hold raw pointers to the
 * world's components and read some fields only when run, so both passes must see the same
 * unchanged world. Texts of a fit group share one size, measured at the first draw and kept until
 * the next Prepare. The floor is cached in its own texture across frames.
 */
#include "frontend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/ParticleEffect.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "frontend/sdl/FrameSignature.h"
#include "frontend/sdl/ParticlePainter.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/TextRenderer.h"
#include "ui/GameSettings.h"

namespace zarvik {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kMenuTravel = 560.0f;  // the menu slides off to the left, past the screen's edge
// Where the menu's backdrop and logo sit: over the board, under the stats bar.
constexpr UiRect kMenuPanel{16, 196, 508, 688};
constexpr UiRect kMenuLogo{70, 226, 400, 180};
constexpr Color kBackground{0.06f, 0.065f, 0.08f, 1};
constexpr Color kFrameDark{0.13f, 0.12f, 0.13f, 1};
constexpr Color kFrameLight{0.62f, 0.45f, 0.24f, 1};
constexpr float kLargeText = 1.25f;  // the "LargeText" setting's scale of every text

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void SetColour(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)); }

// The fill mixes by the renderer's current draw blend mode, which Paint sets to BLEND before the
// items run; DrawFloor sets it again for its own picture.
void Fill(SDL_Renderer* r, SDL_FRect rect, Color c) {
    SetColour(r, c);
    SDL_RenderFillRectF(r, &rect);
}

// Eases in and out with 3t² - 2t³: 0.25 becomes about 0.156, 0.5 stays 0.5. Times outside 0 to 1
// hold at the ends.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Climbs the parent chain starting at the object itself, so an object counts as being under
// itself. The menu and panel checks rely on that to include their own root.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (const GameObject* p = o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Centre leaves the switch for the final return, so a value outside the three cases is centred
// too.
TextRenderer::Align AlignOf(TextLabel::Align a) {
    switch (a) {
        case TextLabel::Align::Left: return TextRenderer::Align::Left;
        case TextLabel::Align::Right: return TextRenderer::Align::Right;
        case TextLabel::Align::Centre: break;
    }
    return TextRenderer::Align::Centre;
}

}  // namespace

// The floor's texture belongs to SDL's renderer, which must still exist here: destroy this object
// before the SDL renderer. Nothing else SDL made is owned by this class.
SdlRenderer::~SdlRenderer() {
    if (floor_) SDL_DestroyTexture(floor_);
}

// Copies the cached floor to the screen, repainting it first if the key no longer matches. `paint`
// gets the origin to subtract from screen coordinates, and is called before this returns, so it
// may refer to the caller's locals.
void SdlRenderer::DrawFloor(SDL_FRect outer, const FloorKey& key, const std::function<void(float, float)>& paint) {
    // The board's frame and tiles change only when the board moves or shakes: painted once into
    // a picture of their own and copied whole, as long as the renderer can draw into pictures.
    const float ox = std::floor(outer.x), oy = std::floor(outer.y);
    // Only the fraction of the position is compared, as the whole pixels just move the copy: a
    // board going from x = 10.25 to 14.25 keeps its picture, one going to 14.5 is painted again.
    const bool same = floor_ && key.sprite == floorKey_.sprite && key.color == floorKey_.color &&
                      key.size == floorKey_.size && key.outer.x - ox == floorKey_.outer.x - std::floor(floorKey_.outer.x) &&
                      key.outer.y - oy == floorKey_.outer.y - std::floor(floorKey_.outer.y) &&
                      key.outer.w == floorKey_.outer.w && key.outer.h == floorKey_.outer.h;
    // The texture starts at the whole pixel left of and above the frame, so its size takes in the
    // fraction before it: x = 10.25 and w = 554 give 554.25, cut to 554.
    const int tw = static_cast<int>(outer.x - ox + outer.w), th = static_cast<int>(outer.y - oy + outer.h);
    if (!same) {
        if (floor_) SDL_DestroyTexture(floor_);
        floor_ = nullptr;
        // Without target support, or with an empty size, no texture is made and the failure branch
        // below takes over.
        if (!floorUnsupported_ && SDL_RenderTargetSupported(renderer_) && tw > 0 && th > 0)
            floor_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, tw, th);
        // The picture being drawn (the window's, or the frame the front end composes) and its
        // scale come back after the floor's own picture.
        SDL_Texture* into = SDL_GetRenderTarget(renderer_);
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        // With the texture as target, drawing is in its own pixels from its top left corner, hence
        // the origin handed to `paint`.
        if (floor_ && SDL_SetRenderTarget(renderer_, floor_) == 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            // Cleared to the frame's colour, so the sliver a fractional position leaves at the
            // edge looks like frame.
            SetColour(renderer_, kFrameDark);
            SDL_RenderClear(renderer_);
            paint(ox, oy);
            // Target first, then scale: SDL's scale belongs to the current target, so setting it
            // earlier would scale the floor's texture instead.
            SDL_SetRenderTarget(renderer_, into);
            SDL_RenderSetScale(renderer_, sx, sy);
            // The picture is opaque all over, so the copy can overwrite without blending.
            SDL_SetTextureBlendMode(floor_, SDL_BLENDMODE_NONE);
            // The key is stored only once the picture is painted, so it describes what `floor_`
            // holds.
            floorKey_ = key;
        } else {
            if (floor_) SDL_DestroyTexture(floor_);
            floor_ = nullptr;
            // Remembered for this object's life: later frames skip creating a texture and take the
            // direct path below.
            floorUnsupported_ = true;
        }
    }
    // No cached picture: paint straight onto the current target, with a zero origin so that screen
    // coordinates stay as they are.
    if (!floor_) {
        paint(0, 0);
        return;
    }
    SDL_FRect dst{ox, oy, static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyF(renderer_, floor_, nullptr, &dst);
}

// The place in the list is the rank, compared before the sorting order: anything in "UI" (5) lies
// over everything in "CardBoard" (4), whatever their orders.
int SdlRenderer::LayerRank(const std::string& sortingLayer) {
    static const char* const layers[] = {"Floor", "Board", "Characters", "Effects", "CardBoard", "UI"};
    for (int i = 0; i < 6; ++i)
        if (sortingLayer == layers[i]) return i;
    return 1;  // an unnamed layer sits with the board
}

// Without a menu or an animator on it the pose stays visible and unshifted, as it does in any
// state not named here. Halfway through "SlideOut" the offset is -280; "SlideIn" runs the same
// path back from -560 to 0.
SdlRenderer::MenuPose SdlRenderer::MenuPoseOf(const World& world) {
    MenuPose pose;
    GameObject* menu = world.FindByName("Menu");
    const Animator* a = menu ? menu->GetComponent<Animator>() : nullptr;
    if (!a) return pose;
    const std::string& s = a->currentState();
    const float t = Smooth(a->normalizedTime());
    if (s == "SlideOut") pose.offsetX = -kMenuTravel * t;
    if (s == "SlideIn") pose.offsetX = -kMenuTravel * (1.0f - t);
    if (s == "Hidden") pose.visible = false;
    return pose;
}

Vec2 SdlRenderer::CameraShakeOf(const World& world) {
    // Without the shake the camera's clip still plays (its events are game logic); the view stays.
    if (!GameSettings(world.services().prefs).On(GameSettings::Switch::ScreenShake)) return {};
    GameObject* cam = world.FindByName("MainCamera");
    const Animator* a = cam ? cam->GetComponent<Animator>() : nullptr;
    // The view moves only in the "Tilt" state; any other state, or no camera animator, gives no
    // shift.
    if (!a || a->currentState() != "Tilt") return {};
    const float t = std::clamp(a->normalizedTime(), 0.0f, 1.0f);
    // The swing fades linearly from 9 pixels to nothing, so the view comes to rest without a jump.
    // It starts at (0, 5.4), as the cosine is 1 at t = 0, and makes 4.5 swings across and 3.5
    // down.
    const float amp = 9.0f * (1.0f - t);
    return {amp * std::sin(t * kPi * 9.0f), amp * 0.6f * std::cos(t * kPi * 7.0f)};
}

void SdlRenderer::Draw(World& world) {
    Prepare(world);
    Paint();
}

// Measured by the first line of the group to be drawn and looked up by the rest. Prepare has
// entered every line of the group by then, so the result does not depend on which is drawn first.
float SdlRenderer::GroupSize(const std::string& group) {
    if (auto it = groupSize_.find(group); it != groupSize_.end()) return it->second;
    // The smallest size any of its lines needs, fitted as they are about to be drawn.
    float size = std::numeric_limits<float>::max();
    // Each line is measured at its own font size, text scale included; the tightest one decides
    // for all, so a short line beside a long one is drawn just as small.
    for (const GroupLine& l : groupLines_[group]) size = std::min(size, text_.FittedSize(l.text, l.rect, l.fontSize));
    groupSize_[group] = size;
    return size;
}

void SdlRenderer::Paint(bool withPanels) {
    // An opaque picture over the whole screen (the intro) hides everything under it.
    size_t first = 0;
    // Searches from the top of the sorted list, so it stops at the uppermost cover. A cover that
    // belongs to a panel does not count when panels are left out, or the game under it would be
    // missing.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].coversScreen && (withPanels || !items_[i].panel)) {
            first = i;
            break;
        }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A cover further up the list overwrites the whole screen itself, so the clear is needed only
    // when drawing starts at the first item.
    if (first == 0) {
        SetColour(renderer_, kBackground);
        SDL_RenderClear(renderer_);
    }
    // The items stay in the list afterwards, so Paint can run again after one Prepare, with or
    // without panels.
    for (size_t i = first; i < items_.size(); ++i)
        if (withPanels || !items_[i].panel) items_[i].draw();
}

// Gathers and sorts the items without drawing them. Whatever changes the picture has to be added
// to the signature here, or the window may go on showing an old frame.
uint64_t SdlRenderer::Prepare(World& world, const std::vector<std::string>* panels) {
    items_.clear();
    std::vector<const GameObject*> panelRoots;
    if (panels)
        for (const std::string& name : *panels)
            if (GameObject* o = world.FindByName(name)) panelRoots.push_back(o);
    bool inPanel = false;  // the object whose items are being gathered is part of a panel
    const GameSettings settings(world.services().prefs);
    // The floor's key says nothing of the look, so the cached picture has to be dropped by hand
    // when the look switches.
    if (atlas_.UseHighContrast(settings.On(GameSettings::Switch::HighContrast)) && floor_) {
        SDL_DestroyTexture(floor_);  // painted in the other look
        floor_ = nullptr;
    }
    const float textScale = settings.On(GameSettings::Switch::LargeText) ? kLargeText : 1.0f;
    particles_.reduceFlashing = settings.On(GameSettings::Switch::ReduceFlashing);
    FrameSignature sig;
    sig.Add(particles_.reduceFlashing);
    sig.Add(atlas_.generation());  // a switch of look makes every texture again
    sig.Add(textScale);
    const Camera& cam = world.camera;
    const float ppu = cam.pixelsPerUnit;
    // The shake and the menu's offset reach the signature through the positions they shift, or are
    // added where an item uses them apart.
    const Vec2 shake = CameraShakeOf(world);
    const MenuPose menuPose = MenuPoseOf(world);
    GameObject* menu = world.FindByName("Menu");
    // A reference to the member, not a local painter: the closures capture it by reference and run
    // after Prepare has returned.
    ParticlePainter& particles = particles_;

    std::vector<DrawItem>& items = items_;
    // Last frame's lines and sizes must go together; a size left over would be used for lines it
    // was not measured for.
    groupLines_.clear();
    groupSize_.clear();
    size_t seq = 0;
    // Every item counts in the signature by its place in the order and what it draws.
    auto add = [&](int rank, int order, std::function<void()> f, bool coversScreen = false) {
        // `seq` records the order of gathering, which settles ties in the sort. `inPanel` is read
        // at this moment, so it must be set for the object before any of its items is added.
        sig.Add(rank);
        sig.Add(order);
        items.push_back({rank, order, seq++, std::move(f), coversScreen, inPanel});
    };
    // Whether an unturned picture at `dst` hides everything under it.
    auto covers = [this](const std::string& sprite, const UiRect& dst, Color c) {
        // Needs opaque art, an alpha that rounds to 255 and a rectangle reaching all four edges: x
        // = -2 with w = 544 passes, since it ends at 542.
        return atlas_.Opaque(sprite) && Byte(c.a) == 255 && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= kWidth &&
               dst.y + dst.h >= kHeight;
    };

    auto tinted = [](SDL_Texture* t, Color c) {
        // SDL keeps colour and alpha on the texture after a copy, so both are set before each one;
        // otherwise a picture would wear the tint of its previous use.
        SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(t, Byte(c.a));
    };
    auto blit = [this, tinted](const std::string& sprite, SDL_FRect dst, Color c, bool flip, float angle) {
        // Unturned pictures come pre-scaled (and pre-mirrored) to the whole pixels the renderer
        // would cover, so the copy is a plain one; opaque art skips blending.
        if (angle == 0) {
            // If no sized picture comes back, the drawing falls through to the general path, which
            // scales and mirrors while copying.
            if (SDL_Texture* t = atlas_.Sized(sprite, static_cast<int>(dst.w), static_cast<int>(dst.h), flip)) {
                tinted(t, c);
                SDL_SetTextureBlendMode(t, atlas_.Opaque(sprite) && Byte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer_, t, nullptr, &dst);
                return;
            }
        }
        SDL_Texture* t = atlas_.Texture(sprite);
        // A sprite the atlas has no texture for is left out and the rest of the frame goes on.
        if (!t) return;
        tinted(t, c);
        // A null centre turns the picture about the middle of `dst`; SDL's angles are in degrees,
        // clockwise.
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, static_cast<double>(angle), nullptr,
                          flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    };

    if (menu && menu->activeInHierarchy() && menuPose.visible && !menu->GetComponent<SpriteRenderer>()) {
        // The menu's backdrop and title, under its buttons.
        sig.Add(menuPose.offsetX);
        // The backdrop is the menu's own, so it is a panel only if the menu itself is in the list,
        // not merely under another root.
        inPanel = std::find(panelRoots.begin(), panelRoots.end(), menu) != panelRoots.end();
        // Order -1 puts it below interface items of order 0 and up. Capturing by value copies
        // `blit` and the pose, as both locals are gone when the item runs.
        add(LayerRank("UI"), -1, [=] {
            SDL_FRect panel{kMenuPanel.x + menuPose.offsetX, kMenuPanel.y, kMenuPanel.w, kMenuPanel.h};
            blit("menu_panel", panel, {1, 1, 1, 1}, false, 0);
            SDL_FRect logo{kMenuLogo.x + menuPose.offsetX, kMenuLogo.y, kMenuLogo.w, kMenuLogo.h};
            blit("logo", logo, {1, 1, 1, 1}, false, 0);
        });
    }

    for (GameObject* o : world.Objects()) {
        if (!o->activeInHierarchy()) continue;
        const bool inMenu = menu && IsUnder(o, menu);
        // A hidden menu drops its whole subtree, the menu object included, though the objects are
        // still active.
        if (inMenu && !menuPose.visible) continue;
        const float dx = inMenu ? menuPose.offsetX : 0.0f;
        inPanel = std::any_of(panelRoots.begin(), panelRoots.end(), [o](const GameObject* r) { return IsUnder(o, r); });
        const Vec3 scale = o->transform.localScale;
        // A negative x scale means mirrored. The sign is used up here; the sizes below take the
        // absolute value.
        const bool flip = scale.x < 0;

        for (auto& comp : o->components()) {
            if (!comp->enabled) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(comp.get())) {
                if (sr->sprite.empty()) continue;
                if (sr->screenSpace) {
                    // Screen-space pictures are placed in logical pixels, so neither the camera,
                    // its shake nor the object's scale applies to them, only the menu's slide.
                    const UiRect dst{sr->rect.x + dx, sr->rect.y, sr->rect.w, sr->rect.h};
                    sig.Add(sr->sprite);
                    sig.Add(dst);
                    sig.Add(sr->color);
                    sig.Add(flip);
                    add(
                        LayerRank(sr->sortingLayer), sr->sortingOrder,
                        [=] {
                            blit(sr->sprite, {dst.x, dst.y, dst.w, dst.h}, sr->color, flip, 0);
                        },
                        covers(sr->sprite, dst, sr->color));
                    continue;
                }
                Vec3 at = o->transform.position + Vec3{sr->offset.x, sr->offset.y, 0};
                // `c` is the picture's centre on the screen; the shake is added after the
                // projection, in pixels.
                Vec2 c = cam.WorldToScreenPoint(at) + shake + Vec2{dx, 0};
                float w = sr->size.x * std::abs(scale.x) * ppu;
                float h = sr->size.y * std::abs(scale.y) * ppu;
                sig.Add(sr->sprite);
                sig.Add(c);
                sig.Add(w);
                sig.Add(h);
                sig.Add(sr->color);
                sig.Add(flip);
                if (o->name() == "Floor") {
                    // The tile count comes from the unscaled size, which the width and height in
                    // pixels do not reveal: size 4 at scale 2 is as wide as size 8 at scale 1.
                    sig.Add(sr->size);
                    // The floor tiles one picture per cell and wears the board's frame.
                    add(LayerRank(sr->sortingLayer), sr->sortingOrder, [=, this] {
                        // The frame stands 7 pixels out from the tiles on every side, which is why
                        // the cells below start at 7.
                        SDL_FRect outer{c.x - w * 0.5f - 7, c.y - h * 0.5f - 7, w + 14, h + 14};
                        auto paint = [&](float ox, float oy) {
                            SDL_FRect frame{outer.x - ox, outer.y - oy, outer.w, outer.h};
                            Fill(renderer_, frame, kFrameDark);
                            SDL_FRect rim{frame.x + 2, frame.y + 2, frame.w - 4, 2};
                            Fill(renderer_, rim, kFrameLight);
                            rim = {frame.x + 2, frame.y + frame.h - 4, frame.w - 4, 2};
                            Fill(renderer_, rim, {kFrameLight.r * 0.6f, kFrameLight.g * 0.6f, kFrameLight.b * 0.6f, 1});
                            // Rounded, and at least one, so that a small or zero size cannot
                            // divide by zero in the cell size.
                            const int cols = std::max(1, static_cast<int>(std::lround(sr->size.x)));
                            const int rows = std::max(1, static_cast<int>(std::lround(sr->size.y)));
                            const float cw = w / static_cast<float>(cols), ch = h / static_cast<float>(rows);
                            // A tile is mirrored when (7x + 3y) % 4 is 1: in the top row that is x
                            // = 3 (21 % 4), then x = 7, and each row shifts the pattern.
                            for (int y = 0; y < rows; ++y)
                                for (int x = 0; x < cols; ++x) {
                                    // The extra half pixel makes neighbours overlap, so no frame
                                    // colour shows through between cells of fractional size.
                                    SDL_FRect cell{frame.x + 7 + static_cast<float>(x) * cw,
                                                   frame.y + 7 + static_cast<float>(y) * ch, cw + 0.5f, ch + 0.5f};
                                    // Every other tile turned, so the floor does not repeat visibly.
                                    blit(sr->sprite, cell, sr->color, ((x * 7 + y * 3) % 4) == 1, 0);
                                }
                        };
                        DrawFloor(outer, FloorKey{sr->sprite, sr->color, sr->size, outer}, paint);
                    });
                    continue;
                }
                const float angle = -o->transform.rotation;  // the world turns counter-clockwise, the screen's y is down
                sig.Add(angle);
                add(LayerRank(sr->sortingLayer), sr->sortingOrder, [=] {
                    blit(sr->sprite, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, sr->color, flip, angle);
                });
            } else if (auto* label = dynamic_cast<TextLabel*>(comp.get())) {
                if (label->text.empty()) continue;
                UiRect r = label->rect;
                // A world-space label keeps only its box's size and is centred on the object, with
                // 220 x 40 for a missing size: at (270, 480) the box becomes {160, 460, 220, 40}.
                if (label->worldSpace) {
                    Vec2 c = cam.WorldToScreenPoint(o->transform.position) + shake;
                    if (r.w <= 0) r.w = 220;
                    if (r.h <= 0) r.h = 40;
                    r.x = c.x - r.w * 0.5f;
                    r.y = c.y - r.h * 0.5f;
                }
                r.x += dx;
                const UiRect& in = label->within;
                // A label reaching more than half a pixel outside `within` is left out whole, not
                // cropped; a zero width there means no limit. The menu's slide has already moved
                // `r`, but not `within`.
                if (in.w > 0 && (r.y < in.y - 0.5f || r.y + r.h > in.y + in.h + 0.5f || r.x < in.x - 0.5f ||
                                 r.x + r.w > in.x + in.w + 0.5f))
                    continue;
                sig.Add(label->text);
                sig.Add(r);
                sig.Add(label->fontSize);
                sig.Add(label->color);
                sig.Add(static_cast<int>(label->align));
                if (!label->fitGroup.empty()) {
                    // Entered while gathering, so that the first GroupSize call of the painting
                    // finds the full group. Labels skipped above do not take part in the fit.
                    groupLines_[label->fitGroup].push_back({label->text, r, label->fontSize * textScale});
                    const std::string group = label->fitGroup;
                    add(LayerRank(label->sortingLayer), label->sortingOrder, [=, this] {
                        text_.Draw(label->text, r, GroupSize(group), label->color, AlignOf(label->align));
                    });
                    continue;
                }
                add(LayerRank(label->sortingLayer), label->sortingOrder, [=, this] {
                    text_.Draw(label->text, r, label->fontSize * textScale, label->color, AlignOf(label->align));
                });
            } else if (auto* b = dynamic_cast<Button*>(comp.get())) {
                // The closure reads the button again when painting, so each field it uses goes
                // into the signature here.
                sig.Add(b->rect);
                sig.Add(dx);
                sig.Add(b->interactable);
                sig.Add(b->pressed);
                sig.Add(b->focused);
                sig.Add(b->sprite);
                sig.Add(b->label);
                sig.Add(b->sortingOrder);
                std::function<void()> draw = [=, this] {
                    SDL_FRect r{b->rect.x + dx, b->rect.y, b->rect.w, b->rect.h};
                    const bool live = b->interactable;
                    // A held button is drawn at 80% brightness; one that cannot be used goes grey
                    // below, pressed or not.
                    const float press = b->pressed ? 0.8f : 1.0f;
                    if (b->focused) {
                        // The button the keyboard's Enter would press wears a bright ring.
                        const Color ring{1.0f, 0.92f, 0.35f, 1};
                        // Four bars 3 pixels thick, with a 2 pixel gap to the button. The side
                        // bars run from y - 2 for h + 4, so they meet the top and bottom bars
                        // without overlapping.
                        Fill(renderer_, {r.x - 5, r.y - 5, r.w + 10, 3}, ring);
                        Fill(renderer_, {r.x - 5, r.y + r.h + 2, r.w + 10, 3}, ring);
                        Fill(renderer_, {r.x - 5, r.y - 2, 3, r.h + 4}, ring);
                        Fill(renderer_, {r.x + r.w + 2, r.y - 2, 3, r.h + 4}, ring);
                    }
                    if (!b->sprite.empty()) {
                        Color c = live ? Color{press, press, press, 1} : Color{0.45f, 0.45f, 0.45f, 0.85f};
                        blit(b->sprite, r, c, false, 0);
                        return;  // the picture carries its own words
                    }
                    // A plain panel: a warm face with a dark edge and a lit top.
                    Color face = live ? Color{0.78f * press, 0.45f * press, 0.16f * press, 1} : Color{0.3f, 0.3f, 0.32f, 1};
                    Fill(renderer_, r, {0.1f, 0.08f, 0.07f, 1});
                    // Painted over the full dark rectangle and 3 pixels smaller on each side,
                    // which leaves the dark edge.
                    Fill(renderer_, {r.x + 3, r.y + 3, r.w - 6, r.h - 6}, face);
                    Fill(renderer_, {r.x + 3, r.y + 3, r.w - 6, 3},
                         live ? Color{0.98f, 0.75f, 0.4f, 1} : Color{0.42f, 0.42f, 0.44f, 1});
                    // The cap comes before the text scale: a 50 pixel high button gets 21, an 80
                    // pixel one gets 30 instead of 33.6, and large text makes that 37.5.
                    float size = std::min(30.0f, r.h * 0.42f) * textScale;
                    Color ink = live ? Color{1, 0.97f, 0.9f, 1} : Color{0.62f, 0.62f, 0.62f, 1};
                    text_.Draw(b->label, {r.x + 6, r.y, r.w - 12, r.h}, size, ink, TextRenderer::Align::Centre);
                };
                // A live picture button over the whole screen (the intro's) hides what lies under it.
                const bool coversAll =
                    !b->sprite.empty() && b->interactable &&
                    covers(b->sprite, {b->rect.x + dx, b->rect.y, b->rect.w, b->rect.h}, {1, 1, 1, 1});
                // Buttons have no layer of their own here: they all go to "UI", ordered among
                // themselves by `sortingOrder`.
                add(LayerRank("UI"), b->sortingOrder, std::move(draw), coversAll);
            } else if (auto* p = dynamic_cast<ParticleEffect*>(comp.get())) {
                if (!p->IsPlaying()) continue;
                const uint64_t seed = o->handle().serial;
                // Kind, time, seed and scale, with the position added below, are what sets one
                // drawing of the effect apart from another, so a running effect changes the
                // signature as its time advances.
                sig.Add(p->kind);
                sig.Add(p->elapsed());
                sig.Add(seed);
                sig.Add(ppu);
                if (p->kind == "camera") {
                    // The camera's own effect covers the view, under the interface.
                    add(LayerRank("UI"), -1000, [=, &particles] { particles.Draw(*p, {0, 0}, ppu, seed); });
                    // Drawn from the screen's origin without shake. Order -1000 puts it above the
                    // lower layers but beneath the menu's backdrop at -1.
                    continue;
                }
                Vec2 c = cam.WorldToScreenPoint(o->transform.position) + shake + Vec2{dx, 0};
                sig.Add(c);
                // Order 1000 lifts the particles over pictures in "Effects" with lower orders,
                // while "CardBoard" and "UI" still cover them.
                add(LayerRank("Effects"), 1000, [=, &particles] { particles.Draw(*p, c, ppu, seed); });
            }
        }
    }

    // Lowest first, so later items paint over earlier ones; Paint's search for a cover from the
    // end depends on this order. Equal rank and order keep the order of gathering, so ties do not
    // flicker between frames.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    // The signature was built in gathering order, before the sort, so the same pieces met in
    // another order may give another number; that costs a repaint, not a wrong picture.
    return sig.value();
}

}  // namespace zarvik

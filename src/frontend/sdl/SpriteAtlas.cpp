/*
 * Reads sprite text files into pixel art held in memory and turns that art into SDL textures on
 * demand. Loading fills the maps of art by name, and attaching a renderer then lets the texture
 * calls build pictures on first request and cache them, either at their own size or pre-scaled.
 * Both kinds of texture look up their art through the same method, which picks the normal or the
 * high-contrast set. Loading, attaching a renderer and changing the look all drop the cached
 * textures, which raises the generation count.
 */
#include "frontend/sdl/SpriteAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "frontend/sdl/ContrastPalette.h"
#include "frontend/sdl/SdlRenderer.h"

namespace zarvik {

namespace {

// An empty file counts as read and gives an empty string; `out` changes only on success.
bool ReadText(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

// Textures must go before their renderer does, so the atlas has to be destroyed, or its textures
// released, while that renderer still exists.
SpriteAtlas::~SpriteAtlas() { ReleaseTextures(); }

// The old art is cleared first, so after a false return the atlas holds no pictures at all.
bool SpriteAtlas::Load(const std::filesystem::path& assetDir, std::string& error) {
    ReleaseTextures();
    art_.clear();
    contrastArt_.clear();
    opaque_.clear();
    problems_.clear();
    PixelArt::Palette palette;
    std::string text;
    auto palettePath = assetDir / "palette.txt";
    if (!ReadText(palettePath, text)) {
        error = "cannot read " + palettePath.string();
        return false;
    }
    if (!PixelArt::ParsePalette(text, palettePath.string(), palette, error)) return false;

    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // When the directory cannot be opened, `ec` is set and the loop has nothing to visit, so the
    // check after it catches the failure.
    for (auto& entry : std::filesystem::directory_iterator(assetDir / "sprites", ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (ec) {
        error = "cannot list " + (assetDir / "sprites").string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting keeps the list of problems in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string problem;
        if (!ReadText(f, text)) {
            problems_.push_back("cannot read " + f.string());
            continue;
        }
        auto art = PixelArt::Parse(text, f.string(), palette, problem);
        if (!art) {
            problems_.push_back(problem);
            continue;
        }
        art->name = f.stem().string();
        // Pixels are packed as 0xRRGGBBAA, so the low byte is the alpha: 0xff00ffff is opaque,
        // 0xff00ff80 is not.
        if (std::all_of(art->pixels.begin(), art->pixels.end(), [](uint32_t p) { return (p & 0xffu) == 0xffu; }))
            opaque_.insert(art->name);
        art_[art->name] = std::move(*art);
    }
    // The high-contrast look only recolours (every alpha stays), so what is opaque stays so.
    auto contrastPath = assetDir / "contrast.txt";
    // Optional: without a usable contrast file `contrastArt_` stays empty, Art() falls back to the
    // normal look and loading still succeeds.
    if (ReadText(contrastPath, text)) {
        ContrastPalette contrast;
        std::string problem;
        if (contrast.Parse(text, contrastPath.string(), palette, problem)) {
            for (auto& [name, art] : art_) contrastArt_[name] = contrast.Apply(art);
        } else {
            Report("high contrast unavailable: " + problem);
        }
    }
    for (auto& p : problems_) Report("sprite skipped: " + p);
    return true;
}

// The pointer leads into the atlas's own maps and is good only until the next Load().
const PixelArt* SpriteAtlas::Art(const std::string& name) const {
    const auto& art = highContrast_ && !contrastArt_.empty() ? contrastArt_ : art_;
    auto it = art.find(name);
    return it == art.end() ? nullptr : &it->second;
}

bool SpriteAtlas::UseHighContrast(bool on) {
    if (on == highContrast_) return false;
    highContrast_ = on;
    // The caches are keyed by name and size, not by look, so textures of the old look would
    // otherwise still be found.
    ReleaseTextures();
    return true;
}

SDL_Surface* SpriteAtlas::MakeSurface(const PixelArt& art) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, art.width, art.height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < art.height; ++y) {
        // Rows are stepped by `pitch`, in bytes, because SDL may pad them beyond width * 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < art.width; ++x) row[x] = art.At(x, y);
    }
    SDL_UnlockSurface(s);
    return s;
}

void SpriteAtlas::AttachRenderer(SDL_Renderer* renderer) {
    ReleaseTextures();
    renderer_ = renderer;
}

SDL_Texture* SpriteAtlas::Texture(const std::string& name) {
    if (!renderer_ || name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const PixelArt* art = Art(name);
    if (!art) {
        // insert() reports true only the first time, so a sprite drawn every frame logs a single
        // line.
        if (reportedMissing_.insert(name).second) Report("sprite '" + name + "' has no pixel art; drawn as a placeholder");
        return Placeholder();
    }
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = MakeSurface(*art)) {
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
    }
    if (!t) {
        Report("sprite '" + name + "' could not be made: " + SDL_GetError());
        return Placeholder();
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    textures_[name] = t;
    return t;
}

SDL_Texture* SpriteAtlas::Sized(const std::string& name, int w, int h, bool mirrored) {
    constexpr int kMaxSized = 2048;      // larger than any screen: let the renderer scale it
    constexpr size_t kCacheLimit = 1024;  // pictures that grow and shrink make many sizes; start over
    if (!renderer_ || w <= 0 || h <= 0 || w > kMaxSized || h > kMaxSized) return nullptr;
    SizedKey key{name, w, h, mirrored};
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    const PixelArt* art = Art(name);
    if (!art || art->width <= 0 || art->height <= 0) return nullptr;
    // Made in the byte order of the offscreen picture, so the copy needs no conversion.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SdlRenderer::kPixelFormat);
    if (!s) return nullptr;
    // The same 16.16 stepping from the middle of the first source pixel as SDL's scaled blits,
    // so a pre-scaled picture shows the very pixels a scaled copy would.
    const Uint32 incX = (static_cast<Uint32>(art->width) << 16) / static_cast<Uint32>(w);
    const Uint32 incY = (static_cast<Uint32>(art->height) << 16) / static_cast<Uint32>(h);
    std::vector<int> column(static_cast<size_t>(w));
    // Example: 4 source pixels onto 8 give a step of 32768 and a start of 16384, so the columns
    // read 0,0,1,1,2,2,3,3, or 3,3,2,2,1,1,0,0 when mirrored. The last position stays below width
    // << 16, so no index runs past the art.
    Uint32 pos = incX / 2;
    for (int x = 0; x < w; ++x, pos += incX) column[static_cast<size_t>(mirrored ? w - 1 - x : x)] = static_cast<int>(pos >> 16);
    SDL_LockSurface(s);
    pos = incY / 2;
    for (int y = 0; y < h; ++y, pos += incY) {
        const int sy = static_cast<int>(pos >> 16);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = art->At(column[static_cast<size_t>(x)], sy);
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(p >> 24), static_cast<Uint8>(p >> 16),
                                 static_cast<Uint8>(p >> 8), static_cast<Uint8>(p));
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // the blend mode is the drawer's, per copy
    // The new texture is not in the map yet, so it survives the purge. Pointers returned by
    // earlier calls do not, so callers should ask again for each drawing instead of keeping them.
    if (sized_.size() >= kCacheLimit) {
        for (auto& [k, old] : sized_) SDL_DestroyTexture(old);
        sized_.clear();
    }
    sized_[key] = t;
    return t;
}

// One opaque checkerboard shared by every missing name. Texture() returns it without storing it in
// `textures_`, otherwise ReleaseTextures() would destroy it more than once.
SDL_Texture* SpriteAtlas::Placeholder() {
    if (placeholder_) return placeholder_;
    PixelArt checker;
    checker.width = checker.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker.pixels.push_back(((x + y) % 2) ? 0xff00ffffu : 0x200020ffu);
    if (SDL_Surface* s = MakeSurface(checker)) {
        placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

// `renderer_` is kept, so the next request builds its texture again; the placeholder is reset to
// null because Placeholder() takes any non-null pointer as ready to use.
void SpriteAtlas::ReleaseTextures() {
    ++generation_;
    for (auto& [name, t] : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    for (auto& [key, t] : sized_) SDL_DestroyTexture(t);
    sized_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
}

void SpriteAtlas::Report(const std::string& line) {
    // Calling an empty std::function throws, so reports are dropped while no `log` is set.
    if (log) log(line);
}

}  // namespace zarvik

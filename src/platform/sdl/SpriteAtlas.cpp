/*
 * Turns text pixel art into SDL textures that are looked up by name. Load parses the palette and
 * then the sprite files into art_, which needs no renderer. Texture builds from that art on the
 * first request for a name, once AttachRenderer has set a renderer, and keeps the result in
 * textures_. A name with no usable art gets one shared checker instead, and problems go out
 * through the optional log callback.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zarvik {

namespace {

bool ReadText(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

SpriteAtlas::~SpriteAtlas() { ReleaseTextures(); }

bool SpriteAtlas::Load(const std::filesystem::path& assetDir, std::string& error) {
    art_.clear();
    problems_.clear();
    PixelArt::Palette palette;
    std::string text;
    auto palettePath = assetDir / "palette.txt";
    if (!ReadText(palettePath, text)) {
        error = "cannot read " + palettePath.string();
        return false;
    }
    // Each sprite is parsed against the palette, so a bad palette ends the load, while a bad
    // sprite below is only noted in problems_.
    if (!PixelArt::ParsePalette(text, palettePath.string(), palette, error)) return false;

    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(assetDir / "sprites", ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // A folder that cannot be opened sets ec instead of throwing; the loop above then has nothing
    // to visit.
    if (ec) {
        error = "cannot list " + (assetDir / "sprites").string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting keeps the order of parsing and of the reports the
    // same from run to run.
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
        // The file's stem is the lookup key: sprites/wall.txt is asked for as "wall".
        art->name = f.stem().string();
        art_[art->name] = std::move(*art);
    }
    // Skipped sprites do not fail the load; it still answers true.
    for (auto& p : problems_) Report("sprite skipped: " + p);
    return true;
}

const PixelArt* SpriteAtlas::Art(const std::string& name) const {
    auto it = art_.find(name);
    return it == art_.end() ? nullptr : &it->second;
}

// The caller owns the surface and must free it. Pixels are packed as 0xRRGGBBAA to match the
// format.
SDL_Surface* SpriteAtlas::MakeSurface(const PixelArt& art) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, art.width, art.height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < art.height; ++y) {
        // The pitch counts bytes and may be wider than the row, so the address is worked out in
        // bytes before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < art.width; ++x) row[x] = art.At(x, y);
    }
    SDL_UnlockSurface(s);
    return s;
}

void SpriteAtlas::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, so they must go while the old one is still
    // alive.
    ReleaseTextures();
    renderer_ = renderer;
}

SDL_Texture* SpriteAtlas::Texture(const std::string& name) {
    if (!renderer_ || name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const PixelArt* art = Art(name);
    if (!art) {
        // insert answers true only for a new name, so a missing sprite drawn every frame is
        // reported once.
        if (reportedMissing_.insert(name).second) Report("sprite '" + name + "' has no pixel art; drawn as a placeholder");
        return Placeholder();
    }
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = MakeSurface(*art)) {
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
    }
    // A failure is not cached: the next request tries again.
    if (!t) {
        Report("sprite '" + name + "' could not be made: " + SDL_GetError());
        return Placeholder();
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    textures_[name] = t;
    return t;
}

SDL_Texture* SpriteAtlas::Placeholder() {
    if (placeholder_) return placeholder_;
    PixelArt checker;
    checker.width = checker.height = 4;
    // Cells with an even x + y, such as (0,0), are dark and their neighbours, such as (1,0),
    // magenta; both are opaque.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker.pixels.push_back(((x + y) % 2) ? 0xff00ffffu : 0x200020ffu);
    if (SDL_Surface* s = MakeSurface(checker)) {
        placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

void SpriteAtlas::ReleaseTextures() {
    for (auto& [name, t] : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
}

void SpriteAtlas::Report(const std::string& line) {
    if (log) log(line);
}

}  // namespace zarvik

/*
 * Draws text with SDL_ttf, shrunk and aligned to a rectangle. Draw does nothing until Open has
 * recorded a font file and AttachRenderer has supplied a renderer. It finds a size at which the
 * lines fit, remembers it in fitted_, and hands over to DrawLines, which places each line using a
 * texture that Line takes from cache_ or makes. Fonts are opened per size on demand and stay until
 * Close, while textures and fits are dropped when the renderer changes.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarvik {

namespace {
constexpr size_t kCacheLimit = 512;  // the score and stamina change often; old lines go
constexpr int kMinPixelSize = 6;

// Empty lines are kept, since they take up height: "a\n" gives "a" and "".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Adding a half before the cut rounds to nearest: 0.5 becomes 127.5, then 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

TextRenderer::~TextRenderer() { Close(); }

void TextRenderer::Close() {
    // Textures and fonts are given back here, so this must run before SDL_ttf is shut down.
    Release();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    file_.clear();
}

bool TextRenderer::Open(const std::filesystem::path& fontFile, std::string& error) {
    TTF_Font* probe = TTF_OpenFont(fontFile.string().c_str(), 24);
    if (!probe) {
        error = "cannot open the font " + fontFile.string() + ": " + TTF_GetError();
        return false;
    }
    file_ = fontFile;
    // The probe is kept as the font for size 24 rather than opened again.
    fonts_[24] = probe;
    return true;
}

void TextRenderer::AttachRenderer(SDL_Renderer* renderer) {
    Release();
    renderer_ = renderer;
}

// A font that fails to open is not stored, so callers must check for null and a later call tries
// again.
TTF_Font* TextRenderer::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file_.string().c_str(), pixelSize);
    if (f) fonts_[pixelSize] = f;
    return f;
}

// The texture stays owned by cache_: a later call that reaches the limit may destroy it, so use it
// before asking for another line.
SDL_Texture* TextRenderer::Line(const std::string& line, int pixelSize, int& w, int& h) {
    auto key = std::make_pair(line, pixelSize);
    if (auto it = cache_.find(key); it != cache_.end()) {
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* f = Font(pixelSize);
    if (!f || !renderer_) return nullptr;
    // Rendered white because the colour is multiplied in at drawing time; one texture then serves
    // every colour, and the key needs none.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (cache_.size() >= kCacheLimit) ReleaseLines();  // the fitted sizes stay: a line being drawn is one of them
    cache_[key] = {t, w, h};
    return t;
}

void TextRenderer::Draw(const std::string& text, UiRect rect, float fontSize, Color color, Align align) {
    if (text.empty() || !renderer_ || file_.empty()) return;
    int size = std::max(kMinPixelSize, static_cast<int>(std::lround(fontSize)));
    // The size a text was fitted to in a rectangle of this shape: measured once, not every frame.
    FitKey fitKey{text, size, rect.w, rect.h};
    // The key holds the rectangle's size but not its place, so moving text keeps its fit and a
    // resized box is measured again.
    auto fitted = fitted_.find(fitKey);
    if (fitted != fitted_.end()) {
        DrawLines(fitted->second.lines, fitted->second.size, rect, color, align);
        return;
    }
    auto lines = SplitLines(text);
    // Shrink until the widest line fits the rectangle (a long phrase on a small banner).
    if (rect.w > 0) {
        // Each pass cuts a tenth in whole numbers: 24, 21, 18, 16 and so on to 6. The smallest
        // size is taken unmeasured, so very long text may still overrun.
        for (; size > kMinPixelSize; size = size * 9 / 10) {
            TTF_Font* f = Font(size);
            if (!f) return;
            int widest = 0;
            for (auto& l : lines) {
                int lw = 0, lh = 0;
                TTF_SizeUTF8(f, l.c_str(), &lw, &lh);
                widest = std::max(widest, lw);
            }
            int totalH = TTF_FontLineSkip(f) * static_cast<int>(lines.size());
            // Height may overrun by a fifth (60 in a box of 50), and a box without height sets no
            // limit.
            if (static_cast<float>(widest) <= rect.w && (rect.h <= 0 || static_cast<float>(totalH) <= rect.h * 1.2f)) break;
        }
    }
    if (!Font(size)) return;
    // Cleared before the new entry is made, or the reference below would dangle.
    if (fitted_.size() >= kCacheLimit) fitted_.clear();
    auto& fit = fitted_[std::move(fitKey)];
    fit = {std::move(lines), size};
    DrawLines(fit.lines, fit.size, rect, color, align);
}

void TextRenderer::DrawLines(const std::vector<std::string>& lines, int size, UiRect rect, Color color, Align align) {
    TTF_Font* f = Font(size);
    if (!f) return;
    const float skip = static_cast<float>(TTF_FontLineSkip(f));
    // Centres the block vertically: three lines of 20 in a height of 100 start 20 below the top.
    float y = rect.y + (rect.h - skip * static_cast<float>(lines.size())) * 0.5f;
    for (auto& l : lines) {
        int w = 0, h = 0;
        if (SDL_Texture* t = l.empty() ? nullptr : Line(l, size, w, h)) {
            float x = rect.x;
            if (align == Align::Centre) x = rect.x + (rect.w - static_cast<float>(w)) * 0.5f;
            if (align == Align::Right) x = rect.x + rect.w - static_cast<float>(w);
            // Set on every draw, as a cached texture still carries the colour of its last use.
            SDL_SetTextureColorMod(t, Channel(color.r), Channel(color.g), Channel(color.b));
            SDL_SetTextureAlphaMod(t, Channel(color.a));
            SDL_FRect dst{x, y, static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        }
        // Empty or failed lines advance too, so the others keep their places.
        y += skip;
    }
}

void TextRenderer::ReleaseLines() {
    for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
    cache_.clear();
}

void TextRenderer::Release() {
    ReleaseLines();
    fitted_.clear();
}

}  // namespace zarvik

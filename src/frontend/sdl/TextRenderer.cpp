#include "frontend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarvik {

namespace {
constexpr size_t kCacheLimit = 512;  // the score and stamina change often; old lines go
constexpr int kMinPixelSize = 11;    // pixels of the picture: the least a text is drawn at
constexpr float kMinLogicalSize = 12.0f;  // and in logical pixels, at every window size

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

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

TextRenderer::~TextRenderer() { Close(); }

void TextRenderer::Close() {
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
    fonts_[24] = probe;
    return true;
}

void TextRenderer::AttachRenderer(SDL_Renderer* renderer) {
    Release();
    renderer_ = renderer;
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file_.string().c_str(), pixelSize);
    if (f) fonts_[pixelSize] = f;
    return f;
}

SDL_Texture* TextRenderer::Line(const std::string& line, int pixelSize, int& w, int& h) {
    auto key = std::make_pair(line, pixelSize);
    if (auto it = cache_.find(key); it != cache_.end()) {
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* f = Font(pixelSize);
    if (!f || !renderer_) return nullptr;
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

// The renderer's pixels per logical pixel and where its picture starts (logical units): text is
// rendered for the pixels it lands on, not scaled after, so it is whole at every window size.
TextRenderer::Scale TextRenderer::PixelScale() const {
    Scale sc;
    if (!renderer_) return sc;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx > 0) sc.factor = std::min(sx, sy > 0 ? sy : sx);
    SDL_Rect vp{};
    SDL_RenderGetViewport(renderer_, &vp);
    sc.originX = static_cast<float>(vp.x);
    sc.originY = static_cast<float>(vp.y);
    return sc;
}

std::vector<std::string> TextRenderer::Wrap(TTF_Font* f, const std::vector<std::string>& lines, float width,
                                            bool breakWords) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        int lw = 0, lh = 0;
        TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
        if (static_cast<float>(lw) <= width) {
            out.push_back(line);
            continue;
        }
        // Word by word: a line too wide for its box goes on over as many lines as it needs.
        std::string cur;
        size_t i = 0;
        while (i < line.size()) {
            size_t j = line.find(' ', i);
            if (j == std::string::npos) j = line.size();
            std::string word = line.substr(i, j - i);
            std::string next = cur.empty() ? word : cur + " " + word;
            TTF_SizeUTF8(f, next.c_str(), &lw, &lh);
            if (!cur.empty() && static_cast<float>(lw) > width) {
                out.push_back(cur);
                cur = word;
            } else {
                cur = next;
            }
            i = j + 1;
            // A word wider than the box alone (a long path) is broken where it must be, after a
            // '/' where it can be.
            while (breakWords) {
                TTF_SizeUTF8(f, cur.c_str(), &lw, &lh);
                if (static_cast<float>(lw) <= width || cur.size() < 2) break;
                size_t fit = 1;
                for (size_t k = 1; k < cur.size(); ++k) {
                    if ((static_cast<unsigned char>(cur[k]) & 0xC0) == 0x80) continue;  // inside a character
                    TTF_SizeUTF8(f, cur.substr(0, k).c_str(), &lw, &lh);
                    if (static_cast<float>(lw) > width) break;
                    fit = k;
                }
                const size_t slash = cur.rfind('/', fit - 1);
                const size_t at = slash != std::string::npos && slash > 0 ? slash + 1 : fit;
                out.push_back(cur.substr(0, at));
                cur = cur.substr(at);
            }
        }
        if (!cur.empty()) out.push_back(cur);
    }
    return out;
}

const TextRenderer::Fitted* TextRenderer::Fit(const std::string& text, UiRect rect, float fontSize, const Scale& sc) {
    // Sizes in the pixels of the picture. The smallest text stays readable: a text that does not
    // fit at that size goes over more lines instead of shrinking further.
    const int floor = std::max(kMinPixelSize, static_cast<int>(std::lround(kMinLogicalSize * sc.factor)));
    int size = std::max(floor, static_cast<int>(std::lround(fontSize * sc.factor)));
    // The size a text was fitted to in a rectangle of this shape at this scale: measured once,
    // not every frame.
    FitKey fitKey{text, size, rect.w, rect.h, sc.factor};
    if (auto fitted = fitted_.find(fitKey); fitted != fitted_.end()) return &fitted->second;
    auto lines = SplitLines(text);
    const float boxW = rect.w * sc.factor, boxH = rect.h * sc.factor;
    auto fits = [&](TTF_Font* f, const std::vector<std::string>& ls) {
        int widest = 0;
        for (auto& l : ls) {
            int lw = 0, lh = 0;
            TTF_SizeUTF8(f, l.c_str(), &lw, &lh);
            widest = std::max(widest, lw);
        }
        const int totalH = TTF_FontLineSkip(f) * static_cast<int>(ls.size());
        return static_cast<float>(widest) <= boxW && (rect.h <= 0 || static_cast<float>(totalH) <= boxH);
    };
    // The largest size at which the lines fit the rectangle as they are, or wrapped at their
    // spaces (a long phrase on a small banner goes over two lines before it shrinks), down to the
    // readable floor; at the floor they wrap whatever it takes.
    if (rect.w > 0) {
        for (;;) {
            TTF_Font* f = Font(size);
            if (!f) return nullptr;
            if (fits(f, lines)) break;
            if (rect.h > 0) {
                auto wrapped = Wrap(f, lines, boxW, false);
                if (wrapped.size() != lines.size() && fits(f, wrapped)) {
                    lines = std::move(wrapped);
                    break;
                }
            }
            if (size <= floor) {
                auto wrapped = Wrap(f, lines, boxW, true);
                if (wrapped.size() != lines.size()) lines = std::move(wrapped);
                break;
            }
            size = std::max(floor, size * 9 / 10);
        }
    }
    if (!Font(size)) return nullptr;
    if (fitted_.size() >= kCacheLimit) fitted_.clear();
    auto& fit = fitted_[std::move(fitKey)];
    fit = {std::move(lines), size};
    return &fit;
}

float TextRenderer::FittedSize(const std::string& text, UiRect rect, float fontSize) {
    if (text.empty() || !renderer_ || file_.empty()) return fontSize;
    const Scale sc = PixelScale();
    const Fitted* fit = Fit(text, rect, fontSize, sc);
    return fit ? static_cast<float>(fit->size) / sc.factor : fontSize;
}

void TextRenderer::Draw(const std::string& text, UiRect rect, float fontSize, Color color, Align align) {
    if (text.empty() || !renderer_ || file_.empty()) return;
    const Scale sc = PixelScale();
    if (const Fitted* fit = Fit(text, rect, fontSize, sc)) DrawLines(fit->lines, fit->size, rect, color, align, sc);
}

void TextRenderer::DrawLines(const std::vector<std::string>& lines, int size, UiRect rect, Color color, Align align,
                             const Scale& sc) {
    TTF_Font* f = Font(size);
    if (!f) return;
    // Every line lands on whole pixels of the picture, one texture pixel to one screen pixel.
    auto snap = [&](float v, float origin) { return (std::round((v + origin) * sc.factor) / sc.factor) - origin; };
    const float skip = static_cast<float>(TTF_FontLineSkip(f)) / sc.factor;
    float y = rect.y + (rect.h - skip * static_cast<float>(lines.size())) * 0.5f;
    for (auto& l : lines) {
        int w = 0, h = 0;
        if (SDL_Texture* t = l.empty() ? nullptr : Line(l, size, w, h)) {
            const float lw = static_cast<float>(w) / sc.factor, lh = static_cast<float>(h) / sc.factor;
            float x = rect.x;
            if (align == Align::Centre) x = rect.x + (rect.w - lw) * 0.5f;
            if (align == Align::Right) x = rect.x + rect.w - lw;
            SDL_SetTextureColorMod(t, Channel(color.r), Channel(color.g), Channel(color.b));
            SDL_SetTextureAlphaMod(t, Channel(color.a));
            SDL_FRect dst{snap(x, sc.originX), snap(y, sc.originY), lw, lh};
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        }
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

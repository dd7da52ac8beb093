#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/UiRect.h"
#include "platform/Vec.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace zarvik {

// Interface text with SDL_ttf: one font file opened at the sizes asked for, and the rendered
// lines kept as white textures (tinted when drawn) until the cache fills, and the size each text
// was shrunk to in its rectangle kept the same way.
class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Needs TTF_Init done; false with `error` when the font cannot be opened.
    bool Open(const std::filesystem::path& fontFile, std::string& error);
    void AttachRenderer(SDL_Renderer* renderer);

    enum class Align { Left, Centre, Right };
    // Draws `text` inside `rect` (logical pixels), vertically centred; lines split on '\n', at
    // the largest size at which they fit as they are or wrapped at spaces, but never below a
    // readable size: past it the lines wrap at spaces whatever it takes. The glyphs are rendered for the renderer's real pixel scale (the window's
    // size over the logical screen), so the text is whole and sharp at every window size.
    void Draw(const std::string& text, UiRect rect, float fontSize, Color color, Align align);

    // The size (logical pixels) `text` is drawn at in `rect` when asked for `fontSize`: smaller
    // when it had to shrink to fit.
    float FittedSize(const std::string& text, UiRect rect, float fontSize);

    void Release();  // the rendered lines
    void Close();    // the lines and the fonts (before TTF_Quit)

private:
    TTF_Font* Font(int pixelSize);
    SDL_Texture* Line(const std::string& line, int pixelSize, int& w, int& h);
    void ReleaseLines();
    struct Scale {
        float factor = 1;                // picture pixels per logical pixel
        float originX = 0, originY = 0;  // the renderer's viewport, logical units
    };
    Scale PixelScale() const;
    // Lines broken at spaces to fit `width`; `breakWords`: a word wider than that alone too.
    static std::vector<std::string> Wrap(TTF_Font* f, const std::vector<std::string>& lines, float width,
                                         bool breakWords);
    void DrawLines(const std::vector<std::string>& lines, int pixelSize, UiRect rect, Color color, Align align,
                   const Scale& scale);

    std::filesystem::path file_;
    SDL_Renderer* renderer_ = nullptr;
    std::map<int, TTF_Font*> fonts_;
    struct Cached {
        SDL_Texture* texture;
        int w, h;
    };
    std::map<std::pair<std::string, int>, Cached> cache_;
    // A text's lines and the size they were shrunk to, by the text, the size asked for and the
    // rectangle's width and height (its place does not change the fit).
    struct FitKey {
        std::string text;
        int size;
        float w, h;
        float scale;  // the box in pixels is its logical size at this scale
        auto operator<=>(const FitKey&) const = default;
    };
    struct Fitted {
        std::vector<std::string> lines;
        int size;
    };
    const Fitted* Fit(const std::string& text, UiRect rect, float fontSize, const Scale& sc);
    std::map<FitKey, Fitted> fitted_;
};

}  // namespace zarvik

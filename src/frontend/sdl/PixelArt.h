#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

// One picture of the game as text pixel art: a size, a palette of one-character colour keys and
// rows of keys. Pixels are 0xRRGGBBAA, row by row from the top.
//
//   # a comment
//   size 16 16
//   color k 1c1f26        (rgb or rgba in hex; "none" is transparent)
//   rows
//   ....kkkk........      (exactly `height` rows of exactly `width` keys)
//
// Keys may come from a shared palette (palette.txt: only `color` lines), which a picture may
// extend or override.
class PixelArt {
public:
    using Palette = std::map<char, uint32_t>;

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

    static constexpr int kMaxSide = 256;

    // Reads a palette file; on a fault returns false with `error` naming the line.
    static bool ParsePalette(std::string_view text, const std::string& source, Palette& palette, std::string& error);
    // Reads one picture; on a fault returns nothing with `error` naming the file and line.
    static std::optional<PixelArt> Parse(std::string_view text, const std::string& source, const Palette& shared,
                                         std::string& error);
};

}  // namespace zarvik

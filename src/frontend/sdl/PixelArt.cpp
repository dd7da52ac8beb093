/*
 * Turns text into palettes and pictures, stopping at the first fault with a message in `error`.
 * Parse starts from a copy of the shared palette, reads header lines up to `rows`, then looks up
 * each character of the remaining lines as one pixel. The shared palette must therefore be filled
 * before the pictures that use its keys are parsed. Size and colour lines may come in any order,
 * as long as they stand before the rows.
 */
#include "frontend/sdl/PixelArt.h"

#include <charconv>

#include "platform/TextWords.h"

namespace zarvik {

namespace {

// The index counts from 0 and the message from 1, as editors do.
std::string Where(const std::string& source, size_t lineIndex) {
    return source + ":" + std::to_string(lineIndex + 1) + ": ";
}

// Six digits get a full alpha: "1c1f26" becomes 0x1c1f26ff. Eight digits are taken as they stand,
// and "none" gives 0, whose alpha is 0.
bool ParseHexColour(std::string_view s, uint32_t& out) {
    if (s == "none") {
        out = 0;
        return true;
    }
    if (s.size() != 6 && s.size() != 8) return false;
    uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // from_chars stops quietly at the first bad character, so the end must be checked too;
    // otherwise "12zz45" would pass as 0x12.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = s.size() == 6 ? (v << 8) | 0xffu : v;
    return true;
}

// Accepts the word only if all of it is a number that fits an int, so "16px" fails.
bool ParseInt(std::string_view s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// A `color KEY VALUE` line into the palette.
bool ParseColourLine(const std::vector<std::string_view>& w, const std::string& where, PixelArt::Palette& palette,
                     std::string& error) {
    if (w.size() != 3 || w[1].size() != 1) {
        error = where + "expected 'color KEY RRGGBB' with a one-character key";
        return false;
    }
    char key = w[1][0];
    // Bytes beyond ASCII fail whether char is signed or not: they are either negative, so below
    // '!', or above '~'.
    if (key == '#' || key < '!' || key > '~') {
        error = where + "colour key '" + std::string(w[1]) + "' must be a visible character other than '#'";
        return false;
    }
    uint32_t c = 0;
    if (!ParseHexColour(w[2], c)) {
        error = where + "colour '" + std::string(w[2]) + "' is not RRGGBB, RRGGBBAA or none";
        return false;
    }
    // A later line replaces an earlier one for the same key, which is how a picture overrides a
    // shared colour.
    palette[key] = c;
    return true;
}

bool Skippable(std::string_view line) {
    size_t i = line.find_first_not_of(" \t");
    return i == std::string_view::npos || line[i] == '#';
}

}  // namespace

// Adds to the palette given without clearing it, and after a fault the keys from the lines before
// it remain there.
bool PixelArt::ParsePalette(std::string_view text, const std::string& source, Palette& palette, std::string& error) {
    auto lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Skippable(lines[i])) continue;
        auto w = SplitWords(lines[i]);
        if (w[0] != "color") {
            error = Where(source, i) + "a palette holds only 'color' lines, found '" + std::string(w[0]) + "'";
            return false;
        }
        if (!ParseColourLine(w, Where(source, i), palette, error)) return false;
    }
    return true;
}

std::optional<PixelArt> PixelArt::Parse(std::string_view text, const std::string& source, const Palette& shared,
                                        std::string& error) {
    PixelArt art;
    // A copy, so that this picture's own colours do not reach the next one.
    Palette palette = shared;
    auto lines = SplitLines(text);
    size_t i = 0;
    bool haveSize = false;
    bool sawRows = false;
    for (; i < lines.size(); ++i) {
        if (Skippable(lines[i])) continue;
        auto w = SplitWords(lines[i]);
        if (w[0] == "rows") {
            if (w.size() != 1) {
                error = Where(source, i) + "'rows' stands alone on its line";
                return std::nullopt;
            }
            sawRows = true;
            // The break skips the loop's own increment, so this step makes i the first pixel row.
            ++i;
            break;
        }
        if (w[0] == "size") {
            // The bound on the sides also keeps width * height small, at most 65536, so the int
            // product below cannot overflow.
            if (w.size() != 3 || !ParseInt(w[1], art.width) || !ParseInt(w[2], art.height) || art.width < 1 ||
                art.height < 1 || art.width > kMaxSide || art.height > kMaxSide) {
                error = Where(source, i) + "expected 'size WIDTH HEIGHT' with sides from 1 to " + std::to_string(kMaxSide);
                return std::nullopt;
            }
            haveSize = true;
        } else if (w[0] == "color") {
            if (!ParseColourLine(w, Where(source, i), palette, error)) return std::nullopt;
        } else {
            error = Where(source, i) + "unknown line '" + std::string(w[0]) + "' (expected size, color or rows)";
            return std::nullopt;
        }
    }
    if (!haveSize) {
        error = source + ": no 'size' line before the rows";
        return std::nullopt;
    }
    if (!sawRows) {
        error = source + ": no 'rows' line";
        return std::nullopt;
    }
    const size_t firstRow = i;
    // Every line after `rows` counts as a pixel row, so a comment there is not skipped and makes
    // the count wrong.
    const size_t rowCount = lines.size() - firstRow;
    if (rowCount != static_cast<size_t>(art.height)) {
        error = source + ": " + std::to_string(rowCount) + " rows, expected " + std::to_string(art.height);
        return std::nullopt;
    }
    art.pixels.reserve(static_cast<size_t>(art.width * art.height));
    for (size_t r = 0; r < rowCount; ++r) {
        std::string_view row = lines[firstRow + r];
        // With the row count above, this makes `pixels` hold exactly width * height values, which
        // At relies on for its index.
        if (row.size() != static_cast<size_t>(art.width)) {
            error = Where(source, firstRow + r) + "row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) +
                    " pixels, expected " + std::to_string(art.width);
            return std::nullopt;
        }
        for (size_t x = 0; x < row.size(); ++x) {
            // No key is built in: even a see-through '.' needs its own line, such as "color .
            // none".
            auto it = palette.find(row[x]);
            if (it == palette.end()) {
                error = Where(source, firstRow + r) + "colour key '" + std::string(1, row[x]) + "' at column " +
                        std::to_string(x + 1) + " is not in the palette";
                return std::nullopt;
            }
            art.pixels.push_back(it->second);
        }
    }
    return art;
}

}  // namespace zarvik

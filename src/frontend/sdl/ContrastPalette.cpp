/*
 * Redraws pictures in a high-contrast look described by a small text. Parse turns its color,
 * outline and picture lines into three tables, and Apply uses them on a copy of a picture: first
 * the recolouring, where a picture's own colours go before the general ones, then the outline.
 * Pixels hold colours and not palette keys, so the tables are looked up by colour.
 */
#include "frontend/sdl/ContrastPalette.h"

#include "platform/TextWords.h"

namespace zarvik {

namespace {

// The lowest byte of a pixel is its alpha; zero means fully transparent.
bool Shows(uint32_t px) {
    return (px & 0xffu) != 0;
}

// "NAME" or "PREFIX*".
template <class N>
void Named(N& n, std::string_view word) {
    n.name = std::string(word);
    if (!n.name.empty() && n.name.back() == '*') {
        n.prefix = true;
        n.name.pop_back();
    }
}

}  // namespace

bool ContrastPalette::Parse(std::string_view text, const std::string& source, const PixelArt::Palette& shared,
                            std::string& error) {
    recolour_.clear();
    outlines_.clear();
    pictureColours_.clear();
    // The new colours by key, turned into colour pairs only after all lines have been read.
    PixelArt::Palette contrast;
    const std::vector<std::string_view> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        auto w = SplitWords(line);
        const std::string where = source + ":" + std::to_string(i + 1) + ": ";
        if (w.empty() || w[0].front() == '#') continue;
        if (w[0] == "color") {
            std::string ignored;
            if (w.size() != 3 || !PixelArt::ParsePalette(line, source, contrast, ignored) || !shared.count(w[1][0])) {
                error = where + "expected 'color KEY RRGGBB' with a key of the shared palette";
                return false;
            }
        } else if (w[0] == "outline") {
            PixelArt::Palette one;
            std::string ignored;
            if (w.size() != 3 || !PixelArt::ParsePalette("color x " + std::string(w[2]), source, one, ignored)) {
                error = where + "expected 'outline NAME RRGGBB' (a NAME ending in '*' is a prefix)";
                return false;
            }
            Outline o;
            Named(o, w[1]);
            o.colour = one['x'];
            outlines_.push_back(std::move(o));
        } else if (w[0] == "picture") {
            PixelArt::Palette one;
            std::string ignored;
            if (w.size() != 4 || w[2].size() != 1 || !shared.count(w[2][0]) || !Shows(shared.at(w[2][0])) ||
                !PixelArt::ParsePalette("color x " + std::string(w[3]), source, one, ignored)) {
                error = where + "expected 'picture NAME KEY RRGGBB' with a key of the shared palette";
                return false;
            }
            PictureColour c;
            Named(c, w[1]);
            // The key is resolved to its shared colour here; the check above has refused unknown
            // and transparent keys.
            c.from = shared.at(w[2][0]);
            c.to = one['x'];
            pictureColours_.push_back(std::move(c));
        } else {
            error = where + "unknown line '" + std::string(w[0]) + "' (expected color, outline or picture)";
            return false;
        }
    }
    // Transparent shared colours are left out. Two keys with the same shared colour share one
    // entry, and the one visited last decides.
    for (const auto& [key, colour] : contrast) {
        auto it = shared.find(key);
        if (it != shared.end() && Shows(it->second)) recolour_[it->second] = colour;
    }
    return true;
}

const ContrastPalette::Outline* ContrastPalette::OutlineOf(const std::string& name) const {
    // The first matching line of the text wins, so an exact name belongs above a prefix that
    // covers it.
    for (const Outline& o : outlines_)
        if (o.Match(name)) return &o;
    return nullptr;
}

PixelArt ContrastPalette::Apply(const PixelArt& art) const {
    PixelArt out = art;
    // This picture's own colours over the look's.
    std::map<uint32_t, uint32_t> own;
    // Here a later matching line replaces an earlier one for the same colour. The alpha is forced
    // to ff so that half-transparent pixels match too.
    for (const PictureColour& c : pictureColours_)
        if (c.Match(art.name)) own[c.from | 0xffu] = c.to;
    for (uint32_t& px : out.pixels) {
        if (!Shows(px)) continue;
        // The colour changes, the alpha stays.
        if (auto mine = own.find(px | 0xffu); mine != own.end()) {
            // With a target of aabbccff, a pixel 10203080 becomes aabbcc80.
            px = (mine->second & ~0xffu) | (px & 0xffu);
            continue;
        }
        auto it = recolour_.find(px | 0xffu);
        if (it != recolour_.end()) px = (it->second & ~0xffu) | (px & 0xffu);
    }
    const Outline* outline = OutlineOf(art.name);
    if (!outline) return out;
    // Outside the picture counts as transparent, so a shape touching the border is outlined there
    // as well.
    auto seeThrough = [&](int x, int y) {
        return x < 0 || y < 0 || x >= art.width || y >= art.height || !Shows(art.At(x, y));
    };
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const uint32_t px = art.At(x, y);
            if (!Shows(px)) continue;
            // The outline replaces the shape's own edge pixels, one pixel wide, so the picture
            // keeps its size. Only the four direct neighbours count, not the diagonal ones.
            if (seeThrough(x - 1, y) || seeThrough(x + 1, y) || seeThrough(x, y - 1) || seeThrough(x, y + 1))
                out.pixels[static_cast<size_t>(y * art.width + x)] = (outline->colour & ~0xffu) | (px & 0xffu);
        }
    return out;
}

}  // namespace zarvik

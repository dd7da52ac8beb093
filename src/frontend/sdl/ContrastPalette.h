#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/sdl/PixelArt.h"

namespace zarvik {

// The high-contrast look of the pixel art (the "HighContrast" setting), from `contrast.txt`:
//
//   color D 0a0b0d            a shared palette key's colour in this look
//   outline prisoner 6fe8ff   the picture's outer edge drawn in this colour
//   outline enemy_* ff4a3a    ... for every picture whose name starts so
//   picture wall_black d 3a3e48   in the pictures so named (a NAME ending in '*' is a prefix),
//                                 a shared key's colour here, over the line for all
//
// A picture's pixels of a shared colour take that key's colour here; its outline is each pixel
// that shows and touches a see-through pixel or the picture's edge. Only colours change: every
// pixel keeps its alpha, so every shape stays as it is.
class ContrastPalette {
public:
    // False with `error` naming the line on a fault.
    bool Parse(std::string_view text, const std::string& source, const PixelArt::Palette& shared, std::string& error);
    PixelArt Apply(const PixelArt& art) const;

private:
    struct Names {
        std::string name;  // a name, or a prefix when `prefix`
        bool prefix = false;
        bool Match(const std::string& n) const { return prefix ? n.starts_with(name) : n == name; }
    };
    struct Outline : Names {
        uint32_t colour = 0;
    };
    struct PictureColour : Names {
        uint32_t from = 0, to = 0;  // a shared colour, and its colour in these pictures
    };
    const Outline* OutlineOf(const std::string& name) const;

    std::map<uint32_t, uint32_t> recolour_;  // shared colour -> its high-contrast colour
    std::vector<Outline> outlines_;
    std::vector<PictureColour> pictureColours_;
};

}  // namespace zarvik

// Draws one picture of the pixel art as a PNG at a given size, for the desktop icon:
//   zarvik_icon ASSET_DIR SPRITE SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "frontend/sdl/PixelArt.h"

using zarvik::PixelArt;

namespace {
// Binary mode keeps the bytes as they are on disk. An empty file still counts as read; only a file
// that cannot be opened gives false, and then `out` keeps its old value.
bool Read(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: zarvik_icon ASSET_DIR SPRITE SIZE OUT.png\n";
        return 2;
    }
    const std::string dir = argv[1], sprite = argv[2], out = argv[4];
    const int size = std::atoi(argv[3]);
    // atoi gives 0 for text that is not a number, so the lower bound turns that away too.
    if (size < 1 || size > 1024) {
        std::cerr << "zarvik_icon: size must be 1 to 1024, not '" << argv[3] << "'\n";
        return 2;
    }
    std::string text, error;
    PixelArt::Palette palette;
    // When the read fails the parser never runs and `error` stays empty, which is how the message
    // below tells an unreadable file from a bad palette.
    if (!Read(dir + "/palette.txt", text) || !PixelArt::ParsePalette(text, dir + "/palette.txt", palette, error)) {
        std::cerr << "zarvik_icon: " << (error.empty() ? "cannot read " + dir + "/palette.txt" : error) << "\n";
        return 1;
    }
    const std::string file = dir + "/sprites/" + sprite + ".txt";
    if (!Read(file, text)) {
        std::cerr << "zarvik_icon: cannot read " << file << "\n";
        return 1;
    }
    auto art = PixelArt::Parse(text, file, palette, error);
    if (!art) {
        std::cerr << "zarvik_icon: " << error << "\n";
        return 1;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        std::cerr << "zarvik_icon: " << SDL_GetError() << "\n";
        return 1;
    }
    // Nearest neighbour, the picture centred in a square.
    const int side = std::max(art->width, art->height);
    SDL_LockSurface(s);
    for (int y = 0; y < size; ++y) {
        // The pitch is in bytes and may be more than size * 4, so the row is found before the cast
        // to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            // Scales to the square, then takes off the margin. A 16 by 8 picture at size 32 has
            // side 16 and a top margin of 4: y = 8 gives row 0, y = 24 gives row 8, which is
            // outside.
            int sx = x * side / size - (side - art->width) / 2;
            int sy = y * side / size - (side - art->height) / 2;
            // Outside the picture the pixel is 0, fully transparent. Inside, the colour goes in
            // unconverted, so At must give it packed as RGBA8888.
            row[x] = (sx >= 0 && sy >= 0 && sx < art->width && sy < art->height) ? art->At(sx, sy) : 0u;
        }
    }
    SDL_UnlockSurface(s);
    int rc = IMG_SavePNG(s, out.c_str()) == 0 ? 0 : 1;
    if (rc) std::cerr << "zarvik_icon: cannot write " << out << ": " << IMG_GetError() << "\n";
    SDL_FreeSurface(s);
    return rc;
}

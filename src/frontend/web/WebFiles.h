#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zarvik {

// Files between the game and the player in a browser: a download of bytes the game offers, and
// the file picker, whose chosen file's bytes wait here until the next frame takes them.
class WebFiles {
public:
    static void Offer(const std::string& name, const std::vector<uint8_t>& bytes);
    static void Pick();
    // The files picked since the last call, oldest first.
    static std::vector<std::vector<uint8_t>> TakePicked();
    // The page hands a picked file's bytes over (zarvik_file_picked).
    static void Picked(const uint8_t* bytes, size_t size);
};

}  // namespace zarvik

#pragma once
#include <filesystem>
#include <string>

namespace zarvik {

// A saved board file as its canonical JSON text, or why the file is not one.
struct SaveInspection {
    std::string json;   // empty when the file did not read
    std::string error;  // empty on success
};

// Reads a saved board file (`zarvik --inspect-save FILE`) without touching any game state.
SaveInspection InspectSave(const std::filesystem::path& path);

}  // namespace zarvik

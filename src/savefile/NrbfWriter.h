#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "savefile/SavedGameboard.h"

namespace zarvik {

// Writes a saved board as the MS-NRBF record graph that .NET's BinaryFormatter writes for the
// game's record types: same records, same order, same object ids, so a file from either side
// reads on the other.
class NrbfWriter {
  public:
    // Assembly named in the stream's library record when the game writes its own saves.
    static constexpr std::string_view kDefaultLibraryName =
        "Zarvik, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<uint8_t> Write(const SavedGameboard& board,
                                      std::string_view libraryName = kDefaultLibraryName);
    // The same bytes into the front of `buffer`, which grows as needed and is never shrunk (so a
    // buffer kept for the next call costs nothing to prepare); returns how many.
    static size_t Encode(const SavedGameboard& board, std::string_view libraryName, std::vector<uint8_t>& buffer);
};

}  // namespace zarvik

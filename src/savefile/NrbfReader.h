#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "savefile/SavedGameboard.h"

namespace zarvik {

// A saved board read from a stream, or why the stream is not one and where it went wrong.
struct NrbfReadResult {
    std::optional<SavedGameboard> board;
    std::string error;        // "at byte N: ..." when reading failed
    size_t errorOffset = 0;   // byte offset of the fault
    std::string libraryName;  // assembly named by the root record's library

    explicit operator bool() const { return board.has_value(); }
};

// Strict reader of saved boards in MS-NRBF: the game's own files and what .NET's BinaryFormatter
// writes for the same record types, whatever assembly name the stream carries. It knows the five
// record classes of a save by name and rejects anything else; it never looks up a type named by
// the stream. Every count, length and id is checked before use, every number must be one a game
// saves (the ranges of SavedGameboard.h), memory stays bounded by the board's fixed shape, and a
// damaged stream gives an error, never a crash.
class NrbfReader {
  public:
    // Far above any real save (about 3.5 KB); a caller may refuse bigger files before reading them.
    static constexpr size_t kMaxStreamBytes = 256 * 1024;
    // Longest class, member or library name accepted.
    static constexpr size_t kMaxStringBytes = 1024;

    // A stream laid out as the game's writer (and BinaryFormatter) lays out the board it holds is
    // read by a quick path and checked by writing the board again; any other by ReadFully.
    static NrbfReadResult Read(std::span<const uint8_t> bytes);
    // The full reader alone: every record parsed, resolved and checked, whatever its layout.
    static NrbfReadResult ReadFully(std::span<const uint8_t> bytes);
};

}  // namespace zarvik

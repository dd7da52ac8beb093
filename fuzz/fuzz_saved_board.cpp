// The saved-board reader takes any bytes: it answers a board or an error, never a crash; a board
// it accepts writes back to bytes it accepts again; and what its quick path takes, the full
// reader reads as the same board of the same library.
#include <cstdint>
#include <cstdlib>

#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = zarvik::NrbfReader::Read(std::span<const uint8_t>(data, size));
    if (r.board) {
        auto full = zarvik::NrbfReader::ReadFully(std::span<const uint8_t>(data, size));
        if (!full.board || !(*full.board == *r.board) || full.libraryName != r.libraryName) std::abort();
        auto bytes = zarvik::NrbfWriter::Write(*r.board, zarvik::NrbfWriter::kDefaultLibraryName);
        auto again = zarvik::NrbfReader::Read(bytes);
        if (!again.board || !(*again.board == *r.board)) std::abort();
    }
    return 0;
}

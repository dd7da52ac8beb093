/*
 * Turns a saved board file into JSON in stages (path check, capped read, parse, print), and the
 * first stage to fail returns its own message.
 */
#include "save/SaveJsonPrinter.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "savefile/NrbfReader.h"
#include "savefile/SavedGameboardJson.h"

namespace zarvik {

SaveInspection InspectSave(const std::filesystem::path& path) {
    SaveInspection out;
    std::error_code ec;
    // With ec these checks return false on a file system error instead of throwing; a directory
    // yields "not a regular file".
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.error = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return out;
    }
    std::string error;
    auto bytes = AtomicFile::ReadAll(path, &error, NrbfReader::kMaxStreamBytes);
    if (!bytes) {
        out.error = error;
        return out;
    }
    NrbfReadResult read = NrbfReader::Read(*bytes);
    if (!read) {
        out.error = "not a saved board: " + read.error;
        return out;
    }
    // The board is dereferenced only here, after the failed-read return above.
    out.json = ToCanonicalJson(*read.board);
    return out;
}

}  // namespace zarvik

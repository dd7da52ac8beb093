// The saved-board reader takes any bytes: it answers a board or an error, never a crash. A board
// it accepts holds only numbers a game saves and writes back to bytes it accepts again, and what
// its quick path takes the full reader reads as the same board of the same library; what it
// answers, as the game logs and prints it, makes valid JSON whatever bytes its error quotes.
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/DebugLog.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/SavedGameboardJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = zarvik::NrbfReader::Read(std::span<const uint8_t>(data, size));
    nlohmann::ordered_json answer;
    if (r.board) {
        if (zarvik::SavedNumbersProblem(*r.board) || !zarvik::SavedGameboardReadsBack(*r.board)) std::abort();
        auto full = zarvik::NrbfReader::ReadFully(std::span<const uint8_t>(data, size));
        if (!full.board || !(*full.board == *r.board) || full.libraryName != r.libraryName) std::abort();
        auto bytes = zarvik::NrbfWriter::Write(*r.board, zarvik::NrbfWriter::kDefaultLibraryName);
        auto again = zarvik::NrbfReader::Read(bytes);
        if (!again.board || !(*again.board == *r.board)) std::abort();
        // As --inspect-save prints it, and as its own JSON reader takes it back.
        const std::string text = zarvik::ToCanonicalJson(*r.board);
        const auto back = zarvik::FromJson(text);
        if (!back.board || !(*back.board == *r.board)) std::abort();
        answer["board"] = nlohmann::ordered_json::parse(text);
    } else {
        if (r.error.empty()) std::abort();
        // As the game logs it, on its way into the dump.
        zarvik::DebugLog log;
        log.Log("SaveUnreadable: " + r.error);
        answer["log"] = log.lines();
    }
    (void)answer.dump();  // throws, and so fails, on any text that is not UTF-8
    return 0;
}

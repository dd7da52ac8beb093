#pragma once
// The games service's outbox as a test looks into it: its file's lines (a header, then an entry
// or a verdict a line) gathered as the header's fields with {"entries": [...], "verdicts": [...]}.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace zarvik::testing {

// Discarded when a line of it does not read (a write the game left half done); empty lists when
// there is no file.
inline nlohmann::json OutboxLines(const std::filesystem::path& file) {
    nlohmann::json out = {{"entries", nlohmann::json::array()}, {"verdicts", nlohmann::json::array()}};
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
        if (j.contains("format")) out.update(j);
        if (j.contains("entry")) out["entries"].push_back(j["entry"]);
        if (j.contains("verdict")) out["verdicts"].push_back(j["verdict"]);
    }
    return out;
}

}  // namespace zarvik::testing

#include "platform/PrefStore.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/AtomicFile.h"

namespace zarvik {

namespace fs = std::filesystem;

PrefStore::PrefStore(fs::path file, bool syncToDisk) : file_(std::move(file)), sync_(syncToDisk) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string err;
    auto bytes = AtomicFile::ReadAll(file_, &err, 1u << 20);
    std::optional<std::string> bad;
    if (!bytes) {
        bad = err;
    } else {
        std::map<std::string, int32_t> parsed;
        bad = Parse(std::string(bytes->begin(), bytes->end()), parsed);
        if (!bad) values_ = std::move(parsed);
    }
    if (bad) {
        auto aside = AtomicFile::MoveAside(file_, ".bad");
        warnings.push_back("Preference file damaged (" + *bad + "); kept as " +
                           (aside ? aside->string() : std::string("(could not move it)")) +
                           ", starting from defaults");
    }
}

bool PrefStore::ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return true;
}

std::optional<std::string> PrefStore::Parse(const std::string& text, std::map<std::string, int32_t>& out) {
    std::map<std::string, int32_t> result;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) return "line " + std::to_string(lineNo) + " has no '='";
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (!ValidKey(key)) return "line " + std::to_string(lineNo) + " has a bad key";
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
            return "line " + std::to_string(lineNo) + " has a bad integer";
        if (!result.emplace(key, v).second) return "line " + std::to_string(lineNo) + " repeats a key";
    }
    out = std::move(result);
    return std::nullopt;
}

std::string PrefStore::Format(const std::map<std::string, int32_t>& values) {
    std::string s;
    for (auto& [k, v] : values) s += k + "=" + std::to_string(v) + "\n";
    return s;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int32_t PrefStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PrefStore::SetInt(const std::string& key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Flush();
}

void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Flush();
}

void PrefStore::Flush() {
    if (file_.empty()) return;
    if (auto err = AtomicFile::Write(file_, Format(values_), sync_)) warnings.push_back(*err);
}

}  // namespace zarvik

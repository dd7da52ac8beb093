/*
 * Holds integer preferences in a sorted map and rewrites the whole file when one changes. The
 * constructor reads the file once; from then on reads come from values_ or a default, while SetInt
 * and DeleteKey change the map first and then call Flush. A failed write keeps the new values and
 * sets writeError_, which makes the next SetInt or DeleteKey write again even if it changes
 * nothing.
 */
#include "platform/PrefStore.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <climits>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/LineFile.h"
#include "platform/PrefKeys.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {
// Far more than every key the game has.
constexpr size_t kMaxFileBytes = 1u << 20;
}  // namespace

PrefStore::PrefStore(fs::path file, bool syncToDisk) : file_(std::move(file)), sync_(syncToDisk) {
    const LineFile::Text read =
        LineFile::Read(file_, "Preference file", kMaxFileBytes, "starting from defaults", warnings);
    if (read.readError) {
        // The store lives in memory only, from defaults: the file is never written over.
        readError_ = read.readError;
        file_.clear();
        return;
    }
    if (!read.text) return;
    std::vector<std::string> problems = Parse(*read.text, values_);
    if (problems.empty()) return;
    // The damaged file has to be set aside before Flush replaces it with only the keys that
    // parsed.
    if (LineFile::KeepDamaged(file_, "Preference file", problems, std::to_string(values_.size()) + " keys", warnings))
        Flush();
}

bool PrefStore::ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    // isalnum is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return true;
}

std::optional<PrefStore::Range> PrefStore::RangeOf(const std::string& key) {
    // Only what the key's owner registered (platform/PrefKeys.h).
    const PrefKey* k = PrefKeys::Find(key);
    // With one real bound the other stays at the int32 limit: a key with only min 0 yields 0 to
    // 2147483647.
    if (!k || !k->bounded()) return std::nullopt;
    return Range{k->min, k->max};
}

std::vector<std::string> PrefStore::Parse(const std::string& text, Values& out) {
    std::vector<std::string> problems;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // The first '=' splits the line, so a=b=3 has the value b=3 and fails as an integer.
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            problems.push_back(where + " has no '='");
            continue;
        }
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (!ValidKey(key)) {
            problems.push_back(where + " has a bad key");
            continue;
        }
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // from_chars must consume the whole value: 12x stops early, and 3000000000 does not fit
        // int32_t.
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size()) {
            problems.push_back(where + " (" + key + ") has a bad integer");
            continue;
        }
        // For a key registered with 0 to 1, a line setting it to 2 is dropped, and the key reads
        // as its fallback unless another line sets it.
        if (auto range = RangeOf(key); range && (v < range->min || v > range->max)) {
            problems.push_back(where + " (" + key + "=" + value + ") is out of its range, " +
                               std::to_string(range->min) + " to " + std::to_string(range->max));
            continue;
        }
        if (!out.emplace(key, v).second) problems.push_back(where + " repeats " + key);
    }
    return problems;
}

std::string PrefStore::Format(const Values& values) {
    std::string s;
    for (auto& [k, v] : values) s += k + "=" + std::to_string(v) + "\n";
    return s;
}

// One counter serves every store, so a number remembered from one store cannot match a later
// change in another. The first number handed out is 1.
uint64_t PrefStore::NextChange() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int32_t PrefStore::GetInt(std::string_view key) const {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    const PrefKey* k = PrefKeys::Find(key);
    return k ? k->fallback : 0;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PrefStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    // An unchanged value is not written again, unless the file is behind (a write failed).
    if (it != values_.end() && it->second == value) {
        // The retry below draws no new change number, since the values are the same.
        if (!writeError_) return true;
    } else {
        if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
        it->second = value;
        changes_ = NextChange();
    }
    return Flush();
}

bool PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        changes_ = NextChange();
    } else if (!writeError_) {
        return true;
    }
    return Flush();
}

bool PrefStore::Flush() {
    if (file_.empty()) return true;
    // The whole map is written, so one success also catches up the changes whose writes failed,
    // and its empty result clears writeError_.
    writeError_ = AtomicFile::Write(file_, Format(values_), sync_);
    if (!writeError_) return true;
    if (onWriteError)
        onWriteError(*writeError_);
    else
        warnings.push_back(*writeError_);
    return false;
}

}  // namespace zarvik

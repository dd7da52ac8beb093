/*
 * Turns the run's state into JSON text and back, and keeps the copy in memory in step with the one
 * on disk. The constructor loads the file through Parse, which takes it whole or refuses it whole;
 * later changes go through Set, which touches the disk first and memory after. With no file path,
 * because there is no data directory or the file is out of reach, the same calls work on memory
 * alone. Saved games travel as hexadecimal digits beside their size and hash, and Parse checks
 * both against the decoded bytes.
 */
#include "platform/online/RunChain.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/online/Outbox.h"

namespace zarvik {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr int kFormat = 1;
// 512 << 10 is 524288 digits, two a byte, so a save of up to 262144 bytes.
constexpr size_t kMaxSaveHex = 512u << 10;  // twice a saved board's largest
constexpr size_t kMaxFileBytes = 4 * kMaxSaveHex;

// Lower case only, as ToHex writes it; "A" to "F" give -1 like any other character that is no
// digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
constexpr size_t kMaxText = 256;

// Fails when the field is absent, not a string or longer than kMaxText bytes, and then leaves
// `out` alone. An empty string passes, so a caller that needs a value checks for that itself.
bool Text(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) return false;
    out = it->get<std::string>();
    return true;
}
}  // namespace

// The xor comes before the multiplication, which is what makes it FNV-1a; the product wraps at 64
// bits as the algorithm expects. Digits are filled in from the right, so small values keep their
// leading zeros and the text has 16 characters whatever the hash. A change here makes Parse refuse
// the chains already on disk.
std::string RunChain::HashOf(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kHex[h & 0xF];
    return out;
}

namespace {

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += kHex[b >> 4];
        hex += kHex[b & 0xF];
    }
    return hex;
}

// The bytes of a field of hexadecimal digits, of at most kMaxSaveHex; none when it is not one.
std::optional<std::vector<uint8_t>> FromHex(const json& j, const char* key) {
    auto hex = j.find(key);
    if (hex == j.end() || !hex->is_string()) return std::nullopt;
    const std::string& h = hex->get_ref<const std::string&>();
    // An odd count cannot be whole bytes. An empty field is valid and gives no bytes, which is not
    // the same as none.
    if (h.size() % 2 != 0 || h.size() > kMaxSaveHex) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < h.size(); i += 2) {
        const int hi = HexDigit(h[i]), lo = HexDigit(h[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "2f" gives 2 * 16 + 15 = 47.
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return bytes;
}

}  // namespace

std::string RunChain::Format(const State& s) {
    json saves = json::array();
    for (const Save& v : s.saves)
        saves.push_back({{"end", v.end}, {"size", v.size}, {"hash", v.hash}, {"bytes", ToHex(v.bytes)}});
    json j = {{"format", kFormat},      {"links", s.links},   {"saves", saves},        {"dailyBoard", s.dailyBoard},
              {"dailyRun", s.dailyRun}, {"ranked", s.ranked}, {"unranked", s.unranked}};
    // Left out when empty; Parse takes a missing field as no earlier save.
    if (!s.before.empty()) j["before"] = ToHex(s.before);
    j["seed"] = std::to_string(s.seed);
    return j.dump(1) + "\n";
}

// One bad field refuses the whole chain, for a run with a link or a save missing could not be
// replayed.
std::optional<RunChain::State> RunChain::Parse(const std::string& text) {
    // Without exceptions, text that is no JSON comes back as a discarded value, which is not an
    // object and so fails the next test.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat) return std::nullopt;
    State s;
    auto links = j.find("links");
    auto saves = j.find("saves");
    auto ranked = j.find("ranked");
    // An empty list of links is refused here, so code that holds a state read from disk may call
    // links.back() without asking.
    if (links == j.end() || !links->is_array() || links->empty() || links->size() > kMaxLinks || saves == j.end() ||
        !saves->is_array() || saves->size() > kSavesKept || ranked == j.end() || !ranked->is_boolean() ||
        !Text(j, "dailyBoard", s.dailyBoard) || !Text(j, "dailyRun", s.dailyRun) || !Text(j, "unranked", s.unranked))
        return std::nullopt;
    s.ranked = ranked->get<bool>();
    // A seed travels as text: 64 bits do not all survive a JSON number everywhere.
    std::string seed;
    // The largest 64-bit value, 18446744073709551615, has 20 digits.
    if (!Text(j, "seed", seed) || seed.empty() || seed.size() > 20) return std::nullopt;
    try {
        size_t used = 0;
        s.seed = std::stoull(seed, &used);
        // stoull stops quietly at the first character it cannot use and wraps a negative number
        // round, so "12x" and "-1" are turned away here; a value too large throws and is caught
        // below.
        if (used != seed.size() || seed[0] == '-') return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (const json& l : *links) {
        if (!l.is_string() || !Outbox::ValidRecordingName(l.get<std::string>())) return std::nullopt;
        s.links.push_back(l.get<std::string>());
    }
    for (const json& v : *saves) {
        Save save;
        if (!v.is_object() || !v.contains("end") || !v["end"].is_number_unsigned() || !v.contains("size") ||
            !v["size"].is_number_unsigned() || !Text(v, "hash", save.hash))
            return std::nullopt;
        save.end = v["end"].get<uint64_t>();
        save.size = v["size"].get<uint64_t>();
        auto bytes = FromHex(v, "bytes");
        if (!bytes || bytes->size() != save.size) return std::nullopt;
        save.bytes = std::move(*bytes);
        if (HashOf(save.bytes) != save.hash) return std::nullopt;
        s.saves.push_back(std::move(save));
    }
    if (j.contains("before")) {
        auto before = FromHex(j, "before");
        if (!before) return std::nullopt;
        s.before = std::move(*before);
    }
    return s;
}

RunChain::RunChain(fs::path dataDir, bool syncToDisk) : sync_(syncToDisk) {
    if (dataDir.empty()) return;
    file_ = dataDir / kFileName;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // file that is there.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;
    std::string why;
    AtomicFile::ReadFailure failure{};
    auto bytes = AtomicFile::ReadAll(file_, &why, kMaxFileBytes, AtomicFile::Source::dataFile, &failure);
    if (!bytes && failure == AtomicFile::ReadFailure::outOfReach) {
        // The player's chain stands, out of reach: neither moved nor written over, and this
        // launch's runs keep theirs in memory.
        readError_ = why;
        // With no path, Set skips the disk and the file stays untouched.
        file_.clear();
        return;
    }
    if (bytes) {
        state_ = Parse(std::string(bytes->begin(), bytes->end()));
        if (state_) return;
        why = "it is not a run's chain";
    }
    auto aside = AtomicFile::MoveAside(file_, ".bad");
    warnings.push_back("Run chain damaged (" + why + "); kept as " +
                       (aside ? aside->string() : std::string("(could not move it)")) +
                       ": the run under way plays on unranked");
}

std::optional<std::string> RunChain::Set(std::optional<State> state) {
    // An unchanged state costs no write.
    if (state == state_) return std::nullopt;
    if (!file_.empty()) {
        if (state) {
            // An error returns before state_ changes, so memory goes on matching the file that is
            // still there.
            if (auto err = AtomicFile::Write(file_, Format(*state), sync_)) return err;
        } else {
            std::error_code ec;
            // Removing a file that does not exist sets no error, so forgetting a run that was
            // never written succeeds.
            fs::remove(file_, ec);
            if (ec) return "cannot remove " + file_.string() + ": " + ec.message();
        }
    }
    state_ = std::move(state);
    return std::nullopt;
}

}  // namespace zarvik

/*
 * Builds the paths and JSON bodies of the game's requests and turns the server's answers into
 * plain structs, holding no state and sending nothing itself. Each JSON answer goes through Read
 * and then through the typed field readers, which report a missing or mistyped field instead of
 * throwing. A parser gives up with nullopt when a field it depends on fails, and leaves the
 * optional ones empty. Text put into a path passes through Escape first, so callers hand over raw
 * ids.
 */
#include "platform/online/ServiceApi.h"

#include <charconv>

#include "platform/online/Base64.h"
#include "platform/online/Gzip.h"

namespace zarvik::ServiceApi {

using nlohmann::json;

namespace {

constexpr size_t kMaxField = 4096;  // no id, name, token or reason the server sends is longer

// Parsing with exceptions off gives a discarded value for bad JSON. That, and arrays or bare
// values too, become null here, on which a lookup finds nothing, so callers can go straight to
// their fields.
json Read(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    return j.is_object() ? j : json();
}

// Leaves `out` as it was on failure, so several keys can be tried in turn into one string. The
// limit is in bytes, and exactly kMaxField still passes.
bool Str(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxField) return false;
    out = it->get<std::string>();
    return true;
}

// A number written with a fraction or an exponent, such as 5.0, is not an integer to the JSON
// library and counts as absent.
template <class T>
std::optional<T> Int(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<T>();
}

// Ids and seeds travel as strings; a plain number is taken too.
std::optional<uint64_t> Seed(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<uint64_t>();
    if (!it->is_string()) return std::nullopt;
    const std::string& s = it->get_ref<const std::string&>();
    uint64_t v = 0;
    // from_chars takes no leading space or plus sign and reports overflow, and the check that it
    // reached the end refuses trailing text: "12" gives 12, "12x" nothing.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// A count the server may give under one of the names it could use for it.
std::optional<int64_t> Total(const json& j) {
    for (const char* key : {"total", "count", "entries_count"})
        if (auto v = Int<int64_t>(j, key)) return v;
    return std::nullopt;
}

// The length test comes first, so the fixed positions 4 and 7 exist when they are read.
bool IsDate(const std::string& d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (size_t i = 0; i < d.size(); ++i)
        if (i != 4 && i != 7 && (d[i] < '0' || d[i] > '9')) return false;
    return true;
}

}  // namespace

std::string DailyBoard(const std::string& date) {
    return "daily-" + date;
}

// Undoes DailyBoard: past the six characters of the prefix, "daily-2024-01-05" gives "2024-01-05".
// Other boards, such as "best", give none.
std::optional<std::string> DateOfBoard(const std::string& board) {
    if (!board.starts_with("daily-")) return std::nullopt;
    std::string date = board.substr(6);
    if (!IsDate(date)) return std::nullopt;
    return date;
}

// `path` must bring its own leading slash, since every slash at the end of `base` is dropped.
std::string Url(const std::string& base, const std::string& path) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b + path;
}

std::string Escape(const std::string& piece) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read unsigned because c >> 4 indexes kHex: a signed byte above 0x7F would give
    // a negative index. A slash (0x2F) becomes %2F and so cannot split the piece into two path
    // segments.
    for (unsigned char c : piece) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

json SessionBody(const std::string& device, const std::string& secret, const std::string& linkCode) {
    json j = {{"device", device}, {"secret", secret}};
    // The key is left out altogether when there is no code, rather than sent empty.
    if (!linkCode.empty()) j["link"] = linkCode;
    return j;
}

std::optional<Session> ParseSession(const std::string& body) {
    const json j = Read(body);
    Session s;
    if (!Str(j, "player", s.player) || !Str(j, "token", s.token) || s.token.empty()) return std::nullopt;
    // The expiry may come as text or as an integer, kept as its decimal digits; with neither, the
    // session still stands with an empty one.
    if (!Str(j, "expires", s.expires)) {
        if (auto n = Int<int64_t>(j, "expires")) s.expires = std::to_string(*n);
    }
    return s;
}

std::optional<Page> ParsePage(const std::string& body) {
    const json j = Read(body);
    auto list = j.is_object() ? j.find("entries") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) return std::nullopt;
    Page p;
    for (const json& e : *list) {
        Row r;
        auto rank = Int<int64_t>(e, "rank");
        auto score = Int<int64_t>(e, "score");
        auto level = Int<int32_t>(e, "level");
        // One bad row drops the whole page, so a caller never shows a board with silent gaps.
        if (!e.is_object() || !rank || !score || !level || !Str(e, "player", r.player) || !Str(e, "run", r.run))
            return std::nullopt;
        if (!Str(e, "name", r.name)) r.name.clear();  // a player without a name yet
        r.rank = *rank;
        r.score = *score;
        r.level = *level;
        p.entries.push_back(std::move(r));
    }
    if (auto it = j.find("next"); it != j.end() && it->is_string()) p.next = it->get<std::string>();
    p.rank = Int<int64_t>(j, "rank");
    p.total = Total(j);
    return p;
}

std::string EntriesPath(const std::string& board, int limit) {
    return "/v1/boards/" + Escape(board) + "/entries?limit=" + std::to_string(limit);
}

std::string AroundMePath(const std::string& board, int n) {
    return "/v1/boards/" + Escape(board) + "/around-me?n=" + std::to_string(n);
}

std::optional<std::vector<BoardInfo>> ParseBoards(const std::string& body) {
    const json j = Read(body);
    if (!j.is_object()) return std::nullopt;
    // Either a list under "boards", or the boards as the object's own members.
    const json* list = nullptr;
    // A "boards" member that is neither a list nor an object falls through to the last form below,
    // which reads the answer's own members.
    if (auto it = j.find("boards"); it != j.end()) list = &*it;
    std::vector<BoardInfo> out;
    // `id` is the member's key in the object forms and empty for a list, where the entry must name
    // itself under "id" or "board".
    auto one = [&](const std::string& id, const json& b) {
        if (!b.is_object()) return false;
        BoardInfo info;
        info.id = id;
        if (info.id.empty() && !Str(b, "id", info.id) && !Str(b, "board", info.id)) return false;
        // The || chain stops at the first spelling that is present; with none, the field stays
        // empty and the board is still kept.
        Str(b, "rules", info.rulesVersion) || Str(b, "rulesVersion", info.rulesVersion) ||
            Str(b, "rules_version", info.rulesVersion);
        Str(b, "nextReset", info.nextReset) || Str(b, "next_reset", info.nextReset) || Str(b, "reset", info.nextReset);
        info.total = Total(b);
        out.push_back(std::move(info));
        return true;
    };
    if (list && list->is_array()) {
        for (const json& b : *list)
            if (!one("", b)) return std::nullopt;
    } else if (list && list->is_object()) {
        for (auto it = list->begin(); it != list->end(); ++it)
            if (!one(it.key(), it.value())) return std::nullopt;
    } else {
        // Members that are not objects are skipped here instead of failing the answer, since other
        // fields may sit beside the boards.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_object()) one(it.key(), it.value());
    }
    return out;
}

std::string DailyRunPath(const std::string& date) {
    return "/v1/daily/" + Escape(date) + "/run";
}

std::optional<DailyRun> ParseDailyRun(const std::string& body) {
    const json j = Read(body);
    DailyRun d;
    auto seed = Seed(j, "seed");
    if (!Str(j, "run", d.run) || d.run.empty() || !seed) return std::nullopt;
    d.seed = *seed;
    return d;
}

json RunBody(const std::string& board, const std::string& run, const std::vector<std::string>& gzipped, int64_t score,
             int32_t level, int64_t frames) {
    json list = json::array();
    // Gzip output is binary and JSON strings must be valid UTF-8, hence the base64. The order of
    // the links is kept.
    for (const std::string& r : gzipped) list.push_back(Base64::Encode(r));
    json j = {{"board", board}, {"recordings", list}, {"score", score}, {"level", level}, {"frames", frames}};
    if (!run.empty()) j["run"] = run;
    return j;
}

std::optional<RunState> ParseRunState(const std::string& body) {
    const json j = Read(body);
    RunState s;
    // An unknown status voids the answer, so callers have three cases to handle; everything after
    // it is optional.
    if (!Str(j, "status", s.status) || (s.status != "pending" && s.status != "verified" && s.status != "rejected"))
        return std::nullopt;
    Str(j, "run", s.run);
    s.score = Int<int64_t>(j, "score");
    s.level = Int<int32_t>(j, "level");
    s.rank = Int<int64_t>(j, "rank");
    s.total = Total(j);
    Str(j, "reason", s.reason);
    return s;
}

std::string RunPath(const std::string& run) {
    return "/v1/runs/" + Escape(run);
}

std::string RecordingPath(const std::string& run) {
    return RunPath(run) + "/recording";
}

// Tells the forms apart by their first bytes, gzip's two-byte signature before the plain text's
// opening word, and tries JSON last. `maxBytes` bounds the unpacked text, not the download.
std::optional<std::string> RecordingText(const std::string& body, size_t maxBytes) {
    if (body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f && static_cast<unsigned char>(body[1]) == 0x8b)
        return Gzip::Decompress(body, maxBytes);
    if (body.starts_with("zarvik-replay")) {
        if (body.size() > maxBytes) return std::nullopt;
        return body;
    }
    const json j = Read(body);
    if (!j.is_object()) return std::nullopt;
    // A chain's links play one after the other; watching starts at the run's beginning.
    const json* packed = nullptr;
    // No break on a match: when both keys hold strings, "replay" wins. The list below is consulted
    // only if neither does.
    for (const char* key : {"recording", "replay"})
        if (auto it = j.find(key); it != j.end() && it->is_string()) packed = &*it;
    if (auto it = j.find("recordings");
        !packed && it != j.end() && it->is_array() && !it->empty() && it->front().is_string())
        packed = &it->front();
    if (!packed) return std::nullopt;
    auto bytes = Base64::Decode(packed->get_ref<const std::string&>());
    if (!bytes || bytes->starts_with("{")) return std::nullopt;
    // The decoded bytes may be gzipped or plain, so they go through the same tests and the same
    // limit.
    return RecordingText(*bytes, maxBytes);
}

// Trims spaces and tabs at the ends before measuring: "  Red Fox " becomes "Red Fox", 7
// characters. An inner space stays, while an inner tab or any byte outside ASCII refuses the name,
// as does a blank one.
std::optional<std::string> CleanName(const std::string& name) {
    size_t a = name.find_first_not_of(" \t");
    size_t b = name.find_last_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    std::string n = name.substr(a, b - a + 1);
    if (n.size() > kMaxName) return std::nullopt;
    for (unsigned char c : n)
        if (c < 0x20 || c > 0x7e) return std::nullopt;
    return n;
}

std::optional<LinkCode> ParseLinkCode(const std::string& body) {
    const json j = Read(body);
    LinkCode c;
    if (!Str(j, "code", c.code) || c.code.empty()) return std::nullopt;
    if (!Str(j, "expires", c.expires))
        if (auto n = Int<int64_t>(j, "expires")) c.expires = std::to_string(*n);
    return c;
}

std::string AchievementPath(const std::string& id) {
    return "/v1/me/achievements/" + Escape(id);
}

std::string ReasonOf(const std::string& body) {
    const json j = Read(body);
    std::string r;
    // The first key holding a string wins, even an empty one; a numeric "error" is passed over for
    // "message".
    if (Str(j, "reason", r) || Str(j, "error", r) || Str(j, "message", r)) return r;
    return "";
}

}  // namespace zarvik::ServiceApi

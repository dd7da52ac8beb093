#include "platform/online/Outbox.h"

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/LocalGamesService.h"

namespace zarvik {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormat = 1;
constexpr size_t kMaxText = 256;  // a name, a reason, an id: far past any the game or server makes

const char* const kKinds[] = {"achievement", "name", "run"};

bool KnownKind(const std::string& k) {
    return std::find(std::begin(kKinds), std::end(kKinds), k) != std::end(kKinds);
}

bool ValidStatus(const std::string& s) {
    return s == "pending" || s == "verified" || s == "rejected";
}

// A string field of at most kMaxText characters, or a whole number; anything else is damage.
bool Text(const json& j, const char* key, std::string& out, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) return !required;
    if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) return false;
    out = it->get<std::string>();
    return true;
}

template <class T>
bool Number(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<T>();
    return true;
}

json ToJson(const Outbox::Entry& e) {
    json j = {{"id", e.id}, {"kind", e.kind}, {"data", e.data}};
    if (!e.recordings.empty()) j["recordings"] = e.recordings;
    return j;
}

json ToJson(const Outbox::Verdict& v) {
    return {{"request", v.request}, {"run", v.run},   {"board", v.board}, {"status", v.status}, {"score", v.score},
            {"level", v.level},     {"rank", v.rank}, {"total", v.total}, {"reason", v.reason}, {"told", v.told}};
}

// The data each kind carries, checked field by field: a hand-edited or damaged outbox never
// sends what the game would not have.
bool ValidData(const std::string& kind, const json& d) {
    if (!d.is_object()) return false;
    std::string s;
    if (kind == "achievement") {
        auto p = d.find("percent");
        return Text(d, "achievement", s) && LocalGamesService::ValidId(s) && p != d.end() && p->is_number() &&
               p->get<double>() >= 0 && p->get<double>() <= 100 && d.size() == 2;
    }
    if (kind == "name") return Text(d, "name", s) && d.size() == 1;
    int64_t n = 0;
    int32_t level = 0;
    return Text(d, "board", s) && Text(d, "run", s) && Number(d, "score", n) && Number(d, "level", level) &&
           Number(d, "frames", n) && d.size() == 5;
}

}  // namespace

bool Outbox::ValidRecordingName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

std::string Outbox::Format(const Contents& c) {
    json j = {{"format", kFormat}, {"next", c.next}, {"player", c.player}, {"name", c.name}, {"rankedDay", c.rankedDay}};
    j["entries"] = json::array();
    j["verdicts"] = json::array();
    for (const Entry& e : c.entries) j["entries"].push_back(ToJson(e));
    for (const Verdict& v : c.verdicts) j["verdicts"].push_back(ToJson(v));
    return j.dump(1) + "\n";
}

std::optional<std::string> Outbox::Parse(const std::string& text, Contents& out) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "it is not JSON";
    int format = 0;
    if (!Number(j, "format", format) || format != kFormat) return "it is of an unknown format";
    Contents c;
    if (!Number(j, "next", c.next) || c.next == 0) return "it has no request counter";
    if (!Text(j, "player", c.player) || !Text(j, "name", c.name) || !Text(j, "rankedDay", c.rankedDay, false))
        return "it has no player";
    auto entries = j.find("entries");
    auto verdicts = j.find("verdicts");
    if (entries == j.end() || !entries->is_array() || verdicts == j.end() || !verdicts->is_array())
        return "it lacks its lists";
    if (entries->size() > kMaxEntries || verdicts->size() > kVerdictsKept) return "it holds too many entries";
    std::set<std::string> ids;
    for (const json& e : *entries) {
        Entry entry;
        if (!e.is_object() || !Text(e, "id", entry.id) || entry.id.empty() || !ids.insert(entry.id).second ||
            !Text(e, "kind", entry.kind) || !KnownKind(entry.kind) || !e.contains("data") ||
            !ValidData(entry.kind, e["data"]))
            return "entry " + std::to_string(c.entries.size() + 1) + " does not read";
        entry.data = e["data"];
        if (auto r = e.find("recordings"); r != e.end()) {
            if (!r->is_array() || entry.kind != "run" || r->size() > 64)
                return "entry " + entry.id + " has bad recordings";
            for (const json& name : *r) {
                if (!name.is_string() || !ValidRecordingName(name.get<std::string>()))
                    return "entry " + entry.id + " names a bad recording";
                entry.recordings.push_back(name.get<std::string>());
            }
        }
        if (entry.kind == "run" && entry.recordings.empty()) return "entry " + entry.id + " has no recording";
        c.entries.push_back(std::move(entry));
    }
    for (const json& v : *verdicts) {
        Verdict d;
        auto told = v.is_object() ? v.find("told") : v.end();
        if (!v.is_object() || !Text(v, "request", d.request) || !Text(v, "run", d.run) || d.run.empty() ||
            !Text(v, "board", d.board) || !Text(v, "status", d.status) || !ValidStatus(d.status) ||
            !Number(v, "score", d.score) || !Number(v, "level", d.level) || !Number(v, "rank", d.rank) ||
            !Number(v, "total", d.total) || !Text(v, "reason", d.reason) || told == v.end() || !told->is_boolean())
            return "verdict " + std::to_string(c.verdicts.size() + 1) + " does not read";
        d.told = told->get<bool>();
        c.verdicts.push_back(std::move(d));
    }
    out = std::move(c);
    return std::nullopt;
}

Outbox::Outbox(fs::path dataDir, std::string requestPrefix, bool syncToDisk)
    : dir_(std::move(dataDir)), prefix_(std::move(requestPrefix)), sync_(syncToDisk) {
    if (dir_.empty()) return;
    const fs::path file = dir_ / kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::string why;
    auto bytes = AtomicFile::ReadAll(file, &why, kMaxFileBytes);
    std::optional<std::string> bad;
    if (!bytes)
        bad = why;
    else
        bad = Parse(std::string(bytes->begin(), bytes->end()), contents_);
    if (bad) {
        // The entries that were in it are not sent: the server never hears a request the game
        // cannot read back whole. The file stays for whoever wants to look at it.
        auto aside = AtomicFile::MoveAside(file, ".bad");
        warnings.push_back("Outbox damaged (" + *bad + "); kept as " +
                           (aside ? aside->string() : std::string("(could not move it)")) + ", starting empty");
        contents_ = {};
    }
}

fs::path Outbox::RecordingPath(const std::string& name) const {
    return dir_.empty() ? fs::path() : dir_ / kRecordingsDir / name;
}

uint64_t Outbox::BytesOf(const std::vector<std::string>& recordings) const {
    uint64_t total = 0;
    for (const std::string& r : recordings) {
        std::error_code ec;
        const auto size = fs::file_size(RecordingPath(r), ec);
        if (!ec) total += size;
    }
    return total;
}

uint64_t Outbox::recordingBytes() const {
    uint64_t total = 0;
    for (const Entry& e : contents_.entries) total += BytesOf(e.recordings);
    return total;
}

std::optional<std::string> Outbox::Write(const Contents& next) {
    if (!dir_.empty())
        if (auto err = AtomicFile::Write(dir_ / kFileName, Format(next), sync_)) return err;
    contents_ = next;
    return std::nullopt;
}

std::optional<std::string> Outbox::Add(const std::string& kind, json data, std::vector<std::string> recordings) {
    return Add(std::vector<Entry>{Entry{"", kind, std::move(data), std::move(recordings)}});
}

std::optional<std::string> Outbox::Add(std::vector<Entry> entries) {
    if (contents_.entries.size() + entries.size() > kMaxEntries)
        return "the outbox is full (" + std::to_string(kMaxEntries) + " entries)";
    uint64_t bytes = recordingBytes();
    for (const Entry& e : entries) bytes += BytesOf(e.recordings);
    if (bytes > kMaxRecordingBytes)
        return "the outbox is full (its recordings take " + std::to_string(kMaxRecordingBytes >> 20) + " MiB)";
    Contents next = contents_;
    for (Entry& e : entries) {
        e.id = prefix_ + "-" + std::to_string(next.next++);
        next.entries.push_back(std::move(e));
    }
    return Write(next);
}

std::optional<std::string> Outbox::Remove(const std::string& id, std::optional<Verdict> verdict) {
    Contents next = contents_;
    auto it = std::find_if(next.entries.begin(), next.entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it == next.entries.end()) return std::nullopt;
    const std::vector<std::string> gone = it->recordings;
    next.entries.erase(it);
    if (verdict) {
        std::erase_if(next.verdicts, [&](const Verdict& v) { return v.request == verdict->request; });
        next.verdicts.push_back(*verdict);
        while (next.verdicts.size() > kVerdictsKept) next.verdicts.pop_front();
    }
    if (auto err = Write(next)) return err;
    // Only once no entry names them: a kill before this leaves files the next sweep takes.
    for (const std::string& r : gone) {
        const bool named = std::any_of(next.entries.begin(), next.entries.end(), [&](const Entry& e) {
            return std::find(e.recordings.begin(), e.recordings.end(), r) != e.recordings.end();
        });
        std::error_code ec;
        if (!named) fs::remove(RecordingPath(r), ec);
    }
    return std::nullopt;
}

std::optional<std::string> Outbox::SetRankedDay(const std::string& day) {
    if (day == contents_.rankedDay) return std::nullopt;
    Contents next = contents_;
    next.rankedDay = day;
    return Write(next);
}

std::optional<std::string> Outbox::SetPlayer(const std::string& player, const std::string& name) {
    if (player == contents_.player && name == contents_.name) return std::nullopt;
    Contents next = contents_;
    next.player = player;
    next.name = name;
    return Write(next);
}

std::optional<std::string> Outbox::Update(const Verdict& verdict) {
    Contents next = contents_;
    auto it = std::find_if(next.verdicts.begin(), next.verdicts.end(),
                           [&](const Verdict& v) { return v.request == verdict.request; });
    if (it == next.verdicts.end() || *it == verdict) return std::nullopt;
    *it = verdict;
    return Write(next);
}

void Outbox::SweepRecordings(const std::set<std::string>& alsoKept) {
    if (dir_.empty()) return;
    std::set<std::string> kept = alsoKept;
    for (const Entry& e : contents_.entries) kept.insert(e.recordings.begin(), e.recordings.end());
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir_ / kRecordingsDir, ec)) {
        const std::string name = f.path().filename().string();
        if (kept.count(name) || !f.is_regular_file(ec)) continue;
        fs::remove(f.path(), ec);
    }
}

}  // namespace zarvik

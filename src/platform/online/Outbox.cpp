/*
 * Keeps the requests still to send and the verdicts on runs, in memory and in a text file of one
 * JSON object a line. The constructor reads that file through Parse, which checks each line by
 * itself and reports the bad ones. Each later change copies the contents, alters the copy and
 * hands it to Write, which replaces the file first and the memory after, so a failed write changes
 * neither. Recordings are files of their own that entries name; they are deleted only when no
 * entry names them. Without a data directory, or with a file that could not be read, changes stay
 * in memory.
 */
#include "platform/online/Outbox.h"

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/LineFile.h"
#include "platform/LocalGamesService.h"

namespace zarvik {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormat = 2;
constexpr size_t kMaxText = 256;  // a name, a reason, an id: far past any the game or server makes

const char* const kKinds[] = {"achievement", "name", "run"};

// ReadEntry asks this before ValidData, which takes whatever is neither an achievement nor a name
// for a run.
bool KnownKind(const std::string& k) {
    return std::find(std::begin(kKinds), std::end(kKinds), k) != std::end(kKinds);
}

bool ValidStatus(const std::string& s) {
    return s == "pending" || s == "verified" || s == "rejected";
}

// A string field of at most kMaxText characters, or a whole number; anything else is damage.
bool Text(const json& j, const char* key, std::string& out, bool required = true) {
    auto it = j.find(key);
    // A missing optional field leaves `out` as it was: a header without rankedDay still reads,
    // with that day at its default.
    if (it == j.end()) return !required;
    if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) return false;
    out = it->get<std::string>();
    return true;
}

template <class T>
bool Number(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    // A number with a fraction or an exponent, such as 12.0, parses as floating point and is
    // refused here.
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<T>();
    return true;
}

json ToJson(const Outbox::Entry& e) {
    json j = {{"id", e.id}, {"kind", e.kind}, {"data", e.data}};
    // Left out when empty, and ReadEntry takes a missing list as empty, so achievements and names
    // carry no such field.
    if (!e.recordings.empty()) j["recordings"] = e.recordings;
    return j;
}

json ToJson(const Outbox::Verdict& v) {
    // ReadVerdict requires every one of these fields, so a field added or renamed here must change
    // there too.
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
        // The size test refuses extra fields: with both names found and a size of 2, nothing else
        // can be in the object.
        return Text(d, "achievement", s) && LocalGamesService::ValidId(s) && p != d.end() && p->is_number() &&
               p->get<double>() >= 0 && p->get<double>() <= 100 && d.size() == 2;
    }
    if (kind == "name") return Text(d, "name", s) && d.size() == 1;
    int64_t n = 0;
    int32_t level = 0;
    // The run id may be empty, as it is for the all-time board. `n` takes score and then frames,
    // since only their being whole numbers matters here.
    return Text(d, "board", s) && Text(d, "run", s) && Number(d, "score", n) && Number(d, "level", level) &&
           Number(d, "frames", n) && d.size() == 5;
}

}  // namespace

bool Outbox::ValidRecordingName(const std::string& name) {
    // With no leading dot and no separator among the allowed characters, a name can be neither
    // "..", nor a path: it stays a file directly in the recordings folder.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

std::string Outbox::Format(const Contents& c) {
    // A line each, so a damaged line costs only what it holds.
    const json header = {
        {"format", kFormat}, {"next", c.next}, {"player", c.player}, {"name", c.name}, {"rankedDay", c.rankedDay}};
    // dump() without an indent writes no line breaks and escapes those inside strings, so each
    // object keeps to its one line.
    std::string text = header.dump() + "\n";
    for (const Entry& e : c.entries) text += json{{"entry", ToJson(e)}}.dump() + "\n";
    for (const Verdict& v : c.verdicts) text += json{{"verdict", ToJson(v)}}.dump() + "\n";
    return text;
}

namespace {

// The header's fields, or why the line is not the header.
std::optional<std::string> ReadHeader(const json& j, Outbox::Contents& c) {
    // A failure here makes Parse report the header as bad, but the entry and verdict lines are
    // still read.
    int format = 0;
    if (!Number(j, "format", format) || format != kFormat) return "is of an unknown format";
    if (!Number(j, "next", c.next) || c.next == 0) return "has no request counter";
    if (!Text(j, "player", c.player) || !Text(j, "name", c.name) || !Text(j, "rankedDay", c.rankedDay, false))
        return "has no player";
    return std::nullopt;
}

std::optional<std::string> ReadEntry(const json& e, Outbox::Entry& entry) {
    // The order of the tests matters: `data` is looked up only once it is known to exist, and
    // ValidData needs a kind already found to be known.
    if (!e.is_object() || !Text(e, "id", entry.id) || entry.id.empty() || !Text(e, "kind", entry.kind) ||
        !KnownKind(entry.kind) || !e.contains("data") || !ValidData(entry.kind, e["data"]))
        return "has an entry that does not read";
    entry.data = e["data"];
    if (auto r = e.find("recordings"); r != e.end()) {
        if (!r->is_array() || entry.kind != "run" || r->size() > 64) return "has bad recordings";
        for (const json& name : *r) {
            if (!name.is_string() || !Outbox::ValidRecordingName(name.get<std::string>()))
                return "names a bad recording";
            entry.recordings.push_back(name.get<std::string>());
        }
    }
    // Catches both a missing list and an empty one.
    if (entry.kind == "run" && entry.recordings.empty()) return "has a run without its recording";
    return std::nullopt;
}

std::optional<std::string> ReadVerdict(const json& v, Outbox::Verdict& d) {
    // The type is tested first, so a verdict that is not an object is refused before its fields
    // are read.
    auto told = v.is_object() ? v.find("told") : v.end();
    if (!v.is_object() || !Text(v, "request", d.request) || !Text(v, "run", d.run) || d.run.empty() ||
        !Text(v, "board", d.board) || !Text(v, "status", d.status) || !ValidStatus(d.status) ||
        !Number(v, "score", d.score) || !Number(v, "level", d.level) || !Number(v, "rank", d.rank) ||
        !Number(v, "total", d.total) || !Text(v, "reason", d.reason) || told == v.end() || !told->is_boolean())
        return "has a verdict that does not read";
    d.told = told->get<bool>();
    return std::nullopt;
}

// The number a request id ends in ("DEVICE-12"), or 0.
uint64_t Counted(const std::string& id) {
    const size_t dash = id.rfind('-');
    // Allows at most 18 digits after the dash, so the sum below cannot overflow 64 bits. For
    // "DEVICE-12" the dash is at 6 and the size 9, and the loop makes 1, then 12.
    if (dash == std::string::npos || dash + 1 == id.size() || id.size() - dash > 19) return 0;
    uint64_t n = 0;
    for (size_t i = dash + 1; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return 0;
        n = n * 10 + static_cast<uint64_t>(id[i] - '0');
    }
    return n;
}

}  // namespace

std::vector<std::string> Outbox::Parse(const std::string& text, Contents& out) {
    std::vector<std::string> problems;
    Contents c;
    bool header = false;
    std::set<std::string> ids;
    size_t pos = 0;
    int lineNo = 0;
    // Runs line by line, the last one with or without its newline. Blank lines are skipped but
    // still counted, so the numbers in the problems match the file.
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string where = "line " + std::to_string(lineNo) + " ";
        // With exceptions off, a line that does not parse comes back as a discarded value and the
        // loop goes on.
        const json j = json::parse(line, nullptr, false);
        std::optional<std::string> bad;
        if (j.is_discarded() || !j.is_object()) {
            bad = "is not JSON";
        } else if (j.contains("format")) {
            if (header)
                bad = "repeats the header";
            else if (!(bad = ReadHeader(j, c)))
                header = true;
        } else if (j.size() == 1 && j.contains("entry")) {
            Entry e;
            if (!(bad = ReadEntry(j["entry"], e))) {
                if (c.entries.size() >= kMaxEntries)
                    bad = "is past the outbox's " + std::to_string(kMaxEntries) + " entries";
                else if (!ids.insert(e.id).second)
                    bad = "repeats request " + e.id;
                else
                    c.entries.push_back(std::move(e));
            }
        } else if (j.size() == 1 && j.contains("verdict")) {
            Verdict v;
            if (!(bad = ReadVerdict(j["verdict"], v))) {
                if (c.verdicts.size() >= kVerdictsKept)
                    bad = "is past the " + std::to_string(kVerdictsKept) + " verdicts kept";
                else
                    c.verdicts.push_back(std::move(v));
            }
        } else {
            bad = "is neither an entry nor a verdict";
        }
        if (bad) problems.push_back(where + *bad);
    }
    if (!header && (!c.entries.empty() || !c.verdicts.empty() || !problems.empty()))
        problems.push_back("its header is missing (the player's medals go again)");
    // No id is given twice, whatever became of the counter: a resend is known by its id.
    for (const Entry& e : c.entries) c.next = std::max(c.next, Counted(e.id) + 1);
    for (const Verdict& v : c.verdicts) c.next = std::max(c.next, Counted(v.request) + 1);
    // Handed over even when there are problems: the caller gets whatever did read.
    out = std::move(c);
    return problems;
}

Outbox::Outbox(fs::path dataDir, std::string requestPrefix, bool syncToDisk)
    : dir_(std::move(dataDir)), prefix_(std::move(requestPrefix)), sync_(syncToDisk) {
    if (dir_.empty()) return;
    const fs::path file = dir_ / kFileName;
    const LineFile::Text read = LineFile::Read(file, "Outbox", kMaxFileBytes, "starting empty", warnings);
    // Returning here leaves the contents empty, and readError_ then keeps Write and
    // SweepRecordings off the disk for the life of this object.
    if (read.readError) {
        // The player's outbox stands, out of reach, and may hold what is still to send: it is
        // neither moved nor written over, and this run's entries live in memory.
        readError_ = read.readError;
        return;
    }
    if (!read.text) return;
    const std::vector<std::string> problems = Parse(*read.text, contents_);
    if (problems.empty()) return;
    // The entries that read go on; the lines that did not are told and kept aside with the file
    // as it was, and never sent: the server hears no request the game cannot read back whole.
    const std::string kept = std::to_string(contents_.entries.size()) + " entries";
    // The file is rewritten from the lines that read only when KeepDamaged returns true; a failure
    // of that write is left in writeError.
    if (LineFile::KeepDamaged(file, "Outbox", problems, kept, warnings)) writeError = Write(contents_);
}

fs::path Outbox::RecordingPath(const std::string& name) const {
    return dir_.empty() ? fs::path() : dir_ / kRecordingsDir / name;
}

uint64_t Outbox::BytesOf(const std::vector<std::string>& recordings) const {
    uint64_t total = 0;
    for (const std::string& r : recordings) {
        std::error_code ec;
        const auto size = fs::file_size(RecordingPath(r), ec);
        // On failure file_size returns the largest value of its type, which would spoil the total,
        // so a file that cannot be measured counts as nothing.
        if (!ec) total += size;
    }
    return total;
}

uint64_t Outbox::recordingBytes() const {
    uint64_t total = 0;
    // A recording named by two entries is counted for each: a 3 MiB file shared by two boards'
    // entries takes 6 MiB of the limit.
    for (const Entry& e : contents_.entries) total += BytesOf(e.recordings);
    return total;
}

std::optional<std::string> Outbox::Write(const Contents& next) {
    // An error returns before contents_ changes, so memory never runs ahead of the file.
    if (!dir_.empty() && !readError_)
        if (auto err = AtomicFile::Write(dir_ / kFileName, Format(next), sync_)) return err;
    contents_ = next;
    return std::nullopt;
}

std::optional<std::string> Outbox::Add(const std::string& kind, json data, std::vector<std::string> recordings) {
    // The empty id is a placeholder: the batch form below gives the real one.
    return Add(std::vector<Entry>{Entry{"", kind, std::move(data), std::move(recordings)}});
}

// Takes the batch whole or not at all: both limits are checked for all the entries together, and a
// single Write stores them.
std::optional<std::string> Outbox::Add(std::vector<Entry> entries) {
    if (contents_.entries.size() + entries.size() > kMaxEntries)
        return "the outbox is full (" + std::to_string(kMaxEntries) + " entries)";
    uint64_t bytes = recordingBytes();
    for (const Entry& e : entries) bytes += BytesOf(e.recordings);
    if (bytes > kMaxRecordingBytes)
        return "the outbox is full (its recordings take " + std::to_string(kMaxRecordingBytes >> 20) + " MiB)";
    Contents next = contents_;
    for (Entry& e : entries) {
        // The counter is saved in the same write as the entries. With prefix "P" and next at 7,
        // two entries become P-7 and P-8 and the header holds 9.
        e.id = prefix_ + "-" + std::to_string(next.next++);
        next.entries.push_back(std::move(e));
    }
    return Write(next);
}

std::optional<std::string> Outbox::Remove(const std::string& id, std::optional<Verdict> verdict) {
    Contents next = contents_;
    auto it = std::find_if(next.entries.begin(), next.entries.end(), [&](const Entry& e) { return e.id == id; });
    // An unknown id counts as success, so removing twice does no harm, but a verdict passed with
    // it is not stored.
    if (it == next.entries.end()) return std::nullopt;
    // Copied because the erase below destroys the entry that holds the names.
    const std::vector<std::string> gone = it->recordings;
    next.entries.erase(it);
    if (verdict) {
        // One verdict a request: an older one gives way, and the new one goes to the back, so that
        // the limit drops the oldest from the front.
        std::erase_if(next.verdicts, [&](const Verdict& v) { return v.request == verdict->request; });
        next.verdicts.push_back(*verdict);
        while (next.verdicts.size() > kVerdictsKept) next.verdicts.pop_front();
    }
    if (auto err = Write(next)) return err;
    // Only once no entry names them: a kill before this leaves files the next sweep takes.
    for (const std::string& r : gone) {
        // Entries can share a recording, as when one run goes to two boards; the file stays until
        // the last of them is removed.
        const bool named = std::any_of(next.entries.begin(), next.entries.end(), [&](const Entry& e) {
            return std::find(e.recordings.begin(), e.recordings.end(), r) != e.recordings.end();
        });
        std::error_code ec;
        if (!named) fs::remove(RecordingPath(r), ec);
    }
    return std::nullopt;
}

std::optional<std::string> Outbox::SetRankedDay(const std::string& day) {
    // Setting the same day again costs no disk write.
    if (day == contents_.rankedDay) return std::nullopt;
    Contents next = contents_;
    next.rankedDay = day;
    return Write(next);
}

std::optional<std::string> Outbox::SetPlayer(const std::string& player, const std::string& name) {
    // Player and name are saved in one write, so the file never holds one without the other.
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
    // A verdict for a request not kept here is ignored, and an unchanged one causes no write, so
    // repeated polling does not touch the disk. A changed one keeps its place in the order.
    if (it == next.verdicts.end() || *it == verdict) return std::nullopt;
    *it = verdict;
    return Write(next);
}

void Outbox::SweepRecordings(const std::set<std::string>& alsoKept) {
    // An outbox out of reach may name any of them.
    if (dir_.empty() || readError_) return;
    std::set<std::string> kept = alsoKept;
    for (const Entry& e : contents_.entries) kept.insert(e.recordings.begin(), e.recordings.end());
    std::error_code ec;
    // With the error code given, a recordings folder that does not exist yields an empty loop
    // instead of an exception.
    for (const auto& f : fs::directory_iterator(dir_ / kRecordingsDir, ec)) {
        const std::string name = f.path().filename().string();
        // Folders and other things that are not regular files are left alone.
        if (kept.count(name) || !f.is_regular_file(ec)) continue;
        fs::remove(f.path(), ec);
    }
}

}  // namespace zarvik

#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvik {

// What the game has told the games service and the server has not yet taken, kept in
// `outbox.txt` in the data directory (replaced atomically, like every file of the game's), so
// nothing told is lost offline, by a kill, or across launches. Each entry has a request id of its
// own (the device's id and a number counting up): it is removed only once the server has
// answered it, and a resend after an answer that never arrived is harmless, for the server knows
// a run again by its recordings, never lowers a percentage and takes a name as often as it comes. A finished run's
// entry names its recordings, files of `recordings/` beside it, which go when the entry goes.
//
// It is bounded: at most kMaxEntries entries and kMaxRecordingBytes of recordings; an entry past
// either is refused (the caller says so), never one already in. A change is kept only once the
// file holds it: a write that fails (a full disk) leaves the outbox, in memory and on disk, as it
// was and says why. The file holds a line a header, an entry or a verdict: a line that does not
// read costs only itself (it is told in `warnings`, and the file as it was kept as
// `outbox.txt.bad`); a file that cannot be read at all (no permission) is left as it is, and the
// outbox keeps this run's entries in memory (`readError` says why).
//
// Beside the entries it keeps the verdicts of the newest runs sent (pending until the server has
// replayed them), so the next launch can still say how the last run fared.
class Outbox {
public:
    static constexpr const char* kFileName = "outbox.txt";
    static constexpr const char* kRecordingsDir = "recordings";
    static constexpr size_t kMaxEntries = 512;
    static constexpr uint64_t kMaxRecordingBytes = 32ull << 20;
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kVerdictsKept = 16;

    struct Entry {
        std::string id;                       // the request id
        std::string kind;                     // "achievement", "name" or "run"
        nlohmann::json data;                  // the request's own fields, by kind
        std::vector<std::string> recordings;  // a run's: file names in recordings/, in order
    };
    // A run sent, and what the server said of it.
    struct Verdict {
        std::string request;  // the entry that sent it
        std::string run;
        std::string board;
        std::string status;  // "pending", "verified" or "rejected"
        int64_t score = 0;
        int32_t level = 0;
        int64_t rank = 0;
        int64_t total = 0;   // entries on the board, when the server says
        std::string reason;  // why it was rejected, in the server's words
        bool told = false;   // the player has been shown the final verdict
        friend bool operator==(const Verdict&, const Verdict&) = default;
    };

    // Without a data directory the outbox lives in memory for this run.
    Outbox(std::filesystem::path dataDir, std::string requestPrefix, bool syncToDisk = true);
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    const std::deque<Entry>& entries() const { return contents_.entries; }
    const std::deque<Verdict>& verdicts() const { return contents_.verdicts; }
    uint64_t recordingBytes() const;
    std::filesystem::path RecordingPath(const std::string& name) const;

    // Adds an entry; returns why it could not be kept (the outbox is then as it was).
    std::optional<std::string> Add(const std::string& kind, nlohmann::json data,
                                   std::vector<std::string> recordings = {});
    // Adds entries in one write, all or none (their ids are given here).
    std::optional<std::string> Add(std::vector<Entry> entries);
    // The entry the server took (or refused for good) goes, and with it the recordings no other
    // entry names; a run's
    // verdict may be recorded in the same write. Why it could not be kept, if it could not.
    std::optional<std::string> Remove(const std::string& id, std::optional<Verdict> verdict = std::nullopt);
    // A verdict's news (the server's answer, or the player told), found by its request; nothing
    // when it is not kept.
    std::optional<std::string> Update(const Verdict& verdict);
    // The player the entries go to, and his name as last chosen or seen; both kept in the file.
    const std::string& player() const { return contents_.player; }
    const std::string& name() const { return contents_.name; }
    std::optional<std::string> SetPlayer(const std::string& player, const std::string& name);
    // The last day (YYYY-MM-DD) whose ranked daily run this player began: one a day.
    const std::string& rankedDay() const { return contents_.rankedDay; }
    std::optional<std::string> SetRankedDay(const std::string& day);
    // The recordings in recordings/ that no entry names and `alsoKept` does not list (a run cut
    // short before it reached the outbox, a kill between two writes) are removed.
    void SweepRecordings(const std::set<std::string>& alsoKept);

    std::vector<std::string> warnings;      // what reading the file found
    std::optional<std::string> writeError;  // why the file could not be written again without its damage
    // Why the file that is there could not be read: nothing is stored this run.
    const std::optional<std::string>& readError() const { return readError_; }

    // The file's text, and back; Parse keeps every line that reads and says why each other does not.
    struct Contents {
        uint64_t next = 1;
        std::string player;
        std::string name;
        std::string rankedDay;
        std::deque<Entry> entries;
        std::deque<Verdict> verdicts;
    };
    static std::string Format(const Contents& c);
    static std::vector<std::string> Parse(const std::string& text, Contents& out);
    // A plain file name under recordings/: never a path.
    static bool ValidRecordingName(const std::string& name);

private:
    std::optional<std::string> Write(const Contents& next);
    uint64_t BytesOf(const std::vector<std::string>& recordings) const;

    std::filesystem::path dir_;
    std::string prefix_;
    bool sync_;
    Contents contents_;
    std::optional<std::string> readError_;
};

}  // namespace zarvik

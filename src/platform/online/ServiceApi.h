#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvik {

// The games service's server as the game speaks to it: JSON over HTTP, paths and names as the
// server defines them (ids and seeds are strings there: a 64-bit seed does not survive
// JavaScript's numbers). Requests are built here and answers read here, strictly: an answer
// that is not what the server sends is no answer.
namespace ServiceApi {

constexpr const char* kBestBoard = "best";
// `daily-YYYY-MM-DD`, the day's board.
std::string DailyBoard(const std::string& date);
// Whether `board` is a day's board, and its date.
std::optional<std::string> DateOfBoard(const std::string& board);

// The address with the path after it, whatever the address ends with.
std::string Url(const std::string& base, const std::string& path);
// A path's piece, escaped for the URL (an id, a cursor).
std::string Escape(const std::string& piece);

// POST /v1/session
struct Session {
    std::string player;
    std::string token;
    std::string expires;
};
nlohmann::json SessionBody(const std::string& device, const std::string& secret, const std::string& linkCode = "");
std::optional<Session> ParseSession(const std::string& body);

// A board's row, and a page of them (GET .../entries and .../around-me).
struct Row {
    int64_t rank = 0;
    std::string player;
    std::string name;
    int64_t score = 0;
    int32_t level = 0;
    std::string run;
};
struct Page {
    std::vector<Row> entries;
    std::string next;              // the cursor of the next page; empty at the end
    std::optional<int64_t> rank;   // around-me: the player's own rank, when he has one
    std::optional<int64_t> total;  // entries on the board, when the server says
};
std::optional<Page> ParsePage(const std::string& body);
std::string EntriesPath(const std::string& board, int limit);
std::string AroundMePath(const std::string& board, int n);

// GET /v1/boards: every board with the instant of its next reset.
struct BoardInfo {
    std::string id;
    std::string rulesVersion;
    std::string nextReset;  // the server's text for the instant
    std::optional<int64_t> total;
};
std::optional<std::vector<BoardInfo>> ParseBoards(const std::string& body);

// POST /v1/daily/YYYY-MM-DD/run
struct DailyRun {
    std::string run;
    uint64_t seed = 0;
};
std::string DailyRunPath(const std::string& date);
std::optional<DailyRun> ParseDailyRun(const std::string& body);

// POST /v1/runs and GET /v1/runs/RUN
struct RunState {
    std::string run;
    std::string status;  // "pending", "verified" or "rejected"
    std::optional<int64_t> score;
    std::optional<int32_t> level;
    std::optional<int64_t> rank;
    std::optional<int64_t> total;
    std::string reason;
};
// `gzipped`: each recording of the run, in order, gzipped (they travel in base64).
nlohmann::json RunBody(const std::string& board, const std::string& run, const std::vector<std::string>& gzipped,
                       int64_t score, int32_t level, int64_t frames);
std::optional<RunState> ParseRunState(const std::string& body);
std::string RunPath(const std::string& run);
std::string RecordingPath(const std::string& run);
// A downloaded recording's text: the server may send it as the text itself, gzipped, or as
// JSON carrying it in base64; none when it is none of those, or larger than `maxBytes`.
std::optional<std::string> RecordingText(const std::string& body, size_t maxBytes);

// PUT /v1/me/name, POST /v1/me/link-code, PUT /v1/me/achievements/ID
constexpr size_t kMaxName = 16;
// The name as the server will keep it (trimmed), or none when it cannot be one: 1 to 16
// printable characters.
std::optional<std::string> CleanName(const std::string& name);
struct LinkCode {
    std::string code;
    std::string expires;
};
std::optional<LinkCode> ParseLinkCode(const std::string& body);
std::string AchievementPath(const std::string& id);

// What a refusal says: its `reason` (or `error`), in the server's words; empty when it says none.
std::string ReasonOf(const std::string& body);

}  // namespace ServiceApi

}  // namespace zarvik

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/DailyCalendar.h"
#include "server/HttpServer.h"
#include "server/RateLimiter.h"
#include "server/storage/Store.h"

namespace zarvik::server {

struct ApiSettings {
    std::string rulesVersion;                    // the rules this build plays and verifies
    std::string origin;                          // the site allowed to call from a browser (CORS); empty: none
    double addressRate = 20, addressBurst = 60;  // requests a second, per address
    double tokenRate = 10, tokenBurst = 30;      // per signed-in player, all his tokens together
    int64_t sessionSeconds = 30 * 86400;
    int64_t linkCodeSeconds = 600;
};

// The games service's HTTP API: every path and name is read by clients outside the project
// (add, never rename). Each request is checked whole before anything is written.
class Api {
public:
    Api(Store& store, const DailyCalendar& calendar, ApiSettings settings, std::function<void()> submitted);
    HttpResponse Handle(const HttpRequest& request);
    // The largest body a request may bring: a run's recordings, or a few short fields.
    static size_t BodyLimit(const std::string& method, const std::string& target);
    static constexpr size_t kRunBodyLimit = 1536 * 1024;  // 1 MiB of gzip as base64, and the fields
    static constexpr size_t kSmallBodyLimit = 4096;
    static constexpr int64_t kMaxRunFrames = 4 * 3600 * 60;  // four hours at 60 frames a second

    // Microseconds since the epoch; the tests and benchmarks keep the real clock.
    std::function<int64_t()> clock;

private:
    struct Call;
    using Route = HttpResponse (Api::*)(Call&);

    HttpResponse Dispatch(Call& c);
    HttpResponse Session(Call& c);
    HttpResponse SetName(Call& c);
    HttpResponse LinkCode(Call& c);
    HttpResponse Boards(Call& c);
    HttpResponse DailyRun(Call& c);
    HttpResponse SubmitRun(Call& c);
    HttpResponse RunStatus(Call& c);
    HttpResponse Recording(Call& c);
    HttpResponse Entries(Call& c);
    HttpResponse AroundMe(Call& c);
    HttpResponse PutAchievement(Call& c);
    HttpResponse GetAchievements(Call& c);

    std::optional<HttpResponse> SignedIn(Call& c);
    nlohmann::json EntryJson(const Entry& e) const;
    // The board of an id the API accepts ("best", "daily-YYYY-MM-DD"), or nothing.
    bool KnownBoardId(const std::string& id) const;
    std::string RulesOf(const std::string& board);

    Store& store_;
    const DailyCalendar& calendar_;
    ApiSettings settings_;
    std::function<void()> submitted_;
    RateLimiter byAddress_, byToken_;
};

}  // namespace zarvik::server

#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/online/GamesServiceClient.h"
#include "platform/online/Outbox.h"
#include "platform/online/ServiceApi.h"

namespace zarvik {

// The words the game says of the games service's boards and verdicts, in one place: a row of a
// board, a rank ("12TH"), how a board stands ("LOADING...", "NO RUNS YET"), the time left until
// the player's next day, and what became of his run ("VERIFIED: 12TH OF 340 TODAY").
namespace BoardLines {

constexpr const char* kOffline = "OFFLINE: SHOWING YOUR OWN RECORDS";
constexpr const char* kLoading = "LOADING...";
constexpr const char* kNoRuns = "NO RUNS YET";

// 1ST, 2ND, 3RD, 4TH, 11TH, 12TH, 13TH, 21ST, 1,234TH.
std::string Ordinal(int64_t n);
// 1234567 as 1,234,567.
std::string Grouped(int64_t n);
// "12.  MRSMITH  1234  L5": a row as the board lists it (a player without a name is "PLAYER").
std::string Row(const ServiceApi::Row& row);
// Whose run a row is: "MRSMITH  1234  L5".
std::string Title(const ServiceApi::Row& row);
// The time from `now` until the next midnight of the player's own clock: "NEXT DAY IN 5H 12M".
std::string TimeToNextDay(std::time_t now);
// How a board stands when it has no rows to show (loading, offline, empty), or its caption.
std::string Status(const GamesServiceClient::BoardView& view, bool today, std::time_t now);
// The player's place: "YOU: 57TH OF 340", or that he has none yet.
std::string Place(const GamesServiceClient::BoardView& view);
// What became of a run: waiting to be sent, being verified, or the server's verdict.
std::string Verdict(const GamesServiceClient::RunNews& news, bool today, bool online);

}  // namespace BoardLines

}  // namespace zarvik

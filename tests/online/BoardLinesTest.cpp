// What the game says of the boards and of a run's verdict.
#include <gtest/gtest.h>

#include <ctime>

#include "ui/BoardLines.h"

namespace zarvik::testing {
namespace {

TEST(BoardLines, RanksAndCountsReadAsThePlayerSaysThem) {
    // The last two digits decide before the last one does: 11, 12, 13 and 111 take TH, while 21
    // takes ST and 102 takes ND.
    const std::vector<std::pair<int64_t, std::string>> ranks = {
        {1, "1ST"},   {2, "2ND"},   {3, "3RD"},     {4, "4TH"},     {11, "11TH"},      {12, "12TH"},
        {13, "13TH"}, {21, "21ST"}, {102, "102ND"}, {111, "111TH"}, {1234, "1,234TH"}, {1000001, "1,000,001ST"}};
    for (const auto& [n, text] : ranks) EXPECT_EQ(BoardLines::Ordinal(n), text);
    EXPECT_EQ(BoardLines::Grouped(-1234567), "-1,234,567");
    ServiceApi::Row row{7, "p", "mr. smith", 1500, 4, "r"};
    EXPECT_EQ(BoardLines::Row(row), "7.  MR. SMITH  1,500  L4");
    // Title leaves out the rank that Row puts first, and a row with no name is shown as PLAYER.
    row.name.clear();
    EXPECT_EQ(BoardLines::Title(row), "PLAYER  1,500  L4");
}

TEST(BoardLines, TheNextDayIsTheNextMidnightOfThePlayersOwnClock) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 20;
    t.tm_min = 47;
    // -1 lets mktime work out daylight saving itself, so the fields are read as local time. From
    // 20:47 there are 13 minutes to 21:00 and three hours more to midnight.
    t.tm_isdst = -1;
    EXPECT_EQ(BoardLines::TimeToNextDay(std::mktime(&t)), "NEXT DAY IN 3H 13M");
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 30;
    // Thirty seconds are left, and they round up to a minute rather than read as 0M.
    EXPECT_EQ(BoardLines::TimeToNextDay(std::mktime(&t)), "NEXT DAY IN 1M");
}

TEST(BoardLines, ARunIsSentThenVerifiedOrRefusedInPlainWords) {
    GamesServiceClient::RunNews news;
    news.waiting = true;
    // The second argument adds TODAY to a ranked verdict; the third says whether the service can
    // be reached, which changes the words while the run is still waiting.
    EXPECT_EQ(BoardLines::Verdict(news, true, true), "SENDING THE RUN...");
    EXPECT_EQ(BoardLines::Verdict(news, true, false), "OFFLINE: THE RUN WILL BE SENT LATER");
    news.waiting = false;
    news.verdict = Outbox::Verdict{};
    news.verdict->status = "pending";
    EXPECT_EQ(BoardLines::Verdict(news, true, true), "VERIFYING THE RUN...");
    news.verdict->status = "verified";
    news.verdict->rank = 12;
    news.verdict->total = 340;
    EXPECT_EQ(BoardLines::Verdict(news, true, true), "VERIFIED: 12TH OF 340 TODAY");
    EXPECT_EQ(BoardLines::Verdict(news, false, true), "VERIFIED: 12TH OF 340");
    // Rank 0 is no place on the board, so the total of 340 still set here is left out.
    news.verdict->rank = 0;
    EXPECT_EQ(BoardLines::Verdict(news, false, true), "VERIFIED: NOT ABOVE YOUR BEST");
    news.verdict->status = "rejected";
    news.verdict->reason = "This recording was played under other rules: update the game";
    EXPECT_EQ(BoardLines::Verdict(news, true, true),
              "NOT VERIFIED: THIS RECORDING WAS PLAYED UNDER OTHER RULES: UPDATE THE GAME");

    GamesServiceClient::BoardView board;
    // A new BoardView counts as loading; once it is ready and still has no rows, it reads as
    // having no runs.
    EXPECT_EQ(BoardLines::Status(board, false, 0), BoardLines::kLoading);
    board.state = GamesServiceClient::BoardView::State::ready;
    EXPECT_EQ(BoardLines::Status(board, false, 0), BoardLines::kNoRuns);
    board.state = GamesServiceClient::BoardView::State::offline;
    EXPECT_EQ(BoardLines::Status(board, true, 0), BoardLines::kOffline);
    board.total = 340;
    board.rank = 57;
    EXPECT_EQ(BoardLines::Place(board), "YOU: 57TH OF 340");
}

}  // namespace
}  // namespace zarvik::testing

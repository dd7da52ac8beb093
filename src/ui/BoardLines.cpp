/*
 * Builds the lines of text shown for boards, ranks and run verdicts. The functions keep nothing
 * between calls and work from their arguments alone, except that TimeToNextDay also depends on the
 * device's time zone. Grouped sits at the bottom: Ordinal and Title build on it, Row on Title, and
 * Status, Place and Verdict join those pieces into whole captions.
 */
#include "ui/BoardLines.h"

#include <algorithm>
#include <cctype>

namespace zarvik::BoardLines {

std::string Grouped(int64_t n) {
    const bool negative = n < 0;
    // Negating in unsigned arithmetic keeps the lowest int64_t value valid, since its magnitude
    // does not fit in a signed one.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (six left) and i = 4 (three left). The i > 0 test keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (negative ? "-" : "") + out;
}

std::string Ordinal(int64_t n) {
    // The last two digits are tested before the last one: 112 has tens 12 and takes TH, while 121
    // has tens 21, ones 1 and takes ST.
    const int64_t tens = n % 100, ones = n % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "TH"
                         : ones == 1                ? "ST"
                         : ones == 2                ? "ND"
                         : ones == 3                ? "RD"
                                                    : "TH";
    return Grouped(n) + suffix;
}

std::string Title(const ServiceApi::Row& row) {
    std::string name = row.name.empty() ? "PLAYER" : row.name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + "  " + Grouped(row.score) + "  L" + std::to_string(row.level);
}

std::string Row(const ServiceApi::Row& row) {
    return std::to_string(row.rank) + ".  " + Title(row);
}

std::string TimeToNextDay(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    const int left = 24 * 3600 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    // Minutes round up, so 7199 seconds left gives 1 hour and 60 minutes, which the last line
    // shows as 1H 59M.
    const int hours = left / 3600, minutes = (left % 3600 + 59) / 60;
    if (hours == 0) return "NEXT DAY IN " + std::to_string(std::max(1, minutes)) + "M";
    return "NEXT DAY IN " + std::to_string(hours) + "H " + std::to_string(minutes == 60 ? 59 : minutes) + "M";
}

std::string Status(const GamesServiceClient::BoardView& view, bool today, std::time_t now) {
    using S = GamesServiceClient::BoardView::State;
    if (view.state == S::offline) return kOffline;
    // Rows already held are still captioned while a board loads; only an empty board that is not
    // ready says it is loading.
    if (view.top.empty() && view.state != S::ready) return kLoading;
    if (view.top.empty()) return today ? std::string(kNoRuns) + "   " + TimeToNextDay(now) : kNoRuns;
    std::string line = today ? "TODAY" : "ALL TIME";
    if (view.total) line += ": " + Grouped(*view.total) + (*view.total == 1 ? " PLAYER" : " PLAYERS");
    if (today) line += "   " + TimeToNextDay(now);
    return line;
}

std::string Place(const GamesServiceClient::BoardView& view) {
    if (!view.rank) return "YOU ARE NOT ON THIS BOARD YET";
    std::string line = "YOU: " + Ordinal(*view.rank);
    if (view.total) line += " OF " + Grouped(*view.total);
    return line;
}

std::string Verdict(const GamesServiceClient::RunNews& news, bool today, bool online) {
    // Waiting is tested first, so a verdict also present in the news stays hidden until the run is
    // sent.
    if (news.waiting) return online ? "SENDING THE RUN..." : "OFFLINE: THE RUN WILL BE SENT LATER";
    if (!news.verdict) return "";
    const Outbox::Verdict& v = *news.verdict;
    if (v.status == "pending") return "VERIFYING THE RUN...";
    if (v.status == "rejected") {
        std::string why = v.reason.empty() ? "NOT VERIFIED" : v.reason;
        for (char& c : why) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "NOT VERIFIED: " + why;
    }
    // A verified run below the player's best on the board holds no place of its own.
    if (v.rank <= 0) return "VERIFIED: NOT ABOVE YOUR BEST";
    // Any status other than pending or rejected ends up here as verified. A total of 0 leaves out
    // the OF part.
    std::string line = "VERIFIED: " + Ordinal(v.rank);
    if (v.total > 0) line += " OF " + Grouped(v.total);
    if (today) line += " TODAY";
    return line;
}

}  // namespace zarvik::BoardLines

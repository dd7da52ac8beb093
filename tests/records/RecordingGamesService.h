#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/LocalGamesService.h"

namespace zarvik {

// The local service, remembering every request in the order it was made (memory only).
class RecordingGamesService : public LocalGamesService {
public:
    std::vector<std::string> progress;                    // achievement ids, one per report
    std::vector<double> percents;                         // the per cent of each report
    std::vector<std::pair<std::string, int64_t>> scores;  // (leaderboard, score)
    int signIns = 0;

    void SignIn(Answer done) override {
        ++signIns;
        LocalGamesService::SignIn(std::move(done));
    }
    void ReportProgress(const std::string& id, double percent, Answer done) override {
        progress.push_back(id);
        percents.push_back(percent);
        LocalGamesService::ReportProgress(id, percent, std::move(done));
    }
    void ReportScore(int64_t score, const std::string& id, Answer done) override {
        scores.emplace_back(id, score);
        LocalGamesService::ReportScore(score, id, std::move(done));
    }
};

}  // namespace zarvik

#include "platform/Services.h"

#include "platform/LocalGamesService.h"

namespace zarvik {

namespace {
// The cosmetic stream's own seed, so that it never draws what the game's does.
constexpr uint64_t kCosmeticMix = 0x9E3779B97F4A7C15ull;
}  // namespace

Services::Services(PrefStore& p, uint64_t seed) : prefs(p), random(seed), cosmeticRandom(seed ^ kCosmeticMix) {
    for (const std::string& w : prefs.warnings) log.Log(w);
    prefs.warnings.clear();
    prefs.onWriteError = [this](const std::string& error) { WriteFailed("Preference write failed: " + error); };
    if (prefs.writeError()) WriteFailed("Preference write failed: " + *prefs.writeError());
}

Services::~Services() {
    prefs.onWriteError = nullptr;
    if (localGames_) localGames_->onWriteError = nullptr;
}

void Services::Reseed(uint64_t seed) {
    random.Seed(seed);
    cosmeticRandom.Seed(seed ^ kCosmeticMix);
    seedUsed = seed;
}

void Services::ReportTo(LocalGamesService& service) {
    games = &service;
    localGames_ = &service;
    service.onWriteError = [this](const std::string& error) { WriteFailed("Games service write failed: " + error); };
}

void Services::WriteFailed(const std::string& line) {
    log.Log(line);
    if (unsavedNoticeGiven) return;
    unsavedNoticeGiven = true;
    // The system's own reason ends the line ("...: No space left on device").
    const size_t colon = line.rfind(": ");
    const std::string why = colon == std::string::npos ? line : line.substr(colon + 2);
    const std::string where = dataDir.empty() ? std::string() : " in " + dataDir.string();
    Notify("Progress cannot be saved" + where + ": " + why + ". Play goes on.");
}

void Services::Notify(const std::string& text) {
    log.Log("Notice: " + text);
    notices.push_back(text);
}

}  // namespace zarvik

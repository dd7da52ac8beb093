#include "platform/Services.h"

#include "platform/LocalGamesService.h"

namespace zarvik {

Services::Services(PrefStore& p, uint64_t seed) : prefs(p), random(seed), cosmeticRandom(seed ^ 0x9E3779B97F4A7C15ull) {
    for (const std::string& w : prefs.warnings) log.Log(w);
    prefs.warnings.clear();
    prefs.onWriteError = [this](const std::string& error) { WriteFailed("Preference write failed: " + error); };
    if (prefs.writeError()) WriteFailed("Preference write failed: " + *prefs.writeError());
}

Services::~Services() {
    prefs.onWriteError = nullptr;
    if (localGames_) localGames_->onWriteError = nullptr;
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
    const std::string where = !storagePlace.empty() ? " " + storagePlace
                              : dataDir.empty()     ? std::string()
                                                    : " in " + dataDir.string();
    Notify("Progress cannot be saved" + where + ": " + why + ". Play goes on.");
}

void Services::Notify(const std::string& text) {
    log.Log("Notice: " + text);
    notices.push_back(text);
    if (noticeGiven) noticeGiven();
}

}  // namespace zarvik

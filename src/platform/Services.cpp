#include "platform/Services.h"

#include "platform/LocalGamesService.h"
#include "platform/ValidUtf8.h"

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
    // The history and the games service keep their own files: only the run is not saved.
    if (prefs.readError()) SavesHeld(*prefs.readError(), "It is left as it is; this run is not saved");
}

void Services::SavesHeld(const std::string& readError, const std::string& instead) {
    unsavedNoticeGiven = true;  // this is the one notice: what would be refused is not written
    OutOfReach(readError, instead);
}

Services::~Services() {
    // Both callbacks hold `this`, so they are taken back before it goes; the store and the service
    // must still exist here.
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
    for (const std::string& w : service.warnings) log.Log(w);
    service.warnings.clear();
    if (service.readError()) OutOfReach(*service.readError(), "It is left as it is; this run's medals are not kept");
}

void Services::OutOfReach(const std::string& readError, const std::string& instead) {
    Notify(readError + ". " + instead + ".");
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
    // A notice may name a path or quote a reader: it is shown as text the font draws.
    std::string shown = ValidUtf8(text);
    log.Log("Notice: " + shown);
    notices.push_back(std::move(shown));
    if (noticeGiven) noticeGiven();
}

}  // namespace zarvik

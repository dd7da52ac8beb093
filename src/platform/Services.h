#pragma once
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/DebugLog.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"

namespace zarvik {

class GamesService;
class GamesServiceClient;
class LocalGamesService;
class RunCues;

// What outlives a scene: the preference store, the two random streams (the game's, which a
// seed fixes, and a cosmetic one for looks), the debug log, the sound output and the games service.
class Services {
public:
    // Logs what reading the preference file found and hears of its failed writes from then on;
    // a preference file out of reach is told (nothing is saved in such a run).
    Services(PrefStore& prefs, uint64_t seed);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    PrefStore& prefs;
    Random random;          // every draw of the game's rules
    Random cosmeticRandom;  // effects, airships and particles: never shifts the game's draws
    // Both streams start again from `seed`, as a launch on that seed starts them.
    void Reseed(uint64_t seed);
    DebugLog log;
    std::filesystem::path dataDir;  // the app's data directory; empty: nothing is written to disk
    // Where the player's progress is kept, in his words, for the notice that it cannot be ("in
    // this browser"); empty: in the data directory.
    std::string storagePlace;
    // Files are flushed to disk before they replace the old ones; off only for scratch data
    // directories (the bot's soak, benchmarks), where a power cut may lose them.
    bool syncToDisk = true;
    uint64_t seedUsed = 0;          // the seed the game's stream started from, as the front end chose it
    AudioBackend* audio = nullptr;    // none: silent
    GamesService* games = nullptr;    // none: reports go nowhere
    // The games service on a server, where one is configured (it is `games` then too), and the
    // recorder of the runs it is told of; none: the game plays as it always has, offline.
    GamesServiceClient* online = nullptr;
    RunCues* runs = nullptr;
    // Opens an external page in the system's browser; none: the request is only logged.
    std::function<void(const std::string&)> openUrl;
    // Ends the program (a desktop window closes); none where there is nothing to leave.
    std::function<void()> quit;
    // The calendar: the day of the daily seed and the date a run ends on; none: the system clock.
    // A replay fixes it to the time its recording started, so a daily run plays back on any day.
    std::function<std::time_t()> clock;
    // Runs `then` once what has been written to the data directory is in lasting storage: the
    // browser's, whose writes land some frames later; none: at once (the files are on disk
    // when a write returns).
    std::function<void(std::function<void()> then)> whenStored;
    // Runs that ended (a game over, a saved game imported over the one on offer): a save's claim
    // still waiting for the storage is dropped when a run ended after it was written.
    uint64_t runsEnded = 0;
    // A front end that can hand the player a file and take one from them (the browser's download
    // and file picker); none: the settings panel offers neither. A picked file's bytes come back
    // through SettingsPanel::Imported.
    std::function<void(const std::string& name, const std::vector<uint8_t>& bytes)> offerFile;
    // A front end that can show a run's recording played for the player to watch (a window):
    // `title` says whose it is. Why it could not, if it could not; none: no run can be watched.
    std::function<std::optional<std::string>(const std::string& recording, const std::string& title)> watchRun;
    std::function<void()> pickFile;

    // A write of the player's progress failed (a full or read-only disk, a file-size limit): the
    // line goes to the debug log at once, and the first failure of the run becomes a notice
    // ("Progress cannot be saved in DIR: REASON. Play goes on."). Play goes on either way.
    void WriteFailed(const std::string& line);
    // A message for the player: logged as "Notice: TEXT" and shown on the screen, in order, by
    // whatever shows notices (headless, the log and the dump's "notice" carry it).
    void Notify(const std::string& text);
    // A file of the player's that is there but cannot be read (no permission): it is left as it
    // is, and the player is told once what the game does instead ("cannot read DIR/history.txt:
    // Permission denied. It is left as it is; this run's games are not added.").
    void OutOfReach(const std::string& readError, const std::string& instead);
    // A file out of reach that says what may be written (the preferences say which run is on
    // offer, the directory's lock whether another game plays): what this run does not write in
    // its stead (`instead`) is its one notice.
    void SavesHeld(const std::string& readError, const std::string& instead);
    // The games service this run reports to, whose failed writes are told as the preferences'
    // are ("Games service write failed: REASON"); what reading its file found is logged, or told
    // when the file is out of reach.
    void ReportTo(LocalGamesService& service);
    // The local games service, whatever `games` is (a client on a server wraps it).
    LocalGamesService* localGames() const { return localGames_; }
    std::deque<std::string> notices;  // given and not yet taken to be shown
    // Whatever shows notices, told as one is given, so it shows in the frame it was given in
    // (a game that starts with one shows it from its first picture); none: it looks each frame.
    std::function<void()> noticeGiven;
    bool unsavedNoticeGiven = false;  // this run has said its progress cannot be saved

private:
    LocalGamesService* localGames_ = nullptr;  // told to stop telling us when we go
};

}  // namespace zarvik

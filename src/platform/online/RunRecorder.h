#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunCues.h"
#include "platform/headless/InputRecorder.h"
#include "platform/online/RunChain.h"

namespace zarvik {

class FrameDriver;
class GamesServiceClient;
class Services;

// Records every run as it is played, for the games service to replay: the replay format, from a
// scene load (the launch's, or one made for the run: a new game in a scene that has already held
// a run, or a ranked daily, whose recording must start on the board's seed, starts in a scene of
// its own, its start button pressed there by a tap), into the outbox's recordings/ in the data
// directory, line by line as it is played. A run played over several launches is a chain
// (RunChain): each later link starts from the saved game the one before it left, and that link
// is cut at the frame of that save. At the run's end (a game over, or the escape) its recordings
// go gzipped to the outbox, for the all-time board and, for the day's ranked run, the day's.
// A continued game that is not the one this run's last link saved (imported, edited, older than
// the service) plays unranked, and the player is told so; so does the tutorial's run.
class RunRecorder : public RunCues {
public:
    struct Config {
        std::filesystem::path dataDir;
        bool syncToDisk = true;
        // The saved game's files a continue reads, which a launch's recording carries.
        std::vector<std::string> dataFiles;
    };
    static constexpr const char* kNotRanked = "THIS RUN CONTINUES A SAVED GAME FROM ELSEWHERE: IT IS NOT RANKED";
    static constexpr const char* kTutorial = "THE TUTORIAL'S RUN IS NOT RANKED";

    RunRecorder(GamesServiceClient& client, Services& services, Config config);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The main scene is about to load with the game's stream seeded by `seed`: what follows is
    // recorded from here (the preferences, and at a launch the saved game, as the scene will
    // read them).
    void SceneLoading(uint64_t seed, bool launch);
    // Records the driver's frames and loads a run's own scene between two of them.
    void Attach(FrameDriver& driver);
    // The seed a launch must play on, before its scene loads, to continue the ranked daily run
    // on offer: every link of a day's run is on the day's seed. None for any other launch.
    std::optional<uint64_t> ContinuedSeed() const;

    bool StartAfresh(const FreshStart& start) override;
    void RunBegan(bool continued, bool tutorial) override;
    void GameSaving(const std::vector<uint8_t>& bytes) override;
    void RunEnded(int32_t score, int32_t level) override;
    const RunReport* lastRun() const override { return last_ ? &*last_ : nullptr; }

    const RunChain& chain() const { return chain_; }
    // The recording being written, if any (a file name under recordings/).
    const std::string& recording() const { return recordingName_; }

    // A link cut short (a kill, a window closed mid-run) ends where its replay leaves `end`
    // frames: its touches after that go, and its end line says so. Why it could not, if not.
    static std::optional<std::string> CutAt(const std::filesystem::path& link, uint64_t end, bool syncToDisk);
    // The frames a finished link plays: its end line's count.
    static std::optional<uint64_t> FramesOf(const std::filesystem::path& link);

private:
    void Open(const ReplayStart& start);
    // Before a launch's scene loads: a run on offer whose last save was cut short between its
    // backup and its file (a kill) gets the backup its recording's replay leaves.
    void MendBackup();
    // Which of the chain's saves the saved game on disk is, if any.
    std::optional<size_t> SaveOnDisk() const;
    void Close(bool keepFile);
    void LoadOwnScene();
    void Keep(const std::optional<std::string>& error);
    std::filesystem::path PathOf(const std::string& name) const;

    GamesServiceClient& client_;
    Services& services_;
    Config config_;
    RunChain chain_;
    FrameDriver* driver_ = nullptr;
    std::unique_ptr<InputRecorder> recorder_;
    std::string recordingName_;
    std::optional<ReplayStart> start_;  // of the recording being written
    uint64_t sceneSeed_ = 0;
    uint64_t freshStarts_ = 0;
    bool runBegun_ = false;             // a run has begun in this recording
    bool runUnder_ = false;             // the run begun is still under way
    FreshStart context_;                // how this recording's scene was asked for (a daily's board)
    std::optional<FreshStart> wanted_;  // a run's own scene, to be loaded after this frame
    std::optional<RunReport> last_;
};

}  // namespace zarvik

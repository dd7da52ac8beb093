/*
 * Records the input of each scene into a replay file, and ties the files of one run together so
 * that a run continued over several launches can be sent whole. SceneLoading opens a recording,
 * the hook set in Attach feeds it frames, RunBegan makes it a link of the chain, GameSaving notes
 * each save against its frame count, and RunEnded packs the links and submits them. StartAfresh
 * may ask for a new scene first, which LoadOwnScene loads later from the driver's `between` hook.
 * Throughout, a recording belongs to the run only while recordingName_ is the chain's last link;
 * where that fails, the run goes unranked.
 */
#include "platform/online/RunRecorder.h"

#include <charconv>
#include <set>

#include "platform/AtomicFile.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextWords.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "platform/online/DeviceKey.h"
#include "platform/online/GamesServiceClient.h"
#include "platform/online/Gzip.h"
#include "platform/online/ServiceApi.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {

// The limit for reading recordings, and also for the saved game and its backup.
constexpr size_t kMaxLinkBytes = 64u << 20;
constexpr const char* kCannotRecord = "THIS RUN COULD NOT BE RECORDED: IT IS NOT RANKED";

std::optional<std::string> ReadText(const fs::path& file, std::string* why = nullptr) {
    auto bytes = AtomicFile::ReadAll(file, why, kMaxLinkBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// A fresh start's seed: the next of a sequence the launch's seed fixes (SplitMix64), so a run
// of the program on a seed plays the same games however often it starts one afresh.
uint64_t Mix(uint64_t z) {
    // Unsigned arithmetic wraps here by design. Each step can be undone, so two different inputs
    // never give the same seed.
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// chain_ is built from config_, as the parameter has been moved from by then; config_ must
// therefore be declared before chain_.
RunRecorder::RunRecorder(GamesServiceClient& client, Services& services, Config config)
    : client_(client), services_(services), config_(std::move(config)), chain_(config_.dataDir, config_.syncToDisk) {
    for (const std::string& w : chain_.warnings) services_.log.Log(w);
    chain_.warnings.clear();
    if (chain_.readError())
        services_.OutOfReach(*chain_.readError(), "It is left as it is; a run continued from it plays unranked");
}

RunRecorder::~RunRecorder() {
    // A link of a run under way stays for the next launch to continue; any other recording goes.
    const bool link = chain_.state() && chain_.state()->links.back() == recordingName_;
    Close(link);
}

fs::path RunRecorder::PathOf(const std::string& name) const {
    return client_.RecordingPath(name);
}

// A failure is reported and play goes on; without an error this does nothing.
void RunRecorder::Keep(const std::optional<std::string>& error) {
    if (error) services_.WriteFailed("Run recording failed: " + *error);
}

// When the recorder reports an error, recorder, name and start are dropped together, so a null
// recorder_ goes with an empty recordingName_. RunBegan and RunEnded then call the run unranked
// instead of failing.
void RunRecorder::Open(const ReplayStart& start) {
    recordingName_ = DeviceKey::RandomHex(8) + ".replay";
    recorder_ = std::make_unique<InputRecorder>(PathOf(recordingName_), start);
    start_ = start;
    if (!recorder_->error().empty()) {
        Keep(recorder_->error());
        recorder_.reset();
        recordingName_.clear();
        start_.reset();
    }
}

// The recorder is finished and released before its file is removed. Without a recorder no file is
// touched, so a second call is harmless.
void RunRecorder::Close(bool keepFile) {
    if (recorder_) {
        recorder_->Finish();
        recorder_.reset();
        if (!keepFile) {
            std::error_code ec;
            fs::remove(PathOf(recordingName_), ec);
        }
    }
    recordingName_.clear();
    start_.reset();
}

void RunRecorder::SceneLoading(uint64_t seed, bool launch) {
    // Must come before Open: Capture takes the data files as the recording's start, and the backup
    // has to be mended by then.
    if (launch) MendBackup();
    // A recording that holds no run is of no use; a run's link stays where the chain names it.
    const bool link = chain_.state() && !recordingName_.empty() && chain_.state()->links.back() == recordingName_;
    Close(link);
    sceneSeed_ = seed;
    runBegun_ = false;
    runUnder_ = false;
    if (config_.dataDir.empty()) return;  // nowhere to keep a recording: runs play unranked
    // A run of its own never continues a saved game; the launch's scene may.
    const std::vector<std::string> none;
    Open(ReplayStart::Capture(seed, services_.prefs.values(), config_.dataDir, launch ? config_.dataFiles : none));
    if (launch && !chain_.readError()) {  // a chain out of reach may name any recording
        // The new recording is in no chain until RunBegan, so it is listed by hand or the sweep
        // would take it.
        std::set<std::string> kept{recordingName_};
        if (const auto& s = chain_.state()) kept.insert(s->links.begin(), s->links.end());
        client_.SweepRecordings(kept);
    }
}

// Both hooks hold `this`, so the driver must not call them once the recorder is gone. StartAfresh
// refuses to queue anything until this has run.
void RunRecorder::Attach(FrameDriver& driver) {
    driver_ = &driver;
    driver.runRecorder = [this](const Input& input) {
        if (recorder_) recorder_->Frame(input);
    };
    driver.between = [this] {
        if (wanted_) LoadOwnScene();
    };
}

// Finds which noted save the saved game file holds, by comparing bytes. A save is noted before it
// is written, so after a kill the file may hold the one before the newest; the search runs from
// newest to oldest. None means the file is not from this chain.
std::optional<size_t> RunRecorder::SaveOnDisk() const {
    const auto& st = chain_.state();
    if (!st || config_.dataDir.empty() || config_.dataFiles.empty()) return std::nullopt;
    auto bytes = AtomicFile::ReadAll(config_.dataDir / config_.dataFiles.front(), nullptr, kMaxLinkBytes);
    if (!bytes) return std::nullopt;
    for (size_t i = st->saves.size(); i-- > 0;)
        if (st->saves[i].bytes == *bytes) return i;
    return std::nullopt;
}

// A seed is given only for a ranked daily whose saved game is still on disk; other runs get none.
std::optional<uint64_t> RunRecorder::ContinuedSeed() const {
    const auto& st = chain_.state();
    if (!st || !st->ranked || st->dailyBoard.empty() || !SaveOnDisk()) return std::nullopt;
    return st->seed;
}

// Makes the backup file what a replay up to the save on disk would leave. If the file matches
// saves[2], the backup must be saves[1]; if it matches saves[0], the backup must be `before`, and
// when that is empty there must be no backup at all.
void RunRecorder::MendBackup() {
    const auto& st = chain_.state();
    const auto at = SaveOnDisk();
    if (!st || !st->ranked || !at || config_.dataFiles.size() < 2) return;
    // The replay leaves as the backup the save before this one (none after the run's first).
    const fs::path backup = config_.dataDir / config_.dataFiles[1];
    auto now = AtomicFile::ReadAll(backup, nullptr, kMaxLinkBytes);
    const std::vector<uint8_t>& want = *at == 0 ? st->before : st->saves[*at - 1].bytes;
    if (want.empty()) {
        if (!now) return;
        std::error_code ec;
        fs::remove(backup, ec);
    } else {
        if (now && *now == want) return;
        std::string_view text(reinterpret_cast<const char*>(want.data()), want.size());
        Keep(AtomicFile::Write(backup, text, config_.syncToDisk));
    }
    services_.log.Log("Run chain: the backup of the run on offer is its save before the last, as its replay leaves it");
}

bool RunRecorder::StartAfresh(const FreshStart& start) {
    if (config_.dataDir.empty() || !driver_) return false;  // nothing to record into: as ever
    // The open recording will do if no run has used it, it started from no saved files, and the
    // seed asked for, if any, is the scene's. A scene that started from a saved game does not fit,
    // and neither does a second run in the same scene.
    const bool fit =
        recorder_ && !runBegun_ && start_ && start_->files.empty() && (!start.seed || *start.seed == sceneSeed_);
    if (fit) {
        // RunBegan takes the daily board and run id from here.
        if (!start.dailyBoard.empty()) context_ = start;
        return false;
    }
    // Only queued: the caller may be in the middle of a frame of the scene that is to be replaced.
    wanted_ = start;
    return true;
}

void RunRecorder::LoadOwnScene() {
    FreshStart f = std::move(*wanted_);
    // Cleared at once, so that the hook does not load the scene again and a new request made
    // further on is not lost.
    wanted_.reset();
    World& world = driver_->world();
    ++freshStarts_;
    // A seed asked for wins. Otherwise the count of starts is mixed in, so coming back to the same
    // scene seed, as by playing one daily twice, does not lead to the same next game.
    const uint64_t seed = f.seed.value_or(Mix(sceneSeed_ ^ freshStarts_));
    services_.Reseed(seed);
    world.ResetClock();
    // Touches left from an earlier start would otherwise press into the new scene.
    driver_->ownTouches.clear();
    SceneLoading(seed, false);
    world.LoadSceneNow("MainScene");
    services_.log.Log("Run afresh on seed " + std::to_string(seed));
    if (f.then) f.then();
    // Run once and dropped, so context_ below does not hold on to the callback.
    f.then = nullptr;
    // Pressed a frame after the scene's first, once its buttons have their listeners.
    if (GameObject* o = world.FindByName(f.button))
        if (Button* b = o->GetComponent<Button>()) {
            const Vec2 at{b->rect.cx(), b->rect.cy()};
            Input down, up;
            down.touchCount = up.touchCount = 1;
            down.touches[0] = Touch{TouchPhase::Began, at};
            up.touches[0] = Touch{TouchPhase::Ended, at};
            // Three frames: nothing, a touch beginning at the button's centre, the same touch
            // ending there. If no such button is found, nothing is pressed.
            driver_->ownTouches = {Input{}, down, up};
        }
    context_ = std::move(f);
}

// Decides what the current recording is to the chain. A continued run adds it to the earlier links
// if the saved game it starts from is one the chain noted; a continued run without that match gets
// an unranked chain of its own; a new run replaces the old chain and deletes its recordings.
void RunRecorder::RunBegan(bool continued, bool tutorial) {
    runBegun_ = true;
    runUnder_ = true;
    if (!recorder_) {
        last_ = RunReport{false, kCannotRecord, {}, false};
        return;
    }
    RunChain::State next;
    next.links = {recordingName_};
    if (continued) {
        const auto& was = chain_.state();
        // The bytes this recording starts from, as its replay will write them.
        const ReplayStart::DataFile* save = nullptr;
        for (const auto& f : start_->files)
            if (!config_.dataFiles.empty() && f.name == config_.dataFiles.front()) save = &f;
        const RunChain::Save* from = nullptr;
        if (was && save)
            for (const RunChain::Save& s : was->saves)
                if (s.bytes == save->bytes) from = &s;
        std::optional<std::string> cut;
        // Frames played after the save are lost to a player who continues from it, so the replay
        // must lose them too. With a save at end 500 and a kill at frame 620, the link is cut back
        // to 500 frames. A kill before the chain is written below does no harm, for the same cut
        // can be made again.
        if (was && was->ranked && from) cut = CutAt(PathOf(was->links.back()), from->end, config_.syncToDisk);
        if (was && was->ranked && from && !cut) {
            next = *was;
            next.links.push_back(recordingName_);
            // `end` counts frames within the last link, so the older saves mean nothing against
            // the new one.
            next.saves.clear();
            next.before = save->bytes;  // the file its first save replaces
        } else {
            next.ranked = false;
            // A run already unranked keeps its first reason, so a tutorial continued later still
            // says it was a tutorial.
            next.unranked = was && !was->ranked ? was->unranked : kNotRanked;
            if (cut) services_.log.Log("Run chain: the last link could not be cut (" + *cut + ")");
            if (next.unranked == kNotRanked) services_.Notify(kNotRanked);
        }
    } else {
        // A run given up (a new game over the saved one): its links are of no use now.
        if (const auto& was = chain_.state())
            for (const std::string& l : was->links) {
                std::error_code ec;
                if (l != recordingName_) fs::remove(PathOf(l), ec);
            }
        next.dailyBoard = context_.dailyBoard;
        next.dailyRun = context_.dailyRun;
        next.seed = sceneSeed_;
        if (tutorial) {
            next.ranked = false;
            next.unranked = kTutorial;
        }
    }
    // Stored as the run begins, so a kill from here on leaves a chain that names this recording.
    Keep(chain_.Set(next));
}

void RunRecorder::GameSaving(const std::vector<uint8_t>& bytes) {
    const auto& st = chain_.state();
    if (!recorder_ || !runUnder_ || !st || st->links.back() != recordingName_) return;
    // The same bytes again are not written again (the save manager keeps the file as it is), so
    // they replace no backup: the save noted first stands for both.
    if (!st->saves.empty() && st->saves.back().bytes == bytes) return;
    RunChain::State next = *st;
    // frames() is the number of frames recorded so far, and becomes the save's `end`.
    next.saves.push_back({recorder_->frames(), bytes.size(), RunChain::HashOf(bytes), bytes});
    // With A, B and C kept, a new save D pushes out A: `before` becomes A and the list B, C, D.
    // MendBackup can then still tell what the backup was when B is on disk.
    while (next.saves.size() > RunChain::kSavesKept) {
        next.before = next.saves.front().bytes;
        next.saves.erase(next.saves.begin());
    }
    Keep(chain_.Set(next));
}

void RunRecorder::RunEnded(int32_t score, int32_t level) {
    if (!runUnder_) return;
    // Cleared first, so a second call for the same run does nothing.
    runUnder_ = false;
    RunReport report;
    // A copy, not a reference: `forget` empties the chain and then still walks these links.
    const auto st = chain_.state();
    if (!recorder_ || !st || st->links.back() != recordingName_) {
        report.unranked = kCannotRecord;
        last_ = report;
        return;
    }
    recorder_->Finish();
    // Read before Close, which lets go of the recorder.
    const uint64_t lastFrames = recorder_->frames();
    const std::string lastLink = recordingName_;
    Close(true);
    // The chain goes before the files. A kill in between leaves recordings that no chain names,
    // which a later sweep can clear, and not a chain whose links are gone.
    auto forget = [&] {
        Keep(chain_.Set(std::nullopt));
        for (const std::string& l : st->links) {
            std::error_code ec;
            fs::remove(PathOf(l), ec);
        }
    };
    if (!st->ranked) {
        report.unranked = st->unranked;
        last_ = report;
        forget();
        return;
    }
    // Gzipped once, here: a resend later costs nothing but the sending.
    int64_t frames = 0;
    std::vector<std::string> packed;
    for (const std::string& link : st->links) {
        std::string why;
        auto text = ReadText(PathOf(link), &why);
        // The last link's count comes from the recorder; an earlier link's comes from the end line
        // CutAt wrote. Links of 500 and 300 frames make a claim of 800.
        auto n = link == lastLink ? std::optional<uint64_t>(lastFrames) : FramesOf(PathOf(link));
        std::optional<std::string> err;
        if (!text || !n) err = "cannot read " + PathOf(link).string() + (why.empty() ? "" : ": " + why);
        if (!err) err = AtomicFile::Write(PathOf(link + ".gz"), Gzip::Compress(*text), config_.syncToDisk);
        if (err) {
            Keep(err);
            report.unranked = "THIS RUN COULD NOT BE KEPT FOR SENDING: IT IS NOT RANKED";
            // A run is sent whole or not at all, so the links packed so far go too.
            for (const std::string& p : packed) {
                std::error_code ec;
                fs::remove(PathOf(p), ec);
            }
            last_ = report;
            forget();
            return;
        }
        frames += static_cast<int64_t>(*n);
        packed.push_back(link + ".gz");
    }
    GamesServiceClient::RunClaim claim;
    claim.boards.emplace_back(ServiceApi::kBestBoard, "");
    if (!st->dailyBoard.empty()) claim.boards.emplace_back(st->dailyBoard, st->dailyRun);
    claim.recordings = packed;
    claim.score = score;
    claim.level = level;
    claim.frames = frames;
    auto sent = client_.SubmitRun(claim);
    // One request kept is enough for the run to count as ranked.
    report.ranked = !sent.requests.empty();
    report.requests = sent.requests;
    report.daily = !st->dailyBoard.empty();
    if (!report.ranked) report.unranked = "THE OUTBOX COULD NOT KEEP THIS RUN: IT IS NOT RANKED";
    last_ = report;
    // Removes the plain recordings only; the claim names the ".gz" copies.
    forget();
}

// Rewrites a recording so that it ends after `end` frames. Lines that begin with a frame number of
// `end` or more are dropped: for 500, frame 499 stays and frame 500 goes. Cutting again at the
// same `end` gives the same file.
std::optional<std::string> RunRecorder::CutAt(const fs::path& link, uint64_t end, bool syncToDisk) {
    std::string why;
    auto text = ReadText(link, &why);
    if (!text) return "cannot read " + link.string() + ": " + why;
    std::string out;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t nl = text->find('\n', pos);
        std::string_view line =
            std::string_view(*text).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text->size() : nl + 1;
        auto w = SplitWords(line);
        // The old end line goes, as a new one is written below; a link cut short by a kill may
        // have none.
        if (w.empty() || w[0] == "end") continue;
        uint64_t frame = 0;
        auto [ptr, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame);
        // Only a first word that is a number in full counts as a frame; a line starting with any
        // other word is kept.
        if (ec == std::errc() && ptr == w[0].data() + w[0].size() && frame >= end) continue;
        out.append(line);
        out += '\n';
    }
    out += "end " + std::to_string(end) + "\n";
    return AtomicFile::Write(link, out, syncToDisk);
}

std::optional<uint64_t> RunRecorder::FramesOf(const fs::path& link) {
    auto text = ReadText(link);
    if (!text) return std::nullopt;
    // The last end line counts, and it must follow a line break; the 5 skips "\nend ". "end 500"
    // gives 500, and a recording without such a line gives none, which makes RunEnded refuse the
    // run.
    size_t at = text->rfind("\nend ");
    if (at == std::string::npos) return std::nullopt;
    std::string_view rest = std::string_view(*text).substr(at + 5);
    uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (ec != std::errc()) return std::nullopt;
    return n;
}

}  // namespace zarvik

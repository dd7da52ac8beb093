// Replays: the recorded text reads back to the same inputs, a recorded run plays back to the
// same final dump, and the stored games (level 1, and a deep level-9 game) still end where they did.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "core/RulesVersion.h"
#include "platform/headless/InputRecorder.h"
#include "platform/headless/InputReplayer.h"

namespace fs = std::filesystem;
using namespace zarvik;

namespace {

// A file that cannot be opened gives an empty string, not an error; a missing dump therefore shows
// up as a JSON parse exception in the caller.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    // Stays -1 when the program did not exit by itself, for example when a signal ended it, so it
    // can match none of the exit codes the tests expect.
    int status = -1;
    std::string out;  // standard output only
    std::string err;
};

// Runs the built program as a child process, once or several times per test, inside a scratch
// directory that belongs to that test alone.
class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the directories of different tests apart. Clearing it first
        // matters as well as the clearing in TearDown: a run that crashed leaves its files behind,
        // and an old prefs.txt or save would change the next game's start.
        dir = fs::temp_directory_path() /
              ("zarvik-replay-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments go through the shell unquoted, so a path in them must hold no spaces or shell
    // characters. The pipe carries standard output only; the error text goes to a file that each
    // run overwrites, which is why it is copied into the result before returning. Reading to the
    // end of the pipe before pclose keeps a child with a long dump from blocking on a full pipe.
    RunResult Zarvik(const std::string& args) {
        fs::path errFile = dir / "stderr.txt";
        std::string cmd = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik " + args + " 2>" + errFile.string();
        FILE* p = popen(cmd.c_str(), "r");
        RunResult r;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
        // pclose answers a wait status, not an exit code: an exit with 2 has to be unpacked by
        // WEXITSTATUS before it compares equal to 2.
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = ReadText(errFile);
        return r;
    }
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // Binary mode keeps the line ends as given, and the unnamed stream closes with this
        // statement, so a child started next reads the whole file.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Records a run (its own data directory, its dump), replays it, and answers both dumps.
    std::pair<nlohmann::json, nlohmann::json> RecordAndReplay(const std::string& runArgs, const fs::path& data) {
        // The names are fixed within the test's directory, so a second call overwrites the first
        // call's replay and dump. A test that wants the first replay's text must read it before
        // calling again.
        std::string replay = (dir / "run.replay").string();
        RunResult rec = Zarvik(runArgs + " --headless --data-dir " + data.string() + " --record " + replay + " --dump " +
                         (dir / "recorded.json").string());
        EXPECT_EQ(rec.status, 0) << rec.err;
        // Only the replay's path is passed, neither the data directory nor the script, so whatever
        // the second run knows of the first came out of the recording. Its dump arrives on
        // standard output, where the first run's went to a file.
        RunResult play = Zarvik("--replay " + replay);
        EXPECT_EQ(play.status, 0) << play.err;
        return {nlohmann::json::parse(ReadText(dir / "recorded.json")), nlohmann::json::parse(play.out)};
    }
    fs::path dir;
};

// What differs between two dumps, key by key, for a readable failure.
std::string Differences(const nlohmann::json& want, const nlohmann::json& got) {
    std::string out;
    // The contains check has to come first: got is const, and operator[] on a const JSON object
    // may not be asked for a key it lacks. Only top-level keys are walked, so one changed object
    // prints the whole value of its key.
    for (auto& [key, value] : want.items())
        if (!got.contains(key) || got[key] != value)
            out += "  " + key + ": expected " + value.dump() + "\n     got " + (got.contains(key) ? got[key].dump() : "(none)") + "\n";
    // The second pass finds the keys that only got has; the first, which walks want, cannot see
    // them.
    for (auto& [key, value] : got.items())
        if (!want.contains(key)) out += "  " + key + ": not expected, got " + value.dump() + "\n";
    return out;
}

}  // namespace

TEST(ReplayText, TouchesReadBackExactlyAsRecorded) {
    ReplayStart start;
    // The largest 64-bit value: it would not survive a trip through a signed integer or a double.
    start.seed = 18446744073709551615ull;
    start.prefs = {{"Intro", 1}, {"TutorialDone", 1}, {"BestScore", -7}};
    // The second file has no bytes at all. It must still read back as a file that exists and is
    // empty, not vanish from the list.
    start.files = {{"SavedGameboard.zvk", {0x00, 0x01, 0xff, 0x7a}}, {"SavedGameboard.zvk.bak", {}}};
    start.saving = false;
    start.clock = -86400;  // a day before 1970 reads back as it was
    start.rules = "7.b-2";
    std::ostringstream text;
    {
        // The inner block ends the recorder's life before the text is read.
        InputRecorder rec(text, start);
        Input in;
        rec.Frame(in);  // frame 0: no touch, no line
        in.touchCount = 1;
        // 0.1 and 1/3 have no exact binary form and 959.99994 is the float just below 960, so a
        // text with too few digits would read back as a neighbouring value. The comparisons below
        // are exact, with no tolerance.
        in.touches[0] = {TouchPhase::Began, {0.1f, 959.99994f}};
        rec.Frame(in);
        in.touchCount = 2;
        in.touches[0] = {TouchPhase::Stationary, {1.0f / 3.0f, 2e-7f}};
        in.touches[1] = {TouchPhase::Cancelled, {539.5f, 0.0f}};
        rec.Frame(in);
        in.touchCount = 0;
        rec.Frame(in);
        in.touchCount = 1;
        // This y is the largest float below 1000000; the table of damaged replays has -1000000
        // refused.
        in.touches[0] = {TouchPhase::Ended, {-3.25f, 999999.94f}};  // near the farthest point a replay takes
        rec.Frame(in);
        rec.Frame(Input{});
    }
    auto parsed = InputReplayer::Parse(text.str());
    ASSERT_TRUE(parsed.replay) << parsed.error << "\n" << text.str();
    const ReplayRecord& r = *parsed.replay;
    EXPECT_EQ(r.start.seed, start.seed);
    EXPECT_EQ(r.start.prefs, start.prefs);
    EXPECT_FALSE(r.start.saving);
    EXPECT_EQ(r.start.clock, start.clock);
    EXPECT_EQ(r.start.rules, start.rules);
    ASSERT_EQ(r.start.files.size(), 2u);
    EXPECT_EQ(r.start.files[0].bytes, start.files[0].bytes);
    EXPECT_TRUE(r.start.files[1].bytes.empty());
    // The end is a count of frames, not the number of the last touch: the last touch is in frame
    // 4, and the idle frame 5 after it makes six.
    ASSERT_EQ(r.end, std::optional<uint64_t>(6));

    InputReplayer player(r);
    std::vector<Input> got;
    // The loop asks done() before each frame, so the number of inputs collected is the length the
    // player itself believes in. Frames 0, 3 and 5 held no touch, and they must come out with the
    // count of 1 set here put back to 0.
    while (!player.done()) {
        Input in;
        in.touchCount = 1;  // whatever the front end had must not leak into the frame
        player.Frame(in);
        got.push_back(in);
    }
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].touchCount, 0);
    ASSERT_EQ(got[1].touchCount, 1);
    EXPECT_EQ(got[1].touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(got[1].touches[0].position, (Vec2{0.1f, 959.99994f}));
    ASSERT_EQ(got[2].touchCount, 2);
    EXPECT_EQ(got[2].touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(got[2].touches[0].position, (Vec2{1.0f / 3.0f, 2e-7f}));
    EXPECT_EQ(got[2].touches[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(got[3].touchCount, 0);
    EXPECT_EQ(got[4].touches[0].position, (Vec2{-3.25f, 999999.94f}));
    EXPECT_EQ(got[5].touchCount, 0);
}

// Recordings from before the rules line still read: their rules are unknown (empty).
TEST(ReplayText, ARecordingWithoutARulesLineReadsWithItsRulesUnknown) {
    auto parsed = InputReplayer::Parse("zarvik-replay 1 seed 4\nprefs Intro=1\n3 began 1 2\nend 5\n");
    ASSERT_TRUE(parsed.replay) << parsed.error;
    EXPECT_TRUE(parsed.replay->start.rules.empty());
}

// Without an end line the length comes from the last touch: frames are counted from 0, so a touch
// in frame 9 makes 10 frames. A recording whose run was broken off thus still plays.
TEST(ReplayText, ARecordingCutShortPlaysUpToItsLastTouch) {
    auto parsed = InputReplayer::Parse("zarvik-replay 1 seed 4\nprefs\n3 began 1 2\n9 ended 1 2\n");
    ASSERT_TRUE(parsed.replay) << parsed.error;
    EXPECT_FALSE(parsed.replay->end);
    EXPECT_EQ(parsed.replay->Length(), 10u);
}

TEST(ReplayText, ADamagedReplayNamesItsFirstBadLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Two rules behind the cases: frame numbers must strictly rise, so a second line for frame 5
    // is refused, and the prefs, nosave, clock and rules lines must come before the first touch.
    // "end 5" after a touch in frame 5 fails because five frames are 0 to 4; that touch needs at
    // least "end 6".
    const Case cases[] = {
        {"", "line 1: not a replay"},
        {"a saved game, not a replay\n", "line 1: not a replay"},
        {"zarvik-replay 2 seed 1\n", "line 1: replay format 2 is not known"},
        {"zarvik-replay 1 seed -1\n", "line 1:"},
        {"zarvik-replay 1 seed 1\nprefs Intro=x\n", "line 2: bad preference"},
        {"zarvik-replay 1 seed 1\nprefs Intro=1 Intro=1\n", "line 2: preference Intro given twice"},
        {"zarvik-replay 1 seed 1\nfile ../../prefs.txt 00\n", "line 2: bad file name"},
        {"zarvik-replay 1 seed 1\nfile /etc/passwd 00\n", "line 2: bad file name"},
        {"zarvik-replay 1 seed 1\nfile SavedGameboard.zvk 0g\n", "line 2: the bytes of SavedGameboard.zvk"},
        {"zarvik-replay 1 seed 1\n5 began 1 1\n5 ended 1 1\n", "line 3: frame 5 does not come after frame 5"},
        {"zarvik-replay 1 seed 1\n5 pressed 1 1\n", "line 2: unknown touch phase 'pressed'"},
        {"zarvik-replay 1 seed 1\n5 began nan 1\n", "line 2: a touch's screen point"},
        {"zarvik-replay 1 seed 1\n5 began 1 87777777777777777777777704\n", "line 2: a touch's screen point"},
        {"zarvik-replay 1 seed 1\n5 began -1000000 1\n", "line 2: a touch's screen point"},
        {"zarvik-replay 1 seed 1\n5 began 1\n", "line 2: a frame line is"},
        {"zarvik-replay 1 seed 1\n5 began 1 1 moved 2 2 moved 3 3\n", "line 2: a frame line is"},
        {"zarvik-replay 1 seed 1\n5 began 1 1\nend 5\n", "line 3: the end (5 frames) comes before the last touch"},
        {"zarvik-replay 1 seed 1\nend 5\n6 began 1 1\n", "line 3: nothing may follow the end line"},
        {"zarvik-replay 1 seed 1\n5 began 1 1\nprefs Intro=1\n", "line 3: the prefs line must come before"},
        {"zarvik-replay 1 seed 1\nwait 5\n", "line 2: unknown line 'wait'"},
        {"zarvik-replay 1 seed 1\nnosave\nnosave\n", "line 3: a second nosave line"},
        {"zarvik-replay 1 seed 1\nclock soon\n", "line 2: a clock line is"},
        {"zarvik-replay 1 seed 1\nclock 5\nclock 6\n", "line 3: a second clock line"},
        {"zarvik-replay 1 seed 1\nclock 253402473600\n",
         "line 2: the clock 253402473600 is outside the years 1 to 9999"},
        {"zarvik-replay 1 seed 1\nclock -62135769600\n", "line 2: the clock -62135769600 is outside the years"},
        {"zarvik-replay 1 seed 1\nclock 9223372036854775807\n", "line 2: the clock 9223372036854775807 is outside"},
        {"zarvik-replay 1 seed 1\n5 began 1 1\nnosave\n", "line 3: the nosave line must come before"},
        {"zarvik-replay 1 seed 1\nrules\n", "line 2: a rules line is"},
        {"zarvik-replay 1 seed 1\nrules 1 2\n", "line 2: a rules line is"},
        {"zarvik-replay 1 seed 1\nrules ../1\n", "line 2: a rules line is"},
        {"zarvik-replay 1 seed 1\nrules 1\nrules 1\n", "line 3: a second rules line"},
        {"zarvik-replay 1 seed 1\n5 began 1 1\nrules 1\n", "line 3: the rules line must come before"},
    };
    for (const Case& c : cases) {
        auto parsed = InputReplayer::Parse(c.text);
        EXPECT_FALSE(parsed.replay) << c.text;
        // The message goes into the failure text along with the input, since the loop has no other
        // sign of which case it was on.
        EXPECT_NE(parsed.error.find(c.where), std::string::npos) << c.text << " -> " << parsed.error;
    }
}

// Plays a fixed recording and compares its dump with one stored beside it, so a change in the
// rules, the random draws or the dump itself shows here. The comparison sits inside EXPECT_TRUE so
// that a failure prints only the keys that differ, where EXPECT_EQ would print both dumps whole.
TEST_F(ReplayRun, TheStoredLevelOneGameEndsAsExpected) {
    const fs::path data = fs::path(ZARVIK_TEST_DATA) / "replays";
    RunResult play = Zarvik("--replay " + (data / "level1.replay").string() + " --check-invariants");
    ASSERT_EQ(play.status, 0) << play.err;
    auto want = nlohmann::json::parse(ReadText(data / "level1.expected.json"));
    auto got = nlohmann::json::parse(play.out);
    // Checked apart from the full comparison: a refreshed expected file would agree with whatever
    // the game now does, and this still demands that the recording gets past level 1.
    EXPECT_EQ(got["level"], 2) << "the recorded game should have reached level 2";
    EXPECT_TRUE(want == got) << "the replay of level 1 ends elsewhere than it did:\n"
                             << Differences(want, got)
                             << "If the game was meant to change, refresh it: bash scripts/refresh-replays.sh";
}

// The bot continuing a saved level-9 game with every kind of enemy on it (bombers, mine and trap
// layers, doctors...) to its end: the turns of the deep levels, their hazards and the game over.
TEST_F(ReplayRun, TheStoredDeepGameEndsAsExpected) {
    const fs::path data = fs::path(ZARVIK_TEST_DATA) / "replays";
    RunResult play = Zarvik("--replay " + (data / "deep.replay").string() + " --check-invariants");
    ASSERT_EQ(play.status, 0) << play.err;
    auto want = nlohmann::json::parse(ReadText(data / "deep.expected.json"));
    auto got = nlohmann::json::parse(play.out);
    // Like the level check above, this holds even after the expected file is refreshed: a save
    // that failed to load would start a new game at a low level.
    EXPECT_GE(got["level"], 9) << "the recorded game continues a level-9 save";
    EXPECT_TRUE(want == got) << "the replay of the deep game ends elsewhere than it did:\n"
                             << Differences(want, got)
                             << "If the game was meant to change, refresh it: bash scripts/refresh-replays.sh";
}

// A recording of other rules still plays, with a warning that it may part from its game.
TEST_F(ReplayRun, ARecordingOfOtherRulesPlaysWithAWarning) {
    const fs::path data = fs::path(ZARVIK_TEST_DATA) / "replays";
    std::string text = ReadText(data / "level1.replay");
    // The new line goes straight after the first, ahead of every touch, as the format asks. The
    // stored replay must have no rules line of its own, because a second one is refused and the
    // run would exit with 2.
    text.insert(text.find('\n') + 1, "rules 0-old\n");
    RunResult play = Zarvik("--replay " + Write("old.replay", text));
    ASSERT_EQ(play.status, 0) << play.err;
    EXPECT_NE(
        play.err.find("recorded under rules version 0-old, and this game plays version " + std::string(kRulesVersion)),
        std::string::npos)
        << play.err;
    // The warning goes to the error stream only; the game played and the dump on standard output
    // must be the same as without the added line.
    EXPECT_TRUE(nlohmann::json::parse(play.out) == nlohmann::json::parse(ReadText(data / "level1.expected.json")));
}

TEST_F(ReplayRun, ARecordedBotGamePlaysBackToTheSameDump) {
    auto [recorded, replayed] = RecordAndReplay("--bot --games 1 --seed 21", dir / "data");
    // The frame count is compared first because it gives the shortest hint: runs of different
    // length have parted, whatever else differs.
    EXPECT_EQ(recorded["frame"], replayed["frame"]);
    EXPECT_TRUE(recorded == replayed) << Differences(recorded, replayed);
    // The bot plays as a returning player, and the replay carries that start along.
    std::string text = ReadText(dir / "run.replay");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the header line, seed included.
    EXPECT_EQ(text.rfind("zarvik-replay 1 seed 21\n", 0), 0u) << text.substr(0, 100);
    // ... and names the rules it played, the ones this build plays.
    auto parsed = InputReplayer::Parse(text);
    ASSERT_TRUE(parsed.replay) << parsed.error;
    EXPECT_EQ(parsed.replay->start.rules, kRulesVersion);
    EXPECT_NE(text.find("Intro=1"), std::string::npos);
    EXPECT_NE(text.find("TutorialDone=1"), std::string::npos);
}

TEST_F(ReplayRun, AContinuedSavedGamePlaysBackWithoutTheSavedFile) {
    // A returning player's data directory: the saved game a continue picks up.
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.txt") << "Intro=1\nSavedGame=1\nTutorialDone=1\n";
    fs::copy_file(fs::path(ZARVIK_TEST_DATA) / "saves" / "midgame-slots-1-3-null.zvk", data / "SavedGameboard.zvk");
    // One move and one card pick on the loaded board, with waits between them, so the comparison
    // covers turns played from the save and not just its loading.
    std::string script = Write("play.txt", "start\nuntil-player-turn\nswipe 4 4 4 3\nuntil-player-turn\ntap-slot 0\nwait 60\n");
    auto [recorded, replayed] = RecordAndReplay("--seed 8 --script " + script, data);
    EXPECT_TRUE(recorded == replayed) << Differences(recorded, replayed);
    // The bytes of the save travel inside the recording. The replay is given no data directory, so
    // this line is the only place it can get the saved board from.
    EXPECT_NE(ReadText(dir / "run.replay").find("\nfile SavedGameboard.zvk "), std::string::npos);
    // Continuing the save is what makes the two agree: a new game would be on level 1.
    EXPECT_EQ(recorded["gameStart"], true);
    EXPECT_NE(recorded["level"], 1);
}

// A run recorded over a damaged save whose reader's error quotes bytes that are no UTF-8 (the
// log carries it into the dump) records, replays and dumps as JSON, the two dumps the same.
TEST_F(ReplayRun, ARunOverASaveQuotingForeignBytesReplaysToTheSameDump) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.txt") << "Intro=1\nSavedGame=1\nTutorialDone=1\n";
    std::string bytes = ReadText((fs::path(ZARVIK_TEST_DATA) / "saves" / "midgame-slots-1-3-null.zvk").string());
    // Offset 4 is the M of "SaveManager", which becomes "Save", the byte 0xFF, "anager". That byte
    // occurs in no valid UTF-8 text, and since one byte replaces another, everything after it
    // keeps its position.
    bytes[bytes.find("SaveManager+SavedGameboard") + 4] = '\xFF';
    std::ofstream(data / "SavedGameboard.zvk", std::ios::binary) << bytes;
    std::string script = Write("play.txt", "start\nwait 90\n");
    auto [recorded, replayed] = RecordAndReplay("--seed 8 --script " + script, data);
    EXPECT_TRUE(recorded == replayed) << Differences(recorded, replayed);
    EXPECT_EQ(recorded.value("notice", ""), "Your saved run could not be read: a new game starts");
    // The three bytes are U+FFFD, the replacement character, in UTF-8. The literal is split before
    // "anager" because a hex escape takes every hex digit that follows: \xBD and the a would be
    // read as one number.
    const std::string marked = std::string("Save") + "\xEF\xBF\xBD" + "anager";  // the byte 0xFF's mark
    // dump() leaves characters outside ASCII unescaped by default, so the mark's own bytes can be
    // searched for.
    EXPECT_NE(recorded["log"].dump().find(marked), std::string::npos) << recorded["log"].dump(1);
}

// Keys are touches: a game played with the keyboard records as touches, replays exactly, and
// plays as the same gestures given by a finger do.
TEST_F(ReplayRun, AKeyboardGameReplaysAsTouchesAndPlaysAsTheFingerDoes) {
    // Both games start from the same save, preferences and seed, and only the moves differ. The
    // name separates their data directories and scripts, but the replay and the dump have the same
    // paths in both calls.
    auto play = [&](const std::string& moves, const std::string& name) {
        fs::path data = dir / name;
        fs::create_directories(data);
        std::ofstream(data / "prefs.txt") << "Intro=1\nSavedGame=1\nTutorialDone=1\n";
        fs::copy_file(fs::path(ZARVIK_TEST_DATA) / "saves" / "midgame-slots-1-3-null.zvk", data / "SavedGameboard.zvk");
        std::string script =
            Write(name + ".txt", "start\nuntil-player-turn\n" + moves + "until-player-turn\nwait 30\n");
        return RecordAndReplay("--seed 8 --script " + script, data);
    };
    // The keys stand for the gestures of the second game one by one: down and enter for the swipe,
    // 1 for a tap on slot 0, esc for the pause button, and esc again for the start that resumes.
    auto [keyed, keyedReplay] =
        play("key down\nkey enter\nuntil-player-turn\nkey 1\nwait 60\nkey esc\nwait 40\nkey esc\n", "keys");
    EXPECT_TRUE(keyed == keyedReplay) << Differences(keyed, keyedReplay);
    // Read here, before the second call overwrites run.replay with the finger's game.
    const std::string text = ReadText(dir / "run.replay");
    EXPECT_NE(text.find(" began "), std::string::npos);
    EXPECT_NE(text.find(" ended "), std::string::npos);

    auto [fingered, fingeredReplay] =
        play("swipe 4 4 4 3\nuntil-player-turn\ntap-slot 0\nwait 60\ntap-button pause\nwait 40\nstart\n", "finger");
    // Between the two games only these keys are compared, the state the player's moves lead to;
    // the full dumps are compared only between a recording and its own replay.
    for (const char* key : {"objects", "hand", "actionCard", "stamina", "score", "level", "screen"})
        EXPECT_EQ(keyed[key], fingered[key]) << key;
    // The walk and the pick happened: slot 0's mine is the selected card, the pause is over.
    EXPECT_EQ(keyed["actionCard"]["subject"], "mine");
    EXPECT_EQ(keyed["screen"], "board");
}

TEST_F(ReplayRun, AGameThatCouldNotSaveReplaysWithoutSaving) {
    // A data directory that cannot be made (a file stands in its place): the game plays on unsaved.
    fs::path blocked = dir / "blocked";
    // A plain file at this path makes every attempt to create the directory fail, whatever rights
    // the test runs with.
    std::ofstream(blocked) << "not a directory";
    std::string script = Write("play.txt", "start\nuntil-player-turn\nswipe 4 4 4 3\nuntil-player-turn\nwait 120\n");
    auto [recorded, replayed] = RecordAndReplay("--seed 8 --script " + script, blocked);
    // Without the nosave line the replay, which has no such blocked path, could save where the
    // recorded run could not, and the two dumps might part.
    EXPECT_NE(ReadText(dir / "run.replay").find("\nnosave\n"), std::string::npos);
    EXPECT_EQ(recorded["prefs"], replayed["prefs"]);
    EXPECT_TRUE(recorded == replayed) << Differences(recorded, replayed);
}

TEST_F(ReplayRun, ADailyGamePlaysBackOnTheDayItWasRecorded) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.txt") << "Intro=1\nTutorialDone=1\n";
    std::string script = Write("play.txt", "tap-button daily\nwait 60\nuntil-player-turn\nwait 30\n");
    auto [recorded, replayed] = RecordAndReplay("--seed 8 --script " + script, data);
    EXPECT_TRUE(recorded == replayed) << Differences(recorded, replayed);

    // The replay's clock line is the day it plays: moved a day on, the daily board is another.
    std::string text = ReadText(dir / "run.replay");
    // The newline in front ties the match to the start of a line. The pattern is 7 characters
    // long, so the number runs from at + 7 up to the next newline.
    size_t at = text.find("\nclock ");
    ASSERT_NE(at, std::string::npos) << text.substr(0, 200);
    size_t end = text.find('\n', at + 1);
    const long long t = std::stoll(text.substr(at + 7, end - at - 7));
    // Replaces the text between the two newlines and leaves both in place. 86400 seconds are one
    // day, so the touches stay the same and only the date moves.
    text.replace(at + 1, end - at - 1, "clock " + std::to_string(t + 86400));
    std::string moved = Write("moved.replay", text);
    RunResult other = Zarvik("--replay " + moved);
    ASSERT_EQ(other.status, 0) << other.err;
    // Had the replay taken the day from the machine's clock, the edited line would change nothing
    // and the objects would not follow it.
    EXPECT_NE(nlohmann::json::parse(other.out)["objects"], recorded["objects"]);
}

TEST_F(ReplayRun, AReplayNeverTouchesADataDirectoryThatIsInUse) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.txt") << "BestScore=900\n";
    const fs::path replay = fs::path(ZARVIK_TEST_DATA) / "replays" / "level1.replay";
    // The stored replay is a good one, so the exit code 2 can only come from the directory, which
    // already holds a prefs.txt.
    RunResult r = Zarvik("--replay " + replay.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("fresh data directory"), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(data / "prefs.txt"), "BestScore=900\n");
    // The unchanged text above shows that nothing was overwritten; the count of one entry shows
    // that nothing was added either.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);

    // An empty one is fresh: the replay plays there and leaves its files for a look afterwards.
    fs::path fresh = dir / "fresh";
    // This path does not exist yet, so the program also has to create it.
    RunResult ok = Zarvik("--replay " + replay.string() + " --data-dir " + fresh.string());
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(fs::exists(fresh / "prefs.txt"));
}

// Every refusal here must exit with 2, explain itself on the error stream and print no dump. The
// bad input comes in three kinds: a replay the parser refuses, a replay naming a file the game
// does not know, and flags that cannot go together.
TEST_F(ReplayRun, BadReplaysAndClashingFlagsExitTwoWithAMessage) {
    std::string damaged = Write("damaged.replay", "zarvik-replay 1 seed 3\nprefs Intro=1\n10 began 1 1\n4 ended 1 1\n");
    std::string foreign = Write("foreign.replay", "zarvik-replay 1 seed 3\nfile games_service.txt 00\n");
    // A frame that would wrap the count round to 0, and an end no one lives to see.
    std::string wrapping = Write("wrapping.replay", "zarvik-replay 1 seed 3\n18446744073709551615 began 1 1\n");
    // The end line is well formed and comes after the last touch, so only the limit on a replay's
    // length, 2160000 frames, can refuse it.
    std::string endless = Write("endless.replay", "zarvik-replay 1 seed 3\n5 began 1 1\nend 1000000000000\n");
    // Six lines: DAILY tapped on a clock in the year 10000.
    std::string farClock = Write("far.replay",
                                 "zarvik-replay 1 seed 3\nprefs Intro=1 TutorialDone=1\nclock 253402473600\n"
                                 "30 began 270 700\n31 ended 270 700\nend 120\n");
    std::string good = (fs::path(ZARVIK_TEST_DATA) / "replays" / "level1.replay").string();
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--replay " + damaged, "line 4: frame 4 does not come after frame 10"},
        {"--replay " + foreign, "unknown data file 'games_service.txt'"},
        {"--replay " + wrapping, "line 2: frame 18446744073709551615 is past the longest replay (2160000 frames"},
        {"--replay " + endless, "line 3: frame 1000000000000 is past the longest replay"},
        {"--replay " + farClock, "line 3: the clock 253402473600 is outside the years 1 to 9999"},
        {"--replay " + (dir / "none.replay").string(), "zarvik:"},
        {"--replay " + good + " --seed 3", "excludes"},
        {"--replay " + good + " --bot", "excludes"},
        {"--replay " + good + " --record " + (dir / "again.replay").string(), "excludes"},
        {"--until-level 2 --headless", "requires --bot"},
    };
    for (const Case& c : cases) {
        RunResult r = Zarvik(c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // Standard output must stay empty, so a caller that reads the dump from it never takes a
        // refused run for a result.
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out.substr(0, 200);
    }
    // The replay's parent directories do not exist, and the run must stop with an error rather
    // than play on and lose the recording.
    RunResult unwritable = Zarvik("--headless --frames 5 --data-dir " + (dir / "d").string() + " --record " +
                            (dir / "no" / "such" / "dir.replay").string());
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("cannot write the replay"), std::string::npos) << unwritable.err;
}

// Whole games driven by scripts through the real program: the script is grown turn by turn from
// the dump of the run before (a seed and the same inputs replay the same game exactly).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zarvik-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A returning player: no tutorial, no intro.
        std::ofstream(dir / "data" / "prefs.txt") << "Intro=1\nTutorialDone=1\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program on a script; returns the final dump.
    json Play(const std::string& script, int seed, int* status = nullptr) {
        std::ofstream(dir / "script.txt") << script;
        std::string cmd = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik --headless --seed " + std::to_string(seed) +
                          " --data-dir " + (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                          " --dump " + (dir / "dump.json").string() + " > /dev/null 2>&1";
        int st = std::system(cmd.c_str());
        if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream in(dir / "dump.json");
        return json::parse(in);
    }
    // A fresh data directory for the next run, as at first launch of a returning player.
    void Reset() {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.txt") << "Intro=1\nTutorialDone=1\n";
    }

    static Cell Prisoner(const json& d) {
        for (auto& o : d["objects"])
            if (o["kind"] == "player") return {o["x"], o["y"]};
        return {-1, -1};
    }
    static std::string KindAt(const json& d, Cell c, const char* tagFilter = nullptr) {
        for (auto& o : d["objects"])
            if (o["x"] == c.x && o["y"] == c.y && (!tagFilter || o["tag"] == tagFilter)) return o["kind"];
        return "";
    }
    // Cells a walk from p could end on in a straight line, nearest first (stops before walls and characters).
    static std::vector<Cell> WalkTargets(const json& d, Cell p) {
        std::vector<Cell> out;
        const Cell steps[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        for (Cell s : steps) {
            Cell c = p;
            for (int i = 0; i < 9; ++i) {
                c = {c.x + s.x, c.y + s.y};
                if (c.x < 0 || c.y < 0 || c.x > 9 || c.y > 9) break;
                bool blocked = false;
                for (auto& o : d["objects"]) {
                    if (o["x"] != c.x || o["y"] != c.y) continue;
                    std::string tag = o["tag"];
                    if (tag == "_Wall" || tag == "_Enemy" || tag == "_Allied" || tag == "_Mine" || tag == "_Trap") blocked = true;
                }
                if (blocked) break;
                out.push_back(c);
            }
        }
        return out;
    }
    static std::string Swipe(Cell a, Cell b) {
        return "swipe " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n";
    }

    fs::path dir;
};

const std::string kStart = "start\nwait 60\nuntil-player-turn\n";
}  // namespace

TEST_F(ScriptedRun, ANewGameWalksToACardTakesItAndSelectsIt) {
    for (int seed = 1; seed <= 40; ++seed) {
        Reset();
        json d = Play(kStart, seed);
        ASSERT_EQ(d["screen"], "board");
        ASSERT_EQ(d["level"], 1);
        Cell p = Prisoner(d);
        for (Cell c : WalkTargets(d, p)) {
            if (KindAt(d, c, "_Card") != "weaponCard" && KindAt(d, c, "_Card") != "eyecard") continue;
            // The walk ends on the card: it is revealed and flies into the first hand slot.
            std::string walk = kStart + Swipe(p, c) + "wait 120\n";
            json after = Play(walk, seed);
            ASSERT_EQ(Prisoner(after), c) << "seed " << seed;
            ASSERT_FALSE(after["hand"][0].is_null()) << after.dump(1);
            int cost = std::abs(c.x - p.x) + std::abs(c.y - p.y);
            EXPECT_EQ(after["stamina"], 100 - cost);
            EXPECT_EQ(after["hand"][0]["slot"], 0);
            EXPECT_FALSE(after["hand"][0]["flying"].get<bool>());
            // A tap on the slot selects it: it flies to the selected-card slot.
            json selected = Play(walk + "tap-slot 0\nwait 60\n", seed);
            EXPECT_TRUE(selected["hand"][0].is_null());
            ASSERT_FALSE(selected["actionCard"].is_null());
            EXPECT_EQ(selected["actionCard"]["slot"], 5);
            EXPECT_EQ(selected["actionCard"]["subject"], after["hand"][0]["subject"]);
            return;
        }
    }
    FAIL() << "no seed in 1..40 puts a card in a straight walk of the prisoner";
}

TEST_F(ScriptedRun, AWholeFirstLevelPlayedByTheScriptEndsInAKillOrAWound) {
    const int seed = 3;
    std::string script = kStart;
    json d;
    for (int turn = 0; turn < 60; ++turn) {
        Reset();
        d = Play(script, seed);
        if (d["lifes"] < 3 || d["score"] > 0 || d["screen"] != "board") break;
        // Walk toward the nearest enemy along a row or a column.
        Cell p = Prisoner(d);
        Cell best = p;
        int bestDist = 1 << 20;
        for (Cell c : WalkTargets(d, p)) {
            for (auto& o : d["objects"]) {
                if (o["tag"] != "_Enemy") continue;
                int dist = std::abs(int(o["x"]) - c.x) + std::abs(int(o["y"]) - c.y);
                if (dist < bestDist) bestDist = dist, best = c;
            }
        }
        if (best == p) {
            auto t = WalkTargets(d, p);
            ASSERT_FALSE(t.empty()) << "boxed in";
            best = t[static_cast<size_t>(turn) % t.size()];
        }
        script += Swipe(p, best) + "until-player-turn\n";
    }
    EXPECT_TRUE(d["lifes"] < 3 || d["score"] > 0) << d.dump(1);
    // The medal counters are in the preference store and in the dump.
    EXPECT_TRUE(d["medals"].contains("Killer"));
    EXPECT_EQ(d["records"]["BestLevel"], 1);
    if (d["lifes"] < 3) {
        int received = 0;
        for (auto& line : d["log"]) received += line == "ReceivedAttack";
        EXPECT_GE(received, 1);
    }
}

TEST_F(ScriptedRun, AGameContinuedFromItsSavePlaysOn) {
    const int seed = 5;
    json before = Play(kStart + "wait 90\n", seed);  // the first save follows the second cycle
    ASSERT_EQ(before["screen"], "board");
    Cell p = Prisoner(before);
    auto targets = WalkTargets(before, p);
    ASSERT_FALSE(targets.empty());
    json played = Play(kStart + Swipe(p, targets[0]) + "until-player-turn\nwait 90\n", seed);
    ASSERT_TRUE(fs::exists(dir / "data" / "SavedGameboard.zvk"));
    // Quit and launch again: the start button continues the saved game.
    json cont = Play("start\nwait 60\nuntil-player-turn\n", seed + 100);
    EXPECT_EQ(cont["screen"], "board");
    for (const char* key : {"level", "score", "lifes", "stamina", "shield"}) EXPECT_EQ(cont[key], played[key]) << key;
    EXPECT_EQ(Prisoner(cont), Prisoner(played));
    // What lies on the floor comes back on its cells; the enemies restored before the prisoner in
    // the board's scan order take a turn before his, so only their number is compared.
    auto floor = [](const json& d) {
        std::multiset<std::string> out;
        for (auto& o : d["objects"]) {
            std::string tag = o["tag"];
            if (tag == "_Enemy" || tag == "_Allied" || tag == "_Bomb" || tag == "Player") continue;
            out.insert(std::string(o["kind"]) + "@" + std::to_string(int(o["x"])) + "," + std::to_string(int(o["y"])));
        }
        return out;
    };
    auto enemies = [](const json& d) {
        int n = 0;
        for (auto& o : d["objects"]) n += o["tag"] == "_Enemy";
        return n;
    };
    EXPECT_EQ(floor(cont), floor(played));
    EXPECT_EQ(enemies(cont), enemies(played));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(cont["hand"][i].is_null(), played["hand"][i].is_null()) << i;
    EXPECT_NE(std::find(cont["log"].begin(), cont["log"].end(), "LoadingGame"), cont["log"].end());
    // And it plays on: a walk, and the turn cycles go on.
    Cell q = Prisoner(cont);
    auto next = WalkTargets(cont, q);
    ASSERT_FALSE(next.empty());
    json on = Play("start\nwait 60\nuntil-player-turn\n" + Swipe(q, next[0]) + "until-player-turn\n", seed + 100);
    EXPECT_EQ(Prisoner(on), next[0]);
    EXPECT_GT(on["cycle"], cont["cycle"]);
}

TEST_F(ScriptedRun, TheHistoryPanelAndTheDailyStartAnswerTheirScriptButtons) {
    std::ofstream(dir / "data" / "history.txt") << "42\t2025-03-14\t4\t120\tkilled by a rifle enemy\t2\n"
                                                << "43\t2025-03-15\t2\t30\tclosed in\t0\n";
    json open = Play("tap-button history\nwait 5\n", 5);
    ASSERT_TRUE(open.contains("historyPanel")) << open.dump(1);
    EXPECT_EQ(open["historyPanel"]["summary"], "2 RUNS   BEST 120   MEAN 75");
    EXPECT_EQ(open["historyPanel"]["rows"][0], "2025-03-15   SCORE 30 | closed in on level 2");
    EXPECT_EQ(open["historyPanel"]["bars"].size(), 2u);
    json closed = Play("tap-button history\nwait 5\ntap-button close-history\nwait 5\n", 5);
    EXPECT_FALSE(closed.contains("historyPanel"));

    json daily = Play("tap-button daily\nwait 60\nuntil-player-turn\n", 5);
    EXPECT_EQ(daily["screen"], "board");
    EXPECT_EQ(daily["level"], 1);
    bool logged = false;
    for (auto& line : daily["log"]) logged = logged || line.get<std::string>().rfind("Daily game, seed ", 0) == 0;
    EXPECT_TRUE(logged) << daily["log"].dump(1);
}

TEST_F(ScriptedRun, ADailyRunContinuedAfterARelaunchIsStillTheDaysRun) {
    const std::string kDaily = "tap-button daily\nwait 60\nuntil-player-turn\n";
    json first = Play(kDaily, 5);
    ASSERT_EQ(first["screen"], "board");
    EXPECT_EQ(first["dailyRun"], true);
    auto targets = WalkTargets(first, Prisoner(first));
    ASSERT_FALSE(targets.empty());
    // The day's deal again (the same board), and a walk: the first save follows the second cycle.
    Reset();
    json daily = Play(kDaily + Swipe(Prisoner(first), targets[0]) + "until-player-turn\nwait 90\n", 5);
    EXPECT_EQ(daily["dailyRun"], true);
    ASSERT_TRUE(fs::exists(dir / "data" / "SavedGameboard.zvk"));
    // Launched again (another seed): the start button continues the day's run, marked as such.
    json cont = Play(kStart, 99);
    ASSERT_EQ(cont["screen"], "board");
    EXPECT_NE(std::find(cont["log"].begin(), cont["log"].end(), "LoadingGame"), cont["log"].end());
    EXPECT_EQ(cont["dailyRun"], true);
    // A new game over it (asked and confirmed) is no daily run, and keeps no day for a continue.
    json plain = Play("wait 5\ntap-button new-game\nwait 10\ntap-button yes\nwait 60\nuntil-player-turn\n", 7);
    ASSERT_EQ(plain["screen"], "board");
    EXPECT_FALSE(plain.contains("dailyRun"));
    std::ifstream prefs(dir / "data" / "prefs.txt");
    std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("DailyRun="), std::string::npos) << text;
}

TEST_F(ScriptedRun, AHeldFingerAimsWithTheThreatPreviewAndItsReleaseWalks) {
    const int seed = 5;
    json d = Play(kStart, seed);
    const Cell p = Prisoner(d);
    auto targets = WalkTargets(d, p);
    ASSERT_FALSE(targets.empty());
    const Cell t = targets.front();
    const std::string hold = "hold " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(t.x) +
                             " " + std::to_string(t.y) + "\nwait 10\n";
    json held = Play(kStart + hold, seed);
    EXPECT_EQ(Prisoner(held), p) << "a held finger must not walk yet";
    ASSERT_TRUE(held.contains("threatMarks")) << "the preview shows while the finger is down";
    EXPECT_FALSE(held["threatMarks"].empty());
    EXPECT_FALSE(d.contains("threatMarks"));

    json released = Play(kStart + hold + "release\nuntil-player-turn\n", seed);
    EXPECT_EQ(Prisoner(released), t);
    EXPECT_FALSE(released.contains("threatMarks"));

    int status = 0;
    Play(kStart + "release\n", seed, &status);
    EXPECT_EQ(status, 2) << "release with nothing held is a bad line";
}

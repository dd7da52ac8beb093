// A fresh install goes through the tutorial into level 1, played by a script through the real
// program. The script grows step by step from the dump of the run before.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

class TutorialRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / "zarvik-tutorial-run";
        fs::remove_all(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    json Play(const std::string& script) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.txt") << "Intro=1\n";  // a fresh install that has seen the intro
        std::ofstream(dir / "script.txt") << script;
        std::string cmd = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik --headless --seed 9 --data-dir " +
                          (dir / "data").string() + " --script " + (dir / "script.txt").string() + " --dump " +
                          (dir / "dump.json").string() + " > /dev/null 2>&1";
        int st = std::system(cmd.c_str());
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream in(dir / "dump.json");
        return json::parse(in);
    }
    std::string Prefs() {
        std::ifstream in(dir / "data" / "prefs.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static Cell Find(const json& d, const std::string& kind) {
        for (auto& o : d["objects"])
            if (o["kind"] == kind) return {o["x"], o["y"]};
        return {-1, -1};
    }
    static bool Blocked(const json& d, Cell c) {
        if (c.x < 0 || c.y < 0 || c.x > 9 || c.y > 9) return true;
        for (auto& o : d["objects"]) {
            if (o["x"] != c.x || o["y"] != c.y) continue;
            std::string tag = o["tag"];
            if (tag == "_Wall" || tag == "_Enemy" || tag == "_Allied") return true;
        }
        return false;
    }
    // The furthest free cell from p toward `goal` along one axis (x first, then y).
    static Cell StepToward(const json& d, Cell p, Cell goal) {
        for (int axis = 0; axis < 2; ++axis) {
            int delta = axis == 0 ? goal.x - p.x : goal.y - p.y;
            if (delta == 0) continue;
            Cell s = axis == 0 ? Cell{delta > 0 ? 1 : -1, 0} : Cell{0, delta > 0 ? 1 : -1};
            Cell c = p, last = p;
            for (int i = 0; i < std::abs(delta); ++i) {
                c = {c.x + s.x, c.y + s.y};
                if (Blocked(d, c)) break;
                last = c;
            }
            if (!(last == p)) return last;
        }
        return p;
    }
    static std::string Swipe(Cell a, Cell b) {
        return "swipe " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
               std::to_string(b.y) + "\nuntil-player-turn\nwait 80\n";
    }
    fs::path dir;
    int status = 0;
};

int Reach(const json& card) {
    std::string s = card["subject"];
    if (s == "knife" || s == "gun" || s == "shotgun" || s == "rifle" || s == "bomb") return card["effectBound"];
    return 0;
}
}  // namespace

TEST_F(TutorialRun, AFreshInstallPlaysTheTutorialIntoLevelOne) {
    std::string script = "start\nwait 200\nuntil-player-turn\n";
    json d = Play(script);
    ASSERT_EQ(d["screen"], "tutorial");
    ASSERT_EQ(d["tutorialStep"], 0);
    Cell p = Find(d, "player");
    ASSERT_EQ(p, (Cell{2, 4}));
    // Steps 0 and 1: a first move, then onto the weapon card that appears at (2,2).
    script += Swipe({2, 4}, {2, 3}) + Swipe({2, 3}, {2, 2}) + "wait 60\n";
    d = Play(script);
    ASSERT_EQ(d["tutorialStep"], 2) << d.dump(1);
    // Steps 2 and 3: select the card, send it back; step 4: the tips button, then close the tips.
    script += "tap-slot 0\nwait 60\ntap-slot 5\nwait 60\ntap-button tips\nwait 30\ntap-button close-tips\nwait 30\nuntil-player-turn\n";
    d = Play(script);
    ASSERT_EQ(d["tutorialStep"], 5) << d.dump(1);
    ASSERT_NE(Find(d, "batEnemy").x, -1);
    // Step 5: knock the bat down with the cards lying about.
    for (int turn = 0; turn < 80 && d["tutorialStep"] == 5; ++turn) {
        p = Find(d, "player");
        Cell bat = Find(d, "batEnemy");
        std::string next;
        // A card in hand that reaches the bat in a clear line: select it, aim at the bat.
        auto inLine = [&](int reach) {
            if (bat.x != p.x && bat.y != p.y) return false;
            int dist = std::abs(bat.x - p.x) + std::abs(bat.y - p.y);
            if (dist > reach) return false;
            Cell s{bat.x == p.x ? 0 : (bat.x > p.x ? 1 : -1), bat.y == p.y ? 0 : (bat.y > p.y ? 1 : -1)};
            for (Cell c{p.x + s.x, p.y + s.y}; !(c == bat); c = {c.x + s.x, c.y + s.y})
                if (Blocked(d, c)) return false;
            return true;
        };
        if (!d["actionCard"].is_null() && inLine(Reach(d["actionCard"]))) {
            next = Swipe(p, bat);
        } else {
            for (int slot = 0; slot < 4 && next.empty(); ++slot) {
                const json& c = d["hand"][static_cast<size_t>(slot)];
                if (!c.is_null() && inLine(Reach(c))) next = "tap-slot " + std::to_string(slot) + "\nwait 60\n";
            }
        }
        if (next.empty() && !d["actionCard"].is_null()) {
            bool handFull = true;
            for (size_t slot = 0; slot < 4; ++slot) handFull &= !d["hand"][slot].is_null();
            if (!handFull) {
                next = "tap-slot 5\nwait 60\n";  // back to walking
            } else {
                // No slot to send it back to: spend it on a free neighbour cell.
                for (Cell s : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}})
                    if (next.empty() && !Blocked(d, {p.x + s.x, p.y + s.y})) next = Swipe(p, {p.x + s.x, p.y + s.y});
            }
        }
        if (next.empty()) {
            // Walk onto the nearest card lying on the board, else toward the bat's row.
            Cell goal = bat;
            int best = 1 << 20;
            for (auto& o : d["objects"]) {
                if (o["tag"] != "_Card") continue;
                int dist = std::abs(int(o["x"]) - p.x) + std::abs(int(o["y"]) - p.y);
                if (dist < best) best = dist, goal = {o["x"], o["y"]};
            }
            Cell to = StepToward(d, p, goal);
            if (to == p) to = StepToward(d, p, {p.x, bat.y});
            if (to == p) to = StepToward(d, p, {9 - p.x, 9 - p.y});
            next = Swipe(p, to);
        }
        script += next;
        d = Play(script);
    }
    ASSERT_EQ(d["tutorialStep"], 6) << d.dump(1);
    EXPECT_EQ(Prefs().find("TutorialDone"), std::string::npos);  // written only at the very end
    // Step 6: to the cell below the exit, now a door.
    for (int turn = 0; turn < 12 && d["level"] == 0; ++turn) {
        if (!d["actionCard"].is_null()) {
            bool handFull = true;
            for (size_t slot = 0; slot < 4; ++slot) handFull &= !d["hand"][slot].is_null();
            p = Find(d, "player");
            script += handFull ? Swipe(p, {p.x, p.y - 1}) : "tap-slot 5\nwait 60\n";
        } else {
            p = Find(d, "player");
            script += Swipe(p, StepToward(d, p, {4, 8}));
        }
        d = Play(script + "wait 30\n");
    }
    EXPECT_EQ(d["level"], 1) << d.dump(1);
    EXPECT_EQ(d["screen"], "board");
    EXPECT_TRUE(d["tutorialStep"].is_null());
    EXPECT_NE(Prefs().find("TutorialDone=1"), std::string::npos) << Prefs();
    EXPECT_EQ(status, 0);
}

// The threat preview keeps its copy of the board from one forecast to the next (its characters
// placed anew, the rest copied again only when it changed): every forecast it makes must be the
// one a copy made afresh gives, on every stored board and along the bot's games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bot/BotDriver.h"
#include "core/BoardKinds.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "enemies/AlliedController.h"
#include "enemies/EnemyLocker.h"
#include "enemies/HazardLayer.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "savefile/NrbfReader.h"
#include "ui/ThreatForecast.h"
#include "ui/ThreatPreview.h"

namespace zarvik {
namespace {

std::string Text(const std::vector<ThreatForecast::CharacterThreat>& threats) {
    std::ostringstream out;
    for (const auto& t : threats) {
        out << "[" << t.who.handle().serial << ":";
        for (const TurnOutcome& o : t.outcomes) {
            out << " (";
            for (Cell h : o.hits) out << h.ToString();
            out << "|" << (o.walkTo ? o.walkTo->ToString() : "-") << ")";
        }
        out << "]";
    }
    return out.str();
}

// Every action that changes the board differently (a walk, the cloak, a kill, a stun, a turned
// enemy, a hazard that changes nothing before the enemies move), aimed at every cell at most
// `reach` steps from the prisoner.
void ExpectKeptCopyForecastsAsAFreshOne(World& w, const std::string& where, int reach) {
    const GameObject* p = w.FindWithTag(Tags::Player);
    ASSERT_NE(p, nullptr) << where;
    const Cell me = CellOf(p->position());
    for (CardSubject a : {CardSubject::walk, CardSubject::cam, CardSubject::knife, CardSubject::baton,
                          CardSubject::syringe, CardSubject::bomb})
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                if (std::abs(x - me.x) + std::abs(y - me.y) > reach) continue;
                const std::string kept = Text(ThreatPreview::Forecast(a, {x, y}));
                ASSERT_EQ(kept, Text(ThreatForecast().Forecast(w, a, {x, y})))
                    << where << ", action " << static_cast<int>(a) << " at (" << x << ", " << y << ")";
            }
}

// What a copy takes of each character besides its cell, set otherwise than a new board has it:
// hazard layers part way to their next hazard, some characters stunned, allies with a last
// target, and the cloak on or off.
void Perturb(World& w, int round) {
    int k = round;
    for (const char* tag : {Tags::Enemy, Tags::Allied})
        for (GameObject* o : w.FindAllWithTag(tag)) {
            ++k;
            if (auto* h = o->GetComponent<HazardLayer>()) h->counter = k % 3;
            if (auto* l = o->GetComponent<EnemyLocker>(); l && k % 4 == 1) l->Lock(1);
            if (auto* a = o->GetComponent<AlliedController>()) a->enemyPos = {k % 10, (k * 3) % 10};
        }
    State(w).prisoner.invisible = round % 2;
}

std::vector<std::vector<std::string>> StoredBoards(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> boards;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("level", 0) == 0)
            boards.emplace_back();
        else if (line.size() == 10 && !boards.empty())
            boards.back().push_back(line);
    }
    return boards;
}

TEST(ThreatForecast, TheKeptCopyForecastsAsAFreshOneOnEveryStoredBoard) {
    for (const char* seed : {"1", "7", "42"}) {
        const auto boards = StoredBoards(std::string(ZARVIK_TEST_DATA) + "/boards/seed-" + seed + ".txt");
        ASSERT_EQ(boards.size(), 12u);
        TestGame g(3, true);
        for (size_t i = 0; i < boards.size(); ++i) {
            g.LoadBoard(boards[i], static_cast<int>(i) + 1);
            ASSERT_TRUE(g.UntilPlayerTurn());
            const std::string where = "seed " + std::string(seed) + " level " + std::to_string(i + 1);
            ExpectKeptCopyForecastsAsAFreshOne(*g.world, where, 3);
            Perturb(*g.world, static_cast<int>(i));
            ExpectKeptCopyForecastsAsAFreshOne(*g.world, where + ", its characters' state changed", 3);
        }
    }
    // The stored saves' boards, both layers on one map (a lit bomb is not rebuilt).
    for (const char* save : {"allies-eye-action-card", "hazards-dense", "level14-big-points", "midgame-slots-1-3-null",
                             "shield-empty-hand", "stamina-1000-every-enemy", "start-level1"}) {
        std::ifstream in(std::string(ZARVIK_TEST_DATA) + "/saves/" + save + ".zvk", std::ios::binary);
        const auto read = NrbfReader::Read(std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}});
        ASSERT_TRUE(read) << save;
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                const Objects c = read.board->characters[x][y];
                const Objects k = c != Objects::empty ? c : read.board->world[x][y];
                if (k != Objects::empty && k != Objects::bomb)
                    rows[static_cast<size_t>(9 - y)][static_cast<size_t>(x)] = Kind(k).legend;
            }
        TestGame g(3, true);
        g.LoadBoard(rows, 5);
        ASSERT_TRUE(g.UntilPlayerTurn()) << save;
        ExpectKeptCopyForecastsAsAFreshOne(*g.world, save, 3);
    }
}

// The board as play leaves it: stunned characters, hazard layers part way to their next hazard,
// allies with a last target, the cloak, hazards laid and cards taken between two forecasts.
TEST(ThreatForecast, TheKeptCopyForecastsAsAFreshOneAlongTheBotsGames) {
    TestGame g(3, true);
    BotDriver bot(*g.world, 3, 1);
    g.driver->source = [&bot](Input&) { bot.Frame(); };
    uint64_t forecastCycle = ~0ull;
    int turns = 0;
    for (int frame = 0; !bot.done() && frame < 200000; ++frame) {
        g.driver->Frame();
        const GameManager* gm = GameManager::instance();
        if (!gm || !gm->PlayerMayAim() || gm->cyclesStarted == forecastCycle) continue;
        forecastCycle = gm->cyclesStarted;
        ++turns;
        ExpectKeptCopyForecastsAsAFreshOne(*g.world, "the bot's turn at frame " + std::to_string(frame), 2);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(turns, 50);
}

}  // namespace
}  // namespace zarvik

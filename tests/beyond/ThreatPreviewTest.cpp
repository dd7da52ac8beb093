// The threat preview against what the characters then do: on each board the prisoner aims, the
// forecast is read, he lets go, and every character's next turn is watched.
#include <map>
#include <set>

#include "BeyondGame.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"

using namespace zarvik;

namespace {

// What one character did on its first turn after the prisoner's action.
struct Seen {
    // The cell it stood on when Watch was called, and the cell it stands on once the prisoner may
    // act again.
    Cell start, end;
    bool attacked = false;
};

// A test using these helpers goes in a fixed order: build the board, aim, copy the forecast,
// release, then call Watch at once and hand its result to ExpectForecastHeld. Watch takes its
// starting picture when called, so a frame stepped between the release and Watch could hide part
// of a turn.
class Preview : public BeyondGame {
protected:
    // The characters' cells and attacks from the release until the prisoner's next turn (the
    // boards never hold him, so that is one turn each).
    std::map<uint64_t, Seen> Watch() {
        // The three maps share the object's serial as their key, the same number by which
        // ExpectForecastHeld looks up a forecast character.
        std::map<uint64_t, Seen> seen;
        std::map<uint64_t, int> attacksBefore;
        std::map<uint64_t, ObjectRef> who;
        for (const char* tag : {Tags::Enemy, Tags::Allied})
            for (GameObject* o : g.world->FindAllWithTag(tag)) {
                uint64_t id = o->handle().serial;
                // The trigger count is a running total, so the value before the turn is kept and
                // an attack is read as a rise above it.
                attacksBefore[id] = o->GetComponent<Animator>()->triggerCount("Attack");
                seen[id].start = CellOf(o->position());
                // A reference is kept instead of the raw pointer, because a character may be
                // destroyed during the turns and get() then gives null.
                who[id] = ObjectRef(o);
            }
        // One frame passes before the wait, so that the wait does not start from the state the
        // release left behind.
        g.Step();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a map.
        EXPECT_TRUE(g.UntilPlayerTurn(3000)) << g.Map();
        for (auto& [id, s] : seen) {
            GameObject* o = who[id].get();
            if (!o) continue;
            s.end = CellOf(o->position());
            s.attacked = o->GetComponent<Animator>()->triggerCount("Attack") > attacksBefore[id];
        }
        // Characters that did not survive have no end cell to compare, so they are dropped. This
        // is done after the loop because erasing from the map inside the range-for would
        // invalidate its iterator. In the gun board this lets the shot knife be absent from both
        // the forecast and the result.
        std::erase_if(seen, [&](const auto& e) { return !who[e.first].get(); });
        return seen;
    }

    // Every character's turn is one of its forecast outcomes; a forecast of one outcome is exact.
    void ExpectForecastHeld(const std::vector<ThreatPreview::CharacterThreat>& threats,
                            const std::map<uint64_t, Seen>& seen) {
        for (const auto& t : threats) {
            uint64_t serial = t.who.handle().serial;
            auto it = seen.find(serial);
            // A fatal failure here leaves this helper alone; the calling test runs on.
            ASSERT_NE(it, seen.end()) << "a forecast character is gone\n" << g.Map();
            const Seen& s = it->second;
            bool matched = false;
            // An outcome fits when it has hits exactly if the character attacked, and its walk
            // target, or the start cell if it has none, is where the character ended. A knife on
            // (4, 5) that stabs (4, 4) has a hit and no walk, so it must have attacked and still
            // be on (4, 5). Which cells were hit is not compared here.
            for (const TurnOutcome& o : t.outcomes)
                if (!o.hits.empty() == s.attacked && o.walkTo.value_or(s.start) == s.end) matched = true;
            EXPECT_TRUE(matched) << "character from " << s.start.ToString() << " ended on " << s.end.ToString()
                                 << (s.attacked ? " attacking" : "") << ", outside its " << t.outcomes.size()
                                 << " forecast outcomes\n"
                                 << g.Map();
        }
        // The loop has found each forecast character among those seen, so equal sizes mean that
        // nobody acted without a forecast.
        EXPECT_EQ(threats.size(), seen.size()) << "every character that acted was forecast";
    }

    static bool Has(const std::vector<ThreatPreview::Mark>& marks, ThreatPreview::Mark m) {
        return std::find(marks.begin(), marks.end(), m) != marks.end();
    }
};

struct BoardCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Top row first: the string at index r is y = 9 - r and the character's index is x, so a K at
    // index 4 of the fifth string stands on (4, 5).
    std::vector<std::string> rows;
    CardSubject action;  // walk, or the card in the selected slot
    Cell target;
    // Marks the forecast must hold (attack?, possible?).
    std::vector<ThreatPreview::Mark> marks;
};

// Each mark reads {cell, attack, possible}. In the gun board the prisoner walks to (6, 5) and the
// gun stands on (8, 5), so both (7, 5) and (6, 5) must carry a sure attack. In the corridor the
// knife on (2, 7) can be marked on (1, 7) because the one ahead has moved on to (0, 7), so the
// forecast has to play the characters in turn. For wanderers and the mine layer one of the
// possible cells is listed as a sample.
const std::vector<BoardCase> kBoards = {
    {"KnifeStabsWhereHeStops",
     {"..........",
      "..........",
      "..........",
      "..........",
      "....K.....",
      "..........",
      "....P.....",
      "..........",
      "..........",
      ".........."},
     CardSubject::walk, {4, 4}, {{{4, 4}, true, false}}},
    {"GunShootsAlongTheClearLine",
     {"..........",
      "..........",
      "..........",
      "..........",
      "P.......G.",
      "..........",
      "..........",
      "..........",
      "..........",
      ".........."},
     CardSubject::walk, {6, 5}, {{{7, 5}, true, false}, {{6, 5}, true, false}}},
    {"AWallOnTheLineTurnsTheRifleToPursuit",
     {"..........",
      "..........",
      "..........",
      "..........",
      "P...W...R.",
      "..........",
      "..........",
      "..........",
      "..........",
      ".........."},
     CardSubject::walk, {3, 5}, {{{7, 5}, false, false}}},
    {"TheSecondKnifeFollowsTheFirstDownTheCorridor",
     {"..........",
      "WWWWWWWWW.",
      ".KK.......",
      "WWWWWWWWW.",
      "..........",
      "..........",
      "..........",
      "..........",
      "P.........",
      ".........."},
     CardSubject::walk, {0, 0}, {{{0, 7}, false, false}, {{1, 7}, false, false}}},
    {"BatAndBomberWanderToEveryFreeNeighbour",
     {"..........",
      "..V.......",
      "..........",
      "..........",
      "......B...",
      "..........",
      "..........",
      "P.........",
      "..........",
      ".........."},
     CardSubject::walk, {0, 1}, {{{2, 7}, false, true}, {{6, 6}, false, true}}},
    {"ABombIsThrownAtHisCell",
     {"..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....B.....",
      "..........",
      "..........",
      "P........."},
     CardSubject::walk, {0, 3}, {{{0, 3}, true, false}}},
    {"UnderTheCloakTheKnifeHoldsStill",
     {"..........",
      "..........",
      "..........",
      "..........",
      "....K.....",
      "..........",
      "....P.....",
      "..........",
      "..........",
      ".........."},
     CardSubject::cam, {4, 4}, {}},
    {"TheShotEnemyIsGoneAndTheOneBehindPursues",
     {"..........",
      "..........",
      "..........",
      "..........",
      "P...K..K..",
      "..........",
      "..........",
      "..........",
      "..........",
      ".........."},
     CardSubject::gun, {4, 5}, {{{6, 5}, false, false}}},
    {"AStunnedKnifeStays",
     {"..........",
      "..........",
      "..........",
      "..........",
      "P..K......",
      "..........",
      "..........",
      "..........",
      "..........",
      ".........."},
     CardSubject::baton, {3, 5}, {}},
    {"TheAllyStunsItsNeighbour",
     {"........AK",
      ".........W",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "P.........",
      ".........."},
     CardSubject::walk, {0, 0}, {{{9, 9}, true, false}}},
    {"TheMineLayerSendsItsFirstMine",
     {"..........",
      "..........",
      "..........",
      "..........",
      ".....M....",
      "..........",
      "..........",
      "..........",
      "P.........",
      ".........."},
     CardSubject::walk, {0, 0}, {{{4, 5}, true, true}}},
};

class PreviewBoards : public Preview, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(PreviewBoards, TheForecastIsWhatTheCharactersDo) {
    const BoardCase& c = GetParam();
    Board(c.rows);
    // Walking needs no card. Other actions get a card of reach 9, the longest straight distance on
    // a board 10 cells wide, so reach does not limit the target.
    if (c.action != CardSubject::walk) GiveCard(c.action, 9);
    Aim(PlayerCell(), c.target);
    ASSERT_TRUE(preview().shown()) << g.Map();
    // Aiming may pass over other cells on the way; this makes sure the forecast read below belongs
    // to the target.
    ASSERT_EQ(preview().aimedCell(), c.target);
    // Both lists are copied, since the release below hides the preview and the comparison comes
    // after the turns have been played.
    auto threats = preview().threats();
    auto marks = preview().marks();
    // The listed marks are required, but further ones are allowed. A board with an empty list is
    // therefore decided by the comparison of outcomes at the end.
    for (const auto& m : c.marks)
        EXPECT_TRUE(Has(marks, m)) << "no " << (m.attack ? "attack" : "move") << (m.possible ? " (possible)" : "")
                                   << " mark on " << m.cell.ToString();
    // The forecast played on its own copy of the game's state: the cloak it foresaw is not on him.
    EXPECT_EQ(State().prisoner.invisible, 0);
    Release(c.target);
    EXPECT_FALSE(preview().shown());
    // Watch is an argument, so the turns are played out before the comparison begins.
    ExpectForecastHeld(threats, Watch());
}

INSTANTIATE_TEST_SUITE_P(Boards, PreviewBoards, ::testing::ValuesIn(kBoards),
                         [](const auto& p) { return std::string(p.param.name); });

// A crowded board on many seeds: whatever the game draws, the characters stay within the forecast.
class PreviewSeeds : public Preview, public ::testing::WithParamInterface<int> {};

TEST_P(PreviewSeeds, RandomTurnsStayWithinTheForecastWhateverTheDraw) {
    // Seeded before the board is built, so whatever is drawn from here on follows from the test's
    // parameter.
    g.services.random.Seed(static_cast<uint64_t>(GetParam()));
    Board({"..........",
           "..V.......",
           "....K.....",
           "..........",
           "...A..B...",
           "..K.......",
           "......G...",
           "....P.....",
           "..........",
           ".........."});
    Aim(PlayerCell(), {4, 4});
    auto threats = preview().threats();
    // Two knives, the bat, the bomber, the gun and the ally: the ally is forecast like the
    // enemies.
    ASSERT_EQ(threats.size(), 6u);
    Release({4, 4});
    ExpectForecastHeld(threats, Watch());
}

// The upper bound is excluded, so the seeds are 0 to 15.
INSTANTIATE_TEST_SUITE_P(Seeds, PreviewSeeds, ::testing::Range(0, 16));

TEST_F(Preview, ThePursuitShowsBothStepsAsPossible) {
    // Prisoner up and to the left of the knife: the draw picks left or up first.
    Board({"..........",
           "..........",
           "..........",
           "..........",
           "..P.......",
           "..........",
           "..........",
           "....K.....",
           "..........",
           ".........."});
    // From the knife on (4, 2) the aimed cell is 2 to the left and 4 up, so both directions bring
    // it closer: left to (3, 2) or up to (4, 3).
    Aim(PlayerCell(), {2, 6});
    const auto& marks = preview().marks();
    EXPECT_TRUE(Has(marks, {{3, 2}, false, true}));
    EXPECT_TRUE(Has(marks, {{4, 3}, false, true}));
    // The exact count rules out a mark for a step away from the prisoner or for an attack.
    EXPECT_EQ(marks.size(), 2u);
}

TEST_F(Preview, LeavesTheGamesDrawsAndBoardAlone) {
    Board({"..........",
           "..V.......",
           "..........",
           "..K.......",
           "..........",
           "......B...",
           "..........",
           "P.........",
           "..........",
           ".........."});
    // The map, the draw count and the object count are taken before the aim, to be compared with
    // the same readings while the preview is up.
    std::string map = g.Map();
    uint64_t draws = g.services.random.draws();
    size_t objects = g.world->Objects().size();
    Aim(PlayerCell(), {0, 5});
    ASSERT_TRUE(preview().shown());
    EXPECT_GT(preview().marks().size(), 0u);
    // A draw taken from the game's own generator would change what the characters do after the
    // release, so looking at a forecast would alter the game.
    EXPECT_EQ(g.services.random.draws(), draws);
    EXPECT_EQ(g.Map(), map);
    EXPECT_TRUE(World::hasCurrent());
    // The current world is global state. After a forecast it must again be the game's own world,
    // the same object and not an equal copy.
    EXPECT_EQ(&World::current(), g.world.get());
    // Only the preview's own markers were added.
    size_t markers = 0;
    for (GameObject* o : g.world->Objects())
        if (o->name() == "ThreatMarker") ++markers;
    // This sum holds because no marker existed when the objects were counted; one present by then
    // would be counted twice.
    EXPECT_EQ(g.world->Objects().size(), objects + markers);
}

TEST_F(Preview, RecomputesOnlyWhenTheAimedCellChangesAndMarksTheCells) {
    Board({"..........",
           "..........",
           "..........",
           "..........",
           "....K.....",
           "..........",
           "..........",
           "....P.....",
           "..........",
           ".........."});
    Aim(PlayerCell(), {4, 3});
    // The aim has already caused forecasts, so the checks below count from here and not from zero.
    int64_t n = preview().recomputes();
    for (int i = 0; i < 5; ++i) Touch(TestGame::W({4, 3}), TouchPhase::Moved);
    Touch(TestGame::W({4, 3}), TouchPhase::Stationary);
    EXPECT_EQ(preview().recomputes(), n);
    // The first move enters a new cell and costs one forecast; the second stays on it and costs
    // none.
    Touch(TestGame::W({4, 4}), TouchPhase::Moved);
    Touch(TestGame::W({4, 4}), TouchPhase::Moved);
    EXPECT_EQ(preview().recomputes(), n + 1);

    // Knife at (4, 5) stabs the prisoner on (4, 4): one sure attack marker there.
    std::vector<GameObject*> shown;
    // Markers may stay in the world switched off, so those in use are told apart by being active.
    for (GameObject* o : g.world->Objects())
        if (o->name() == "ThreatMarker" && o->activeInHierarchy()) shown.push_back(o);
    ASSERT_EQ(shown.size(), 1u);
    auto* sr = shown[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite, "threat_attack");
    EXPECT_EQ(sr->sortingLayer, "Effects");
    EXPECT_EQ(sr->color.a, 1.0f);
    EXPECT_EQ(CellOf(shown[0]->position()), (Cell{4, 4}));

    Release({4, 4});
    // Markers need not be destroyed on release, but any that remain must be switched off.
    for (GameObject* o : g.world->Objects())
        if (o->name() == "ThreatMarker") {
            EXPECT_FALSE(o->activeInHierarchy());
        }
}

// Back and forth, and again after the finger was lifted: an aim already forecast on the board as
// it stands is shown again without a new forecast; a change on the board makes one.
TEST_F(Preview, AnAimForecastOnTheSameBoardIsNotForecastAgain) {
    Board({"..........",
           "..........",
           "..........",
           "..........",
           "....K.....",
           "..........",
           "..........",
           "....P.....",
           "..........",
           ".........."});
    Aim(PlayerCell(), {4, 3});
    const int64_t n = preview().recomputes();
    // A copy, because the preview's list changes as soon as the finger moves to another cell.
    const std::vector<ThreatPreview::Mark> marksAt3 = preview().marks();
    Touch(TestGame::W({4, 4}), TouchPhase::Moved);
    Touch(TestGame::W({4, 3}), TouchPhase::Moved);
    // One forecast for (4, 4); the return to (4, 3) is answered from what is already known.
    EXPECT_EQ(preview().recomputes(), n + 1);
    EXPECT_EQ(preview().marks(), marksAt3);

    Touch(TestGame::W({4, 3}), TouchPhase::Cancelled);
    EXPECT_FALSE(preview().shown());
    // This aim passes (4, 3) and ends on (4, 4). Both were forecast on this board before the
    // finger was lifted, so the count stays at n + 1.
    Aim(PlayerCell(), {4, 4});
    EXPECT_EQ(preview().recomputes(), n + 1);
    EXPECT_TRUE(Has(preview().marks(), {{4, 4}, true, false}));
    Touch(TestGame::W({4, 4}), TouchPhase::Cancelled);

    GameObject* knife = g.world->FindWithTag(Tags::Enemy);
    ASSERT_NE(knife, nullptr);
    // Moving the knife changes the board, which makes the forecasts kept so far out of date. From
    // (0, 5) it is no longer next to (4, 4), so the attack mark there has to go as well.
    knife->SetPosition(Cell{0, 5}.ToWorld());
    Aim(PlayerCell(), {4, 4});  // through (4, 3): both forecast anew
    EXPECT_EQ(preview().recomputes(), n + 3);
    EXPECT_FALSE(Has(preview().marks(), {{4, 4}, true, false}));
}

TEST_F(Preview, TheSwitchTurnsItOff) {
    Board({"..........",
           "..........",
           "..........",
           "..........",
           "....K.....",
           "..........",
           "..........",
           "....P.....",
           "..........",
           ".........."});
    g.prefs.SetInt(ThreatPreview::kPrefKey, 0);
    Aim(PlayerCell(), {4, 4});
    EXPECT_FALSE(preview().shown());
    // With the switch off the forecast is not even computed, rather than computed and hidden.
    EXPECT_EQ(preview().recomputes(), 0);
    g.prefs.SetInt(ThreatPreview::kPrefKey, 1);
    // The finger is still on the same cell. The setting is read again during the aim, and the rule
    // of recomputing on a change of cell must not keep this first forecast from being made.
    Touch(TestGame::W({4, 4}), TouchPhase::Moved);
    EXPECT_TRUE(preview().shown());
}

// A character made after the cycle's turn list was taken (a continued game's enemy scanned after
// the prisoner) first acts in the next cycle: no mark for it, and indeed it stays put.
TEST_F(Preview, ACharacterOutsideTheCyclesListIsNotForeseen) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "....P.....", "..........", ".........."});
    GameObject& knife = g.world->Instantiate(Templates().Of(Objects::knifeEnemy), Cell{4, 4}.ToWorld());
    Aim(PlayerCell(), {4, 3});
    EXPECT_TRUE(preview().shown());
    EXPECT_TRUE(preview().threats().empty());
    EXPECT_TRUE(preview().marks().empty());
    Release({4, 3});
    auto seen = Watch();
    ASSERT_EQ(seen.count(knife.handle().serial), 1u);
    EXPECT_EQ(seen[knife.handle().serial].end, (Cell{4, 4}));
    EXPECT_FALSE(seen[knife.handle().serial].attacked);
}

// Between aims, on his turn, the certain marks of the enemies' next turns on the board as it
// stands show by themselves: the guard beside him stabs, the gun in line shoots along it, the
// guard in his row steps toward him; the bat, which may go four ways, is left unmarked. An aim
// shows its own marks in their place, and they come back once it is dropped.
TEST_F(Preview, BetweenAimsTheCertainMarksShowWithoutAFinger) {
    Board({"..........", "..V.......", "..........", "..........", "..........", "K....P.G..", ".....K....",
           "..........", "..........", ".........."});
    const Cell me = PlayerCell();
    EXPECT_TRUE(preview().standingMarks().empty()) << "not at once: a quick gesture waits for no forecast";
    g.StepSeconds(ThreatPreview::kStandingDelay + 0.05);
    const auto& marks = preview().standingMarks();
    EXPECT_TRUE(Has(marks, {me, true, false})) << "the guard below stabs him where he stands";
    EXPECT_TRUE(Has(marks, {{6, 4}, true, false})) << "the gun's line of fire";
    EXPECT_TRUE(Has(marks, {{1, 4}, false, false})) << "the guard in his row steps his way";
    for (const ThreatPreview::Mark& m : marks) {
        EXPECT_FALSE(m.possible);
        EXPECT_NE(m.cell, (Cell{2, 8})) << "no mark for a draw's way";
    }
    auto shownCells = [&] {
        std::vector<Cell> cells;
        for (GameObject* o : g.world->Objects())
            if (o->name() == "ThreatMarker" && o->activeInHierarchy()) cells.push_back(CellOf(o->position()));
        return cells;
    };
    EXPECT_EQ(shownCells().size(), marks.size());
    EXPECT_TRUE(preview().marks().empty()) << "the dump's threatMarks stay the aim's";

    Aim(me, me + Cell{0, 2});
    ASSERT_TRUE(preview().shown());
    EXPECT_EQ(shownCells().size(), preview().marks().size()) << "the aim's marks in their place";
    Touch(TestGame::W(me + Cell{0, 2}), TouchPhase::Cancelled);
    g.StepSeconds(ThreatPreview::kStandingDelay + 0.05);
    EXPECT_EQ(shownCells().size(), preview().standingMarks().size());
    EXPECT_FALSE(preview().standingMarks().empty());

    // WHEN AIMING keeps them off between aims; the preview off, always. The settings change while
    // the game is paused (the panel opens from the pause menu).
    auto settle = [&](const char* key, int value) {
        g.gm()->GAMEPAUSED = true;
        g.Step();
        g.prefs.SetInt(key, value);
        g.gm()->GAMEPAUSED = false;
        g.StepSeconds(ThreatPreview::kStandingDelay + 0.05);
    };
    settle(GameSettings::kDangerMarksKey, 0);
    EXPECT_TRUE(preview().standingMarks().empty());
    EXPECT_TRUE(shownCells().empty());
    settle(GameSettings::kDangerMarksKey, 1);
    EXPECT_FALSE(shownCells().empty());
    settle(ThreatPreview::kPrefKey, 0);
    EXPECT_TRUE(shownCells().empty());
    settle(ThreatPreview::kPrefKey, 1);
    EXPECT_FALSE(shownCells().empty());

    // Gone while the others take their turns.
    Aim(me, me + Cell{0, 2});
    Release(me + Cell{0, 2});
    g.Step(2);
    EXPECT_FALSE(g.PlayerMayAim());
    EXPECT_TRUE(shownCells().empty());
}

}  // namespace

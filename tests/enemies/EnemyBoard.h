#pragma once
// A real main scene with a board from ASCII rows, and the turn-by-turn driving the enemy tests
// share: the prisoner's turns are passed (he ends them at once), and a character's next turn is
// played out and timed. Walls never touch at a corner on these boards (the board removes such
// walls); allies, pinned enemies or the prisoner close the other sides.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "scenes/SceneTemplates.h"
#include "ui/AudioManager.h"

namespace zarvik {

class EnemyBoard : public ::testing::Test {
  protected:
    TestGame g{7};
    bool passPrisoner = true;  // the prisoner ends each of his turns at once

    World& world() { return *g.world; }
    GameManager& gm() { return *g.gm(); }

    struct Piece {
        char c;
        Cell at;
    };
    // A 10 x 10 board holding these pieces, everything else empty.
    static std::vector<std::string> Rows(std::initializer_list<Piece> pieces) {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (const Piece& p : pieces)
            rows[static_cast<size_t>(9 - p.at.y)][static_cast<size_t>(p.at.x)] = p.c;
        return rows;
    }
    // The scene runs its first frame before the board is placed, as in a game (the game
    // controller starts with an empty turn list on its first frame).
    void Load(const std::vector<std::string>& rows) {
        g.Step();
        g.LoadBoard(rows);
    }
    void Load(std::initializer_list<Piece> pieces) { Load(Rows(pieces)); }
    void Load(std::initializer_list<Piece> pieces, const std::vector<std::pair<char, Cell>>& more) {
        std::vector<std::string> rows = Rows(pieces);
        for (auto& [ch, at] : more)
            rows[static_cast<size_t>(9 - at.y)][static_cast<size_t>(at.x)] = ch;
        Load(rows);
    }
    // An enemy that stays put: stunned, it spends its turns counting down.
    void Pin(Cell c) { At<EnemyLocker>(c)->Lock(2); }
    PlayerController& prisoner() { return *g.player()->GetComponent<PlayerController>(); }

    GameObject* CharacterAt(Cell c) { return g.At(c, LayerSets::characters); }
    template <class T>
    T* At(Cell c) {
        GameObject* o = CharacterAt(c);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static Cell CellOfObject(const GameObject* o) { return CellOf(o->position()); }

    // Steps frames (passing the prisoner's turns) until `done` holds; false if it never did.
    bool Run(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (passPrisoner && g.PlayerMayAim()) {
                g.EndPlayerTurn();
                if (done()) return true;
            }
            g.Step();
        }
        return done();
    }

    // Index of `h` in the current turn list, or -1.
    int IndexInCycle(ObjectHandle h) {
        auto& ch = gm().characters;
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i].handle() == h) return static_cast<int>(i);
        return -1;
    }

    // Plays the next turn of `o` to its end; returns the frames it held the turn (1 = it ended
    // in the frame it began), or -1 when the turn never came or never ended.
    int PlayTurn(GameObject* o, int maxFrames = 3000) {
        ObjectHandle h = o->handle();
        int idx = -1;
        bool due = Run(
            [&] {
                idx = IndexInCycle(h);
                return idx >= 0 && gm().turnIndex == idx;
            },
            maxFrames);
        if (!due) return -1;
        uint64_t cycle = gm().cyclesStarted;
        int frames = 0;
        bool ended = Run(
            [&] {
                if (gm().cyclesStarted != cycle || gm().turnIndex > idx) return true;
                ++frames;
                return false;
            },
            maxFrames);
        return ended ? frames : -1;
    }

    // Plays turns of `o` until it has taken `n` of them.
    void PlayTurns(GameObject* o, int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_GT(PlayTurn(o), 0) << "turn " << i + 1 << "\n" << g.Map();
    }

    // Whole turn cycles that go by until the prisoner may aim again (he is not passed).
    int CyclesUntilPrisonerTurn() {
        bool was = passPrisoner;
        passPrisoner = false;
        uint64_t start = gm().cyclesStarted;
        bool ok = g.UntilPlayerTurn(20000);
        passPrisoner = was;
        EXPECT_TRUE(ok) << g.Map();
        return static_cast<int>(gm().cyclesStarted - start);
    }

    std::vector<GameObject*> Tagged(const char* tag) { return world().FindAllWithTag(tag); }
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : world().Objects())
            if (o->name() == name && !o->destroyRequested()) out.push_back(o);
        return out;
    }
    static int Plays(const ComponentRef<AudioSource>& s) { return s ? s->playCount : -1; }
    AudioManager& audio() { return *AudioManager::instance(); }
};

}  // namespace zarvik

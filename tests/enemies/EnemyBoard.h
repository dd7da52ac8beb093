#pragma once
// The rules' own board with a board from ASCII rows, and the turn-by-turn driving the enemy tests
// share: a test hands a character its turn and plays it out, timed; the prisoner is a body that
// keeps the hits he takes, and the flow a double that keeps the holds it is asked for. Walls never
// touch at a corner on these boards (the game's board removes such walls); allies, pinned enemies
// or the prisoner close the other sides.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "platform/World.h"
#include "rules/RulesBoard.h"

namespace zarvik {

class EnemyBoard : public ::testing::Test {
  protected:
      RulesBoard g{7};

      World& world() { return *g.world; }
      FlowDouble& flow() { return g.flow(); }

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
    void Load(const std::vector<std::string>& rows) { g.Load(rows); }
    void Load(std::initializer_list<Piece> pieces) { Load(Rows(pieces)); }
    void Load(std::initializer_list<Piece> pieces, const std::vector<std::pair<char, Cell>>& more) {
        std::vector<std::string> rows = Rows(pieces);
        for (auto& [ch, at] : more)
            rows[static_cast<size_t>(9 - at.y)][static_cast<size_t>(at.x)] = ch;
        Load(rows);
    }
    // An enemy that stays put: stunned, it spends its turns counting down.
    void Pin(Cell c) { At<EnemyLocker>(c)->Lock(2); }
    PrisonerDouble& prisoner() { return *g.prisoner(); }

    GameObject* CharacterAt(Cell c) { return g.At(c, LayerSets::characters); }
    template <class T>
    T* At(Cell c) {
        GameObject* o = CharacterAt(c);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static Cell CellOfObject(const GameObject* o) { return CellOf(o->position()); }

    // Plays the next turn of `o` to its end; returns the frames it held the turn (1 = it ended
    // in the frame it began), or -1 when it never ended.
    int PlayTurn(GameObject* o, int maxFrames = 3000) { return g.PlayTurn(o, maxFrames); }

    // Plays turns of `o` until it has taken `n` of them.
    void PlayTurns(GameObject* o, int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_GT(PlayTurn(o), 0) << "turn " << i + 1 << "\n" << g.Map();
    }

    std::vector<GameObject*> Tagged(const char* tag) { return world().FindAllWithTag(tag); }
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : world().Objects())
            if (o->name() == name && !o->destroyRequested()) out.push_back(o);
        return out;
    }
    // How many times the rules asked for a sound ("KnifeAudio").
    int Plays(const std::string& cue) const { return g.sounds().Plays(cue); }
};

}  // namespace zarvik

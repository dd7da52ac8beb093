#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CardKinds.h"
#include "core/Cell.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/Animator.h"
#include "player/PlayerController.h"
#include "savefile/SavedGameboard.h"
#include "scenes/SceneSettings.h"
#include "scenes/SceneTemplates.h"

namespace zarvik::testing {

inline SavedCard Saved(CardSubject s, int reach, int cost) {
    const bool eye = s >= CardSubject::cam;
    return SavedCard{reach, cost, static_cast<int32_t>(eye ? CardType::EyeCard : CardType::WeaponCard),
                     static_cast<int32_t>(s)};
}

// The real main scene with a game running on a board; cards are made from the scene's own
// templates and the hand is filled the way a continued game fills it.
class CardTest : public ::testing::Test {
protected:
    TestGame g{11};

    CardBoardManager& hand() const { return *g.hand(); }

    // A board row y = 4 (top row first as the harness reads it), the rest empty, and the
    // prisoner on his turn.
    void Board(const std::string& row) {
        std::vector<std::string> rows(10, "..........");
        rows[5] = row;
        g.LoadBoard(rows);
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    }

    // A fresh card far off the board, where nothing touches it.
    CardController& NewCard(CardType type) {
        const Template& t =
            type == CardType::EyeCard ? Templates().Of(Objects::eyecard) : Templates().Of(Objects::weaponCard);
        GameObject& o = g.world->Instantiate(t, {40, 40, 0});
        return *o.GetComponent<CardController>();
    }

    // Hand cards by slot ("" entries stay empty) and an optional selected card.
    void Hand(const std::vector<std::optional<SavedCard>>& inHand, std::optional<SavedCard> selected = std::nullopt) {
        SavedGameboard record;
        for (size_t i = 0; i < inHand.size() && i < record.cards.size(); ++i) record.cards[i] = inHand[i];
        record.actionCard = selected;
        hand().LoadCards(record);
        g.StepSeconds(1);  // the rebuilt cards' reveal plays out
    }
    void FullHand(std::optional<SavedCard> selected = std::nullopt) {
        Hand({Saved(CardSubject::knife, 1, 1), Saved(CardSubject::gun, 3, 2), Saved(CardSubject::shovel, 1, 1),
              Saved(CardSubject::heart, 1, 2)},
             selected);
    }

    bool AnyFlying() const { return !hand().CheckBoardInteractable(); }
    bool Settle() {
        return g.StepUntil([this] { return !AnyFlying(); }, 600);
    }

    Vec2 SlotPoint(int slot) const {
        return slot == CardController::kActionSlot ? hand().actionCardSlot.xy()
                                                   : hand().slots[static_cast<size_t>(slot)].xy();
    }

    static SpriteRenderer* Main(const CardController& c) { return c.gameObject().GetComponent<SpriteRenderer>(); }
    static Animator& Anim(const CardController& c) { return *c.gameObject().GetComponent<Animator>(); }

    // One frame with two fingers on the screen, the first at `p`.
    void TwoFingers(Vec2 p) {
        g.world->input.touchCount = 2;
        g.world->input.touches[0] = {TouchPhase::Stationary, g.world->camera.WorldToScreenPoint({p.x, p.y, 0})};
        g.world->input.touches[1] = {TouchPhase::Began, {20, 20}};
        g.Step();
    }

    // The prisoner's walk to `to` along his row, to its end.
    void WalkTo(Cell to) {
        g.Swipe(CellOf(g.player()->position()), to);
        ASSERT_TRUE(g.StepUntil([] { return !State().prisoner.STARTACTION; }, 2000)) << g.Map();
    }
};

}  // namespace zarvik::testing

#include "bot/InvariantChecker.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/BoardConstants.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "platform/AtomicFile.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "save/SaveManager.h"
#include "savefile/NrbfReader.h"
#include "scenes/GameQueries.h"
#include "ui/StatsBarController.h"

namespace zarvik {

void InvariantChecker::Breach(const std::string& what) {
    std::string line = "frame " + std::to_string(world_.time().frameCount) + ": " + what;
    if (violations_.size() < 200) violations_.push_back(line);
}

void InvariantChecker::AfterFrame() {
    GameManager* gm = GameManager::instance();
    if (!gm) return;

    // The turn.
    if (GameObject* active = gm->ACTIVECHARACTER.get()) {
        auto idx = static_cast<size_t>(gm->turnIndex);
        if (idx >= gm->characters.size() || gm->characters[idx].get() != active)
            Breach("the character holding the turn is not the entry at turnIndex");
        bool playerWaiting = active->tag == Tags::Player && !State().prisoner.STARTACTION;
        if (!(holder_ == ObjectRef(active)) || holderIndex_ != gm->turnIndex || playerWaiting) {
            holder_ = ObjectRef(active);
            holderIndex_ = gm->turnIndex;
            holderSince_ = world_.time().frameCount;
        } else if (gm->GAMESTART && !gm->GAMEPAUSED &&
                   world_.time().frameCount - holderSince_ > static_cast<uint64_t>(turnFrameBound)) {
            Breach("the turn of " + active->name() + " did not end within " + std::to_string(turnFrameBound) + " frames");
            holderSince_ = world_.time().frameCount;
        }
    } else {
        holder_ = ObjectRef();
    }

    // Places.
    std::map<std::pair<int, int>, std::string> resting;
    for (const char* tag : {Tags::Player, Tags::Enemy, Tags::Allied}) {
        for (GameObject* o : world_.FindAllWithTag(tag)) {
            if (o->destroyRequested()) continue;
            Vec3 p = o->position();
            Cell c = CellOf(p);
            if (c.x < 0 || c.y < 0 || c.x >= kBoardSize || c.y >= kBoardSize) Breach(o->name() + " stands outside the board");
            if (!SamePosition(p, c.ToWorld())) continue;  // walking
            auto [it, fresh] = resting.emplace(std::make_pair(c.x, c.y), o->tag);
            // An ally's walk looks for enemies, the prisoner and walls only, so two allies may share a
            // cell by the rules; any other pair on one cell is a fault.
            bool twoAllies = it->second == Tags::Allied && o->tag == Tags::Allied;
            if (!fresh && !twoAllies) Breach(o->name() + " and a " + it->second + " rest on one cell " + c.ToString());
        }
    }

    // The hand.
    if (CardBoardManager* h = CardBoardManager::instance()) {
        int held = 0;
        for (auto& c : h->cards) held += c ? 1 : 0;
        if (held > h->MAXCARDS) Breach("the hand holds more than MAXCARDS cards");
    }

    // The stats bar, while the prisoner's turn waits for a touch (nothing changes then; the bar
    // steps once a frame, so it is read from the second waiting frame on).
    bool waiting = GameQueries::PlayerMayAim();
    bool waitedBefore = waitingBefore_;
    waitingBefore_ = waiting;
    if (StatsBarController* bar = StatsBarController::instance(); bar && waiting && waitedBefore) {
        if (TextLabel* t = bar->staminaText.get(); t && t->text != std::to_string(State().prisoner.stamina))
            Breach("the stats bar shows stamina " + t->text + " for " + std::to_string(State().prisoner.stamina));
        int full = 0;
        for (auto& heart : bar->lifes)
            if (SpriteRenderer* r = heart.get(); r && r->sprite == bar->heartOn) ++full;
        int expected = std::max(0, std::min(3, State().prisoner.lifes));
        if (full != expected)
            Breach("the stats bar shows " + std::to_string(full) + " hearts for " +
                   std::to_string(State().prisoner.lifes) + " lives");
    }

    // Saves: the file reads back to the record just written. Only the lines logged since the
    // last frame are looked at: the log holds thousands, and a full log drops one for each new one.
    const DebugLog& log = world_.services().log;
    const auto fresh = static_cast<size_t>(std::min<uint64_t>(log.logged() - logSeen_, log.lines().size()));
    logSeen_ = log.logged();
    const bool saved = std::find(log.lines().end() - static_cast<std::ptrdiff_t>(fresh), log.lines().end(),
                                 std::string("GameSaved")) != log.lines().end();
    if (saved) {
        if (SaveManager* sm = SaveManager::instance(); sm && !sm->SavePath().empty()) {
            std::string err;
            auto bytes = AtomicFile::ReadAll(sm->SavePath(), &err);
            auto read = bytes ? NrbfReader::Read(*bytes) : NrbfReadResult{};
            if (!read.board)
                Breach("the saved file does not read: " + (bytes ? read.error : err));
            else if (!(*read.board == sm->savedGameboard))
                Breach("the saved file reads to another board than the one written");
        }
    }
}

}  // namespace zarvik

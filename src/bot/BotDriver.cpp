/*
 * Plays games by feeding at most one queued touch per frame into the world's input. While the
 * queue holds entries, Frame only drains it; once it is empty, Frame looks at the screen shown and
 * either queues a button tap or, when the prisoner may aim, has the brain choose a plan and queues
 * its gesture. A plan that needs another card selected takes two rounds, the slot tap first and
 * the gesture after a wait. The gesture last played is remembered, so coming back to PlayTurn in
 * the same cycle marks it as failed.
 */
#include "bot/BotDriver.h"

#include <cstdlib>
#include <iostream>

#include "cards/CardBoardManager.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/ScoreManager.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"

namespace zarvik {

namespace {
// Moved frames between press and release: a swipe takes 5 touch frames, one Began, three Moved and
// one Ended.
constexpr int kLegFrames = 3;
}

BotDriver::BotDriver(World& world, uint64_t seed, int games)
    : world_(world), brain_(seed ^ 0xB07B07ull), games_(games), trace_(std::getenv("ZARVIK_BOT_TRACE") != nullptr) {}

// The screen point is fixed when the touch is queued, not when it is delivered, so a camera that
// moves in between would shift the world point it hits.
void BotDriver::Push(TouchPhase phase, Vec2 p) {
    queue_.push_back(Touch{phase, world_.camera.WorldToScreenPoint({p.x, p.y, 0})});
}

void BotDriver::Wait(int frames) {
    for (int i = 0; i < frames; ++i) queue_.push_back(std::nullopt);
}

void BotDriver::Tap(Vec2 p) {
    Push(TouchPhase::Began, p);
    Push(TouchPhase::Ended, p);
}

void BotDriver::TapButton(const char* name) {
    Button* b = GameQueries::FindButton(world_, name);
    // A button that cannot be tapped yet costs 5 idle frames and leaves nothing behind: Frame then
    // judges the screen afresh.
    if (!GameQueries::Tappable(b)) {
        Wait(5);
        return;
    }
    Vec3 w = world_.camera.ScreenToWorldPoint({b->rect.cx(), b->rect.cy()});
    Tap({w.x, w.y});
    Wait(3);
}

void BotDriver::Swipe(Cell from, Cell to) {
    Vec2 a = from.ToWorld2(), b = to.ToWorld2();
    Push(TouchPhase::Began, a);
    // The points lie at 1/3, 2/3 and 3/3 of the way, so the finger is already on the target when
    // it lifts.
    for (int k = 1; k <= kLegFrames; ++k) Push(TouchPhase::Moved, a + (b - a) * (static_cast<float>(k) / kLegFrames));
    Push(TouchPhase::Ended, b);
    Wait(2);
}

// Runs only while gameRunning_ is set, and clears it, so an end screen that stays up for many
// frames counts its game once.
void BotDriver::EndGame(const std::string& cause) {
    const GameManager* gm = GameManager::instance();
    const ScoreManager* sm = ScoreManager::instance();
    int level = gm ? gm->level : 0;
    int score = sm ? sm->score : 0;
    stats_.games += 1;
    stats_.levels[level] += 1;
    stats_.scoreSum += score;
    stats_.bestScore = std::max(stats_.bestScore, score);
    if (cause == "lives") ++stats_.deathsLives;
    if (cause == "stamina") ++stats_.deathsStamina;
    if (cause == "closedIn") ++stats_.deathsClosedIn;
    if (cause == "finished") ++stats_.finished;
    if (cause == "timeout") ++stats_.timeouts;
    if (cause == "stopped") ++stats_.stopped;
    // Only the growth since the game was first seen running is added: from 12 to 40 adds 28.
    if (gm) stats_.cycles += gm->cyclesStarted - cyclesAtStart_;
    gameRunning_ = false;
    recorded_ = true;
    if (trace_) std::cerr << "game over: " << cause << " on level " << level << "\n";
}

void BotDriver::Stop() {
    if (gameRunning_) EndGame("stopped");
}

void BotDriver::Trace(const BoardView& view, const BotPlan& plan) const {
    if (!trace_) return;
    const GameManager* gm = GameManager::instance();
    std::cerr << "cycle " << (gm ? gm->cyclesStarted : 0) << " level " << (gm ? gm->level : 0) << " lives " << view.lifes
              << " stamina " << view.stamina << (view.shield ? " shield" : "") << " invisible " << view.invisible << " hand:";
    for (auto& h : view.hand) std::cerr << " " << h.slot << ":" << CardSubjectName(h.subject) << "/" << h.effectBound;
    std::cerr << " -> " << plan.why << " " << plan.target.ToString() << " (" << plan.value << ")"
              << (plan.tapSlot ? " tap " + std::to_string(*plan.tapSlot) : "") << "\n"
              << view.Map();
}

void BotDriver::PlayTurn() {
    GameManager* gm = GameManager::instance();
    BoardView view = BoardView::Read();
    // A new cycle is taken as proof that the last gesture worked, so tried_ must be dropped here,
    // before the check below would list it as failed.
    if (gm->cyclesStarted != turnCycle_) {
        turnCycle_ = gm->cyclesStarted;
        failed_.clear();
        tried_.reset();
        pending_.reset();
    }
    // The turn is still ours: the last gesture started nothing, so that plan is out for this turn.
    if (tried_) failed_.push_back(*tried_);
    tried_.reset();
    if (pending_) {
        BotPlan plan = *pending_;
        pending_.reset();
        const BoardView::HandCard* sel = view.Selected();
        // A walk needs no card selected; any other action needs the selected card to match in both
        // subject and reach, since two cards may share a subject.
        bool ready = plan.use == CardSubject::walk ? !sel : sel && sel->subject == plan.use && sel->effectBound == plan.useBound;
        if (ready) {
            // With the slot cleared, Act goes straight to the gesture instead of tapping the card
            // a second time.
            plan.tapSlot.reset();
            Act(plan, view);
            return;
        }
        failed_.push_back(plan);  // the tap did not select what the plan needs
    }
    if (failed_.size() > 40) failed_.clear();  // every idea failed: start over, the tie-breaks differ
    BotPlan plan = brain_.Decide(view, failed_);
    Trace(view, plan);
    Act(plan, view);
}

void BotDriver::Act(const BotPlan& plan, const BoardView& view) {
    // The plan goes to pending_ and not to tried_, so the tap is not booked as a gesture that
    // started nothing. PlayTurn can pick it up after 47 frames, 2 of touch and 45 of waiting.
    if (plan.tapSlot) {
        if (auto at = GameQueries::SlotPoint(*plan.tapSlot)) Tap(*at);
        Wait(45);  // the card's flight to its slot
        pending_ = plan;
        return;
    }
    tried_ = plan;
    if (plan.tap)
        Tap(plan.target.ToWorld2());
    else
        Swipe(view.prisoner, plan.target);
}

void BotDriver::Frame() {
    world_.input.Clear();
    ++stats_.frames;
    if (gameRunning_) ++gameFrames_;
    if (!queue_.empty()) {
        if (queue_.front()) {
            world_.input.touchCount = 1;
            world_.input.touches[0] = *queue_.front();
        }
        queue_.pop_front();
        return;
    }
    // Tested after the queue, so touches already queued still go out once the last game is
    // counted.
    if (done()) return;
    using Shows = GameQueries::Shows;
    const Shows screen = GameQueries::ScreenShown(world_);
    GameManager* gm = GameManager::instance();
    if (screen == Shows::intro) {
        TapButton("close-intro");
    } else if (screen == Shows::menu) {
        TapButton(startWith.c_str());
    } else if (screen == Shows::question && startWith == "daily") {
        TapButton("yes");  // the day's run is not ranked this time: play it
    } else if (screen == Shows::paused) {
        TapButton("start");
    } else if (screen == Shows::ending) {
        if (gameRunning_) EndGame("finished");
        TapButton("restart");
    } else if (screen == Shows::gameOver) {
        if (gameRunning_) {
            GameObject* o = MainSceneRefs().gameOverManager.get();
            auto* g = o ? o->GetComponent<GameOverManager>() : nullptr;
            // A missing component counts as lives, as does the ending "died"; for other endings
            // the subtitle separates stamina from closedIn.
            std::string cause = !g || g->ending() == "died" ? "lives" : g->subtitle() == "stamina" ? "stamina" : "closedIn";
            EndGame(cause);
        }
        // EndGame may just have counted the last game wanted, and then no new one is started.
        if (!done()) TapButton(startWith == "daily" ? "main-menu" : "retry");
    } else if (gm && gm->GAMESTART) {
        if (!gameRunning_) {
            gameRunning_ = true;
            recorded_ = false;
            gameFrames_ = 0;
            cyclesAtStart_ = gm->cyclesStarted;
            // Differs from any cycle number a game reaches, so the first PlayTurn clears plans
            // left over from the game before.
            turnCycle_ = UINT64_MAX;
        }
        if (gameFrames_ > maxFramesPerGame) {
            if (stuckStops) {
                EndGame("stopped");
                return;
            }
            EndGame("timeout");
            gm->StartGame();  // the one shortcut past the input path: a stuck game is abandoned
            return;
        }
        CardBoardManager* hand = CardBoardManager::instance();
        if (GameQueries::PlayerMayAim() && (!hand || hand->CheckBoardInteractable())) PlayTurn();
    }
}

nlohmann::ordered_json BotDriver::Summary(double wallSeconds, double frameSeconds) const {
    nlohmann::ordered_json j;
    j["games"] = stats_.games;
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (auto& [lvl, n] : stats_.levels) levels[std::to_string(lvl)] = n;
    j["levelsReached"] = levels;
    j["meanScore"] = stats_.games ? static_cast<double>(stats_.scoreSum) / stats_.games : 0.0;
    // The running best starts at INT32_MIN, so a run without games reports 0 instead.
    j["bestScore"] = stats_.games ? stats_.bestScore : 0;
    j["deaths"] = {{"lives", stats_.deathsLives}, {"stamina", stats_.deathsStamina}, {"closedIn", stats_.deathsClosedIn}};
    j["finished"] = stats_.finished;
    j["timeouts"] = stats_.timeouts;
    if (stats_.stopped > 0) j["stopped"] = stats_.stopped;  // only a run cut short has one
    j["frames"] = stats_.frames;
    j["turnCycles"] = stats_.cycles;
    // For example, 3600 frames of 1/60 s are 60 simulated seconds, and over 2 wall seconds that
    // gives 30.
    double simulated = static_cast<double>(stats_.frames) * frameSeconds;
    j["simulatedSecondsPerWallSecond"] = wallSeconds > 0 ? simulated / wallSeconds : 0.0;
    return j;
}

}  // namespace zarvik

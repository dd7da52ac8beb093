/*
 * Starts the day's game from a button and decides whether it is ranked. Begin checks the day and
 * asks about a saved run, then StartDaily either seeds the world and starts at once, or goes
 * through the service. There AskRanked waits for a reply that ends in Play, or in OfferUnranked,
 * whose YES leads to Play too. While a request is out, asking_ blocks further starts, and
 * askedFor_ tells its reply from one for another date.
 */
#include "ui/DailyStart.h"

#include <cctype>
#include <ctime>

#include "core/Globals.h"
#include "flow/DailySeed.h"
#include "flow/GameManager.h"
#include "platform/RunCues.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/online/GamesServiceClient.h"
#include "ui/ConfirmPanel.h"
#include "ui/MenuRows.h"
#include "ui/RunHistory.h"

namespace zarvik {

void DailyStart::Awake() {
    RegisterSingleton(this);
}

void DailyStart::Start() {
    // The listener holds a reference and looks the component up at each tap, so a tap does nothing
    // once the lookup gives null.
    ComponentRef<DailyStart> self(this);
    if (Button* b = button.get())
        b->AddListener([self] {
            if (DailyStart* d = self.get()) d->Begin();
        });
}

void DailyStart::Update() {
    if (Button* b = button.get()) b->interactable = mayStart();
}

bool DailyStart::mayStart() const {
    if (asking_) return false;
    const GameManager* gm = GameManager::In(world());
    if (!gm || gm->GAMESTART) return false;
    // Just tapped (this or the start button): the game is on its way.
    const Button* start = gm->startButtonL.get();
    // A scene without a start button does not block the daily game; with one, both buttons are
    // refused together.
    return !start || start->interactable;
}

bool DailyStart::Begin() {
    if (!mayStart()) return false;
    // Tested before the question about the saved run, so the player is not asked to give up a run
    // for a day that cannot be told. StartDaily tests again, since time passes while the question
    // is open.
    if (!DailySeedOf(Now())) {
        world().services().Notify(kNoDayNotice);
        return false;
    }
    // Not null here: mayStart has just found the manager in this world.
    const GameManager* gm = GameManager::In(world());
    if (gm->gameSavedToLoad) {
        ComponentRef<DailyStart> self(this);
        MenuRows::OverSavedRun([self] {
            if (DailyStart* d = self.get()) d->StartDaily();
        });
        // False even if the player later says YES: the game then starts from the callback, after
        // this call has returned.
        return false;
    }
    StartDaily();
    return true;
}

std::time_t DailyStart::Now() const {
    // Taking the time from the run history keeps the seed and the recorded date on one clock; the
    // system clock serves only when there is no history.
    const RunHistory* history = RunHistory::In(world());
    return history ? history->Now() : std::time(nullptr);
}

void DailyStart::StartDaily() {
    RunHistory* history = RunHistory::In(world());
    const std::time_t now = Now();
    const std::optional<uint64_t> day = DailySeedOf(now);
    if (!day) {  // the clock moved out of the calendar while the question was asked
        world().services().Notify(kNoDayNotice);
        return;
    }
    Services& services = world().services();
    GameManager* gm = GameManager::instance();
    // A newcomer's DAILY plays the tutorial first, as ever: that run is never ranked.
    if (services.online && services.runs && gm && !gm->SHOWTUTORIAL) {
        const std::string date = RunHistory::DateOf(now);
        // A day already played ranked goes straight to the unranked offer, without asking the
        // server again.
        if (services.online->RankedDayPlayed(date))
            OfferUnranked(kPlayedToday, date);
        else
            AskRanked(date);
        return;
    }
    const uint64_t seed = *day;
    // The world's own stream, so the game's every draw from here follows from the day alone.
    world().services().random.Seed(seed);
    // The day is recorded before the game starts; without a history the game still starts on the
    // day's seed.
    if (history) history->BeginDaily(seed, RunHistory::DateOf(now));
    DebugLogLine(world(), "Daily game, seed " + std::to_string(seed));
    // From here on as the start button: the tutorial first for a new player, else a new game.
    GameManager::In(world())->StartOrContinueGame();
}

void DailyStart::AskRanked(const std::string& date) {
    // Set before the request goes out, so that a reply arriving during the call itself would still
    // pass the asking_ test in the callback.
    asking_ = true;
    askedFor_ = date;
    if (Button* b = button.get()) b->label = "WAIT";
    ComponentRef<DailyStart> self(this);
    world().services().online->AskDailyRun(
        date, [self, date](std::optional<ServiceApi::DailyRun> run, const std::string& why) {
            DailyStart* d = self.get();
            // Both tests are needed: asking_ drops a reply when no request is waiting, and the
            // date drops one for an earlier day when a newer request is.
            if (!d || !d->asking_ || d->askedFor_ != date) return;  // given up on meanwhile
            d->asking_ = false;
            d->CancelInvoke("GaveUpAsking");
            if (run) {
                DebugLogLine("Daily game ranked, run " + run->run);
                // A ranked run plays on the seed the server sent, not on the one DailySeedOf works
                // out from the date.
                d->Play(run->seed, date, ServiceApi::DailyBoard(date), run->run);
            } else if (why == "offline") {
                d->OfferUnranked(kOffline, date);
            } else {
                // The server's reason is put in capitals to match the question: "busy" gives
                // "TODAY'S RANKED RUN: BUSY. PLAY AN UNRANKED ONE?"
                std::string reason = why;
                for (char& c : reason) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                d->OfferUnranked("TODAY'S RANKED RUN: " + reason + ". PLAY AN UNRANKED ONE?", date);
            }
        }, kAskSeconds);
}

void DailyStart::OfferUnranked(const std::string& question, const std::string& date) {
    ComponentRef<DailyStart> self(this);
    auto play = [self, date] {
        DailyStart* d = self.get();
        if (!d) return;
        const std::optional<uint64_t> seed = DailySeedOf(d->Now());
        if (!seed) {
            d->world().services().Notify(kNoDayNotice);
            return;
        }
        d->Play(*seed, date);
    };
    // Without a confirm panel there is no one to ask, so the unranked game starts at once.
    if (ConfirmPanel* ask = ConfirmPanel::instance())
        ask->Ask(question, play);
    else
        play();
}

void DailyStart::Play(uint64_t seed, const std::string& date, const std::string& board, const std::string& run) {
    Services& services = world().services();
    // A board name is what makes a run ranked here; an empty one marks no ranked day as begun.
    if (!board.empty() && services.online) services.online->RankedDayBegun(date);
    DebugLogLine("Daily game, seed " + std::to_string(seed) + (board.empty() ? ", not ranked" : ", ranked"));
    FreshStart start;
    start.seed = seed;
    start.dailyBoard = board;
    start.dailyRun = run;
    // The day's marks on the run; nothing of them changes play, so its recording does not hold them.
    start.then = [seed, date, ranked = !board.empty()] {
        // This may run after Play has returned, so it holds copies of the seed and date, does not
        // touch this component, and looks the history up when it runs.
        if (RunHistory* h = RunHistory::instance()) h->BeginDaily(seed, date, !ranked);
    };
    // When StartAfresh takes the run, nothing more is done here. Otherwise the marks are made by
    // hand, and before the game starts, as in StartDaily.
    if (services.runs && services.runs->StartAfresh(start)) return;
    start.then();
    if (GameManager* gm = GameManager::instance()) gm->StartOrContinueGame();
}

}  // namespace zarvik

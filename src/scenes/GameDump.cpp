/*
 * Turns the running game into one JSON object: the run's numbers, the hand, the board, the turn
 * list, the log, the open panels and the stored records. Make reads the managers through their
 * instance pointers and writes a zero, false, null or empty list where one is absent, so it also
 * works before a game has started. Some keys appear only while they apply, and a reader must take
 * their absence as "not now". The ordered JSON type keeps keys in the order they are added, so
 * moving a block here changes the text.
 */
#include "scenes/GameDump.h"

#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/ScoreManager.h"
#include "platform/RunCues.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/online/GamesServiceClient.h"
#include "player/PlayerController.h"
#include "save/ObjectKind.h"
#include "savefile/SavedGameboard.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"
#include "ui/HistoryPanel.h"
#include "ui/NoticeBoard.h"
#include "ui/RecordsPanel.h"
#include "ui/RunHistory.h"
#include "ui/ThreatPreview.h"
#include "ui/TutorialManager.h"

namespace zarvik {

using nlohmann::ordered_json;

namespace {
// Picks what counts as a piece on the board; objects with other tags, such as the colliders around
// its edge, stay out of the list.
bool IsBoardTag(const std::string& tag) {
    for (const char* t : {Tags::Player, Tags::Enemy, Tags::Allied, Tags::Bomb, Tags::Mine, Tags::Wall, Tags::Card,
                          Tags::OilStain, Tags::Trap, Tags::FogTrap})
        if (tag == t) return true;
    return false;
}

// An empty place gives a JSON null, so the hand's array keeps one entry per place. A card counts
// as flying during its reveal as well as on its way, so false means it has settled.
ordered_json CardJson(const CardController* c) {
    if (!c) return nullptr;
    ordered_json j;
    j["slot"] = c->slot;
    j["type"] = CardTypeName(c->type);
    j["subject"] = CardSubjectName(c->subject);
    j["effectBound"] = c->effectBound;
    j["staminaNumber"] = c->staminaNumber;
    j["flying"] = c->moveCardInPosition || c->revealing();
    return j;
}

std::string KindName(const GameObject& o) { return ObjectsName(KindOf(o)); }

// Gives null both when the reference is empty and when its object lacks the component, so callers
// need a single check.
template <class T>
T* FromRef(const ObjectRef& r) {
    GameObject* o = r.get();
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

ordered_json GameDump::Make(const World& w) {
    const GameManager* gm = GameManager::instance();
    ordered_json j;
    // The level comes from the manager, but lives, stamina, shield and invisibility come from the
    // shared state, which needs no manager.
    j["level"] = gm ? gm->level : 0;
    ScoreManager* sm = ScoreManager::instance();
    j["score"] = sm ? sm->score : 0;
    j["lifes"] = State().prisoner.lifes;
    j["stamina"] = State().prisoner.stamina;
    j["shield"] = State().prisoner.shieldOn;
    j["invisible"] = State().prisoner.invisible;
    j["holdPlayer"] = gm ? gm->holdPlayer : 0;
    j["gameStart"] = gm && gm->GAMESTART;
    j["gamePaused"] = gm && gm->GAMEPAUSED;
    j["infinite"] = gm && gm->INFINITE;
    j["frame"] = w.time().frameCount;
    GameObject* active = gm ? gm->ACTIVECHARACTER.get() : nullptr;
    // Both arms are made JSON values by hand so that the empty case stays a JSON null instead of
    // being converted towards a string.
    j["activeCharacter"] = active ? ordered_json(KindName(*active)) : ordered_json(nullptr);

    CardBoardManager* hand = CardBoardManager::instance();
    ordered_json cards = ordered_json::array();
    if (hand)
        for (auto& c : hand->cards) cards.push_back(CardJson(c.get()));
    j["hand"] = cards;
    j["actionCard"] = hand ? CardJson(hand->ACTIONCARD.get()) : ordered_json(nullptr);

    ordered_json objects = ordered_json::array();
    for (GameObject* o : w.Objects()) {
        // Checks the whole hierarchy, so pieces under a switched-off board root are left out even
        // if they are active themselves. Cards in the hand keep the card tag, and a slot other
        // than -1 tells them from cards still lying on the board.
        if (!o->activeInHierarchy() || !IsBoardTag(o->tag)) continue;
        if (o->tag == Tags::Card)
            if (auto* c = o->GetComponent<CardController>(); c && c->slot != -1) continue;  // in the hand
        ordered_json e;
        e["kind"] = KindName(*o);
        e["tag"] = o->tag;
        Cell c = CellOf(o->position());
        e["x"] = c.x;
        e["y"] = c.y;
        if (o->tag == Tags::Enemy || o->tag == Tags::Allied)
            if (auto* l = o->GetComponent<EnemyLocker>()) e["lockedTurns"] = l->lockedTurns;
        objects.push_back(e);
    }
    j["objects"] = objects;
    j["cycle"] = gm ? gm->cyclesStarted : 0;
    TeleTvSuppliesAndDoor* tv = TeleTvSuppliesAndDoor::instance();
    j["doorOpen"] = tv && tv->becomeDoor;
    // A character whose object no longer exists is written as "gone" rather than skipped;
    // otherwise the later entries would move up and turnIndex would point at the wrong one.
    ordered_json turns = ordered_json::array();
    if (gm)
        for (auto& r : gm->characters) turns.push_back(r ? KindName(*r.get()) : std::string("gone"));
    j["turnList"] = turns;
    j["turnIndex"] = gm ? gm->turnIndex : 0;
    ordered_json log = ordered_json::array();
    for (auto& line : w.services().log.lines()) log.push_back(line);
    j["log"] = log;

    j["screen"] = GameQueries::Screen(w);
    auto* go = FromRef<GameOverManager>(MainSceneRefs().gameOverManager);
    j["ending"] = go && !go->ending().empty() ? ordered_json(go->ending()) : ordered_json(nullptr);
    j["subtitle"] = go && !go->subtitle().empty() ? ordered_json(go->subtitle()) : ordered_json(nullptr);
    auto* tut = FromRef<TutorialManager>(MainSceneRefs().tutorialOverlay);
    // The overlay being active is not enough: a game must have started too, or the step is null.
    bool inTutorial = gm && gm->GAMESTART && tut && tut->gameObject().activeInHierarchy();
    j["tutorialStep"] = inTutorial ? ordered_json(tut->tutIndex()) : ordered_json(nullptr);
    // Only while it is open: what the history panel shows, its plot as bar heights (pixels), oldest first.
    if (const HistoryPanel* hp = HistoryPanel::instance(); hp && hp->isOpen()) {
        ordered_json panel;
        panel["summary"] = hp->summaryLabel ? hp->summaryLabel->text : "";
        panel["empty"] = hp->emptyLabel ? hp->emptyLabel->text : "";
        ordered_json bars = ordered_json::array();
        for (auto& b : hp->bars)
            if (b && b->gameObject().activeInHierarchy()) bars.push_back(b->rect.h);
        panel["bars"] = bars;
        // Each row is joined as line, cause, mark. The first separator is written even if the
        // cause is empty, while the mark brings its own only when it has text, so a bare line "A"
        // becomes "A | ". Rows without text are unused and skipped.
        ordered_json rows = ordered_json::array();
        for (auto& r : hp->rows)
            if (r.line && !r.line->text.empty())
                rows.push_back(r.line->text + " | " + (r.cause ? r.cause->text : "") +
                               (r.mark && !r.mark->text.empty() ? " | " + r.mark->text : ""));
        panel["rows"] = rows;
        j["historyPanel"] = panel;
    }

    // Only while the player aims with the preview on: the cells it marks for the enemies' next turn.
    if (const ThreatPreview* tp = ThreatPreview::instance(); tp && !tp->marks().empty()) {
        ordered_json marks = ordered_json::array();
        for (const ThreatPreview::Mark& m : tp->marks())
            marks.push_back({{"x", m.cell.x}, {"y", m.cell.y}, {"attack", m.attack}, {"possible", m.possible}});
        j["threatMarks"] = marks;
    }

    // Only while one shows: what the game tells the player it could not do.
    if (const NoticeBoard* nb = NoticeBoard::instance(); nb && !nb->shown().empty()) j["notice"] = nb->shown();
    // Only while one is played: the run under way is the day's run (the stats bar's mark).
    if (const RunHistory* h = RunHistory::instance(); h && h->dailyUnderway()) j["dailyRun"] = true;

    // The records and medal counters as the preference store holds them.
    const PrefStore& prefs = w.services().prefs;
    // Read from the store and not from the run, so these can differ from the score and level
    // above.
    ordered_json records;
    for (const char* key : {"BestScore", "BestLevel"}) records[key] = prefs.GetInt(key);
    j["records"] = records;
    ordered_json medals;
    for (const char* key : {"Killer", "Knifer", "Gunner", "Bomber", "Miner", "Brainwash", "Topgunner", "General",
                            "Killer50", "Infinite"})
        medals[key] = prefs.GetInt(key);
    j["medals"] = medals;

    // Only with a games service on a server: how the game stands with it, and its last run.
    if (GamesServiceClient* c = w.services().online) {
        // Indexed by the link state's numeric value, so the names must follow the order of that
        // enum; a new state needs a new name here. The board states further down work the same
        // way.
        static const char* const kLinks[] = {"connecting", "online", "offline"};
        ordered_json g;
        g["link"] = kLinks[static_cast<int>(c->link())];
        g["player"] = c->player();
        g["name"] = c->name();
        g["outbox"] = c->outbox().entries().size();
        if (const RunReport* run = w.services().runs ? w.services().runs->lastRun() : nullptr) {
            ordered_json last;
            last["ranked"] = run->ranked;
            if (!run->ranked) last["unranked"] = run->unranked;
            last["daily"] = run->daily;
            if (!run->requests.empty()) {
                // A daily run with more than one request is followed by its second, any other run
                // by its first: [a, b] gives b when daily and a when not, and a daily [a] gives a.
                // The check for an empty list above keeps index 0 valid.
                const auto news = c->NewsOf(run->requests[run->daily && run->requests.size() > 1 ? 1 : 0]);
                last["waiting"] = news.waiting;
                // Until a verdict is there, only "waiting" is written; the reason is added only
                // when the verdict has one.
                if (news.verdict) {
                    last["run"] = news.verdict->run;
                    last["status"] = news.verdict->status;
                    last["rank"] = news.verdict->rank;
                    last["total"] = news.verdict->total;
                    if (!news.verdict->reason.empty()) last["reason"] = news.verdict->reason;
                }
            }
            g["lastRun"] = last;
        }
        if (const RecordsPanel* p = RecordsPanel::instance();
            p && p->isOpen() && p->tab() != RecordsPanel::Tab::yours) {
            // The open tab names the board to look up. The rows themselves are given as counts,
            // and rank, total and the picked row appear only when they have a value.
            const auto& b = c->board(p->BoardOf(p->tab()));
            static const char* const kStates[] = {"idle", "loading", "ready", "offline"};
            ordered_json board;
            board["id"] = p->BoardOf(p->tab());
            board["state"] = kStates[static_cast<int>(b.state)];
            board["top"] = b.top.size();
            board["around"] = b.around.size();
            if (b.rank) board["rank"] = *b.rank;
            if (b.total) board["total"] = *b.total;
            if (p->picked()) board["picked"] = *p->picked();
            g["board"] = board;
        }
        j["gamesService"] = g;
    }
    return j;
}

// Indented by two spaces and ended with a newline, so the text can be written out as a file as it
// is.
std::string GameDump::Text(const World& w) { return Make(w).dump(2) + "\n"; }

}  // namespace zarvik

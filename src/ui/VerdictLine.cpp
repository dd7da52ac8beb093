/*
 * Each frame, turns the state of the player's last run into text for two labels: one while a
 * game-over ending is set, the other while no game has started. The panel text is rebuilt from the
 * service's news every time, so a later verdict replaces the waiting line. Showing a verdict also
 * marks it told, and once the panel has reported a run, the menu line finds nothing more to say.
 */
#include "ui/VerdictLine.h"

#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "platform/RunCues.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/online/GamesServiceClient.h"
#include "ui/BoardLines.h"

namespace zarvik {

namespace {
void Say(const ComponentRef<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get(); l && l->text != text) l->text = text;
}
}  // namespace

std::string VerdictLine::PanelText() {
    Services& services = world().services();
    GamesServiceClient* client = services.online;
    const RunReport* run = services.runs ? services.runs->lastRun() : nullptr;
    if (!client || !run) return "";
    runSeen_ = true;
    if (!run->ranked) return run->unranked;
    // A ranked daily tells its day's board; every other run the all-time one.
    const size_t which = run->daily && run->requests.size() > 1 ? 1 : 0;
    const GamesServiceClient::RunNews news = client->NewsOf(run->requests[which]);
    // A pending verdict stays untold, so its final result can still be announced later.
    if (news.verdict && news.verdict->status != "pending") client->MarkTold(news.verdict->run);
    return BoardLines::Verdict(news, run->daily, client->link() == GamesServiceClient::Link::online);
}

std::string VerdictLine::MenuText() {
    GamesServiceClient* client = world().services().online;
    if (!client || runSeen_) return "";
    const Outbox::Verdict* untold = client->Untold();
    if (!untold) return "";
    const bool today = ServiceApi::DateOfBoard(untold->board).has_value();
    GamesServiceClient::RunNews news;
    news.verdict = *untold;
    return "LAST RUN " + BoardLines::Verdict(news, today, true);
}

void VerdictLine::Update() {
    const GameOverManager* g = gameOver.get();
    const bool over = g && !g->ending().empty();
    Say(panelLine, over ? PanelText() : "");
    const GameManager* gm = GameManager::instance();
    const bool onMenu = gm && !gm->GAMESTART && !over;
    const std::string menu = onMenu ? MenuText() : "";
    if (TextLabel* l = menuLine.get(); l && !menu.empty() && l->text != menu) {
        // Said once: told now, it stays on this menu until a run starts.
        if (GamesServiceClient* client = world().services().online)
            if (const Outbox::Verdict* untold = client->Untold()) client->MarkTold(untold->run);
    }
    // On the menu, an empty text leaves the label as it is: once the verdict is marked told,
    // MenuText may return nothing on the next frame, and writing that would wipe the line just
    // shown. Off the menu, the label is cleared.
    if (!menu.empty() || !onMenu) Say(menuLine, menu);
}

}  // namespace zarvik

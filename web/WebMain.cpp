// The game in a browser: the desktop's scenes, rules, renderer and input through SDL2 for the
// web, every game frame through the same frame driver, the data directory in IndexedDB, and the
// browser's own loop calling one shown frame at a time (requestAnimationFrame: nothing runs
// while the tab is hidden).
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "WatchedRun.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "frontend/sdl/SdlFrontEnd.h"
#include "frontend/web/FetchTransport.h"
#include "frontend/web/WebFiles.h"
#include "frontend/web/WebStorage.h"
#include "scenes/GameDump.h"
#include "scenes/GameQueries.h"
#include "scenes/KeyTouches.h"
#include "scenes/MisTapGuard.h"
#include "scenes/ScreenForms.h"
#include "ui/SettingsPanel.h"

using namespace zarvik;

namespace {

// The time each shown frame took in the game's own code (its game frames and its drawing), for
// the page's benchmark.
struct FrameTimes {
    std::vector<double> ms;
    void Add(double t) {
        if (ms.size() < 100000) ms.push_back(t);
    }
    std::string Json() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double t : sorted) total += t;
        auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]; };
        return "{\"frames\":" + std::to_string(sorted.size()) + ",\"meanMs\":" +
               std::to_string(sorted.empty() ? 0.0 : total / static_cast<double>(sorted.size())) + ",\"medianMs\":" +
               std::to_string(at(0.5)) + ",\"p95Ms\":" + std::to_string(at(0.95)) + ",\"maxMs\":" +
               std::to_string(sorted.empty() ? 0.0 : sorted.back()) + "}";
    }
};

struct WebGame {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<KeyTouches> keys;
    WebStorage storage;
    SdlFrontEnd front;
    FrameTimes times;
    bool firstShown = false;
};

WebGame* game = nullptr;

EM_JS(void, zarvik_page_first_frame, (), { if (Module.zarvikFirstFrame) Module.zarvikFirstFrame(); });
// The games service's server the page names (boot.js reads it from the page), or "".
EM_JS(char*, zarvik_page_games_service, (), {
    var url = Module.zarvikGamesService || "";
    var size = lengthBytesUTF8(url) + 1;
    var p = _malloc(size);
    stringToUTF8(url, p, size);
    return p;
});
EM_JS(void, zarvik_page_failed, (const char* why), { if (Module.zarvikFailed) Module.zarvikFailed(UTF8ToString(why)); });

// One frame of the browser's loop: a picked file, the frame itself, then the storage.
void Frame() {
    for (auto& bytes : WebFiles::TakePicked())
        if (SettingsPanel* panel = SettingsPanel::instance()) panel->Imported(bytes);
    const double start = emscripten_get_now();
    if (!game->front.ShowFrame()) {
        emscripten_cancel_main_loop();
        game->front.Close();
        return;
    }
    game->times.Add(emscripten_get_now() - start);
    game->storage.Frame();
    if (!game->firstShown) {
        game->firstShown = true;
        zarvik_page_first_frame();
    }
}

}  // namespace

int main() {
    game = new WebGame();  // lives as long as the page
    const auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    GameSession::Online online;
    {
        char* url = zarvik_page_games_service();
        online.url = url;
        free(url);
    }
    // Only an address of the web's own kinds: anything else leaves the game as it always was.
    if (online.url.rfind("http://", 0) != 0 && online.url.rfind("https://", 0) != 0) online.url.clear();
    online.transport = [] { return std::make_unique<FetchTransport>(); };
    game->session =
        std::make_unique<GameSession>(WebStorage::kDataDir, seed, false, true, GameSession::Prepare{}, true, online);
    GameSession& session = *game->session;
    if (session.busy) {
        // Nothing of the storage is touched: the other tab's game is the one that plays.
        zarvik_page_failed("Zarvik is open in another tab or window of this browser; play it there, or close it and reload");
        return 1;
    }
    if (!session.error.empty()) std::cerr << "zarvik: " << session.error << " (playing without saving)\n";
    Services& services = *session.services;
    services.whenStored = [](std::function<void()> then) { game->storage.WhenStored(std::move(then)); };
    services.offerFile = WebFiles::Offer;
    services.pickFile = WebFiles::Pick;
    // The scene again, now that the panel can offer EXPORT and IMPORT.
    session.LoadMainScene();
    // The player is told once a run, as of a write that failed on a disk, in the browser's words.
    services.storagePlace = "in this browser";
    if (auto problem = WebStorage::Problem()) services.WriteFailed("Browser storage: " + *problem);
    game->storage.onFailed = [](const std::string& why) {
        if (game && game->session) game->session->services->WriteFailed("Browser storage write failed: " + why);
    };

    // The player's touches pass the mis-tap guard, as in the desktop's window.
    session.driver->filter = MisTapGuard::FilterFrame;
    SdlOptions options;
    options.pauseWhenHidden = true;
    // A wide screen (a phone on its side, a computer's browser) lays out as the desktop's window does.
    options.form = ScreenForms::Of;
    // A desktop browser's keys play as the window's do (the TIPS list them): each is a finger's
    // touch where the real finger gave none.
    game->keys = std::make_unique<KeyTouches>(*session.world);
    options.onKey = [](const std::string& k) { game->keys->Press(k); };
    session.driver->source = [](Input& in) { game->keys->Fill(in); };
    // A verified run's recording plays in the page as in a window.
    services.watchRun = WatchIn(game->front, services);
    if (!game->front.Open(*session.driver, options)) {
        zarvik_page_failed(game->front.lastError().c_str());
        return 1;
    }
    // A page is not closed by the game: QUIT would stop its loop and leave a dead black page, so
    // the pause panel offers none (the window's front end gave it one).
    services.quit = nullptr;
    // The browser calls Frame at the display's rate and never while the tab is hidden.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

// What the page's tests and benchmarks read: the JSON dump, where a shown button (by its script
// name or its object's name; null when hidden), a hand slot or a world point is on the logical 540 x 960 screen, where
// the page shows a logical point, a label's text, whether the prisoner may aim, and how many syncs the storage has finished.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zarvik_dump() {
    static std::string text;
    text = game && game->session ? GameDump::Text(*game->session->world) : "{}";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zarvik_button(const char* name) {
    static std::string text;
    text = "null";
    if (!game || !game->session || !name) return text.c_str();
    World& world = *game->session->world;
    // A script's name for it ("start", "close-intro"...) or its object's ("ExportButton").
    Button* b = GameQueries::FindButton(world, name);
    if (!b)
        if (GameObject* o = world.FindByName(name)) b = o->GetComponent<Button>();
    // A hidden button is nowhere: a touch there would not reach it.
    if (b && b->gameObject().activeInHierarchy()) {
        const UiRect& r = b->rect;
        text = "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
               std::to_string(r.h) + "]";
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zarvik_screen_point(float x, float y) {
    static std::string text;
    text = "null";
    if (!game || !game->session) return text.c_str();
    const Vec2 p = game->session->world->camera.WorldToScreenPoint({x, y, 0});
    text = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zarvik_slot_point(int slot) {
    static std::string text;
    text = "null";
    if (!game || !game->session) return text.c_str();
    if (auto w = GameQueries::SlotPoint(slot)) {
        const Vec2 p = game->session->world->camera.WorldToScreenPoint({w->x, w->y, 0});
        text = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zarvik_label(const char* name) {
    static std::string text;
    text = "null";
    if (!game || !game->session || !name) return text.c_str();
    if (GameObject* o = game->session->world->FindByName(name))
        if (TextLabel* l = o->GetComponent<TextLabel>()) text = nlohmann::json(l->text).dump();
    return text.c_str();
}

// Where the page shows a point of the logical screen, in CSS pixels of the canvas (null where it shows none).
EMSCRIPTEN_KEEPALIVE const char* zarvik_page_point(float x, float y) {
    static std::string text;
    text = "null";
    Vec2 p;
    if (game && game->front.WindowPoint({x, y}, p)) text = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int zarvik_may_aim() {
    return GameQueries::PlayerMayAim() ? 1 : 0;
}

// The shown frames' times since the last call (and whether every frame is drawn from now on).
EMSCRIPTEN_KEEPALIVE const char* zarvik_frame_times(int drawEveryFrame) {
    static std::string text;
    text = "null";
    if (!game) return text.c_str();
    text = game->times.Json();
    game->times.ms.clear();
    game->front.DrawEveryFrame(drawEveryFrame != 0);
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int zarvik_syncs_done() {
    return WebStorage::SyncsDone();
}

// Whether a run is being watched (the page shows its world in place of the game's).
EMSCRIPTEN_KEEPALIVE int zarvik_watching() {
    return game && game->front.showing() ? 1 : 0;
}

// The page saw the network come back.
EMSCRIPTEN_KEEPALIVE void zarvik_network_returned() {
    if (game && game->session && game->session->client) game->session->client->NetworkReturned();
}
}

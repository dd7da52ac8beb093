// Every panel's words and buttons lie inside its frame, on its dark ground: never on the frame's
// border nor past it. The frame's inside is its picture less the border its art draws round the
// ground, at the size the picture is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/Button.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "scenes/PanelPlaces.h"
#include "ui/TipsBoardController.h"

namespace zarvik {
namespace {

// Where a picture is drawn on the logical screen.
UiRect Drawn(const World& w, const SpriteRenderer& sr) {
    if (sr.screenSpace) return sr.rect;
    const Vec3 at = sr.gameObject().position() + Vec3{sr.offset.x, sr.offset.y, 0};
    const Vec2 c = w.camera.WorldToScreenPoint(at);
    const float ppu = w.camera.pixelsPerUnit;
    return {c.x - sr.size.x * ppu / 2, c.y - sr.size.y * ppu / 2, sr.size.x * ppu, sr.size.y * ppu};
}

// Where a label's words may go: its box, on the screen or round its object.
UiRect Box(const World& w, const TextLabel& l) {
    if (!l.worldSpace) return l.rect;
    const Vec2 c = w.camera.WorldToScreenPoint(l.gameObject().position());
    return {c.x - l.rect.w / 2, c.y - l.rect.h / 2, l.rect.w, l.rect.h};
}

bool Within(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

std::string Show(const UiRect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + "}";
}

class PanelFrames : public ::testing::Test {
protected:
    void SetUp() override {
        auto dir = AssetPaths::Find();
        ASSERT_TRUE(dir);
        std::string error;
        ASSERT_TRUE(atlas.Load(*dir, error)) << error;
    }
    // The frame's inside: `border` art pixels of the picture's edge (its dark line and its
    // coloured one) taken off each side, scaled as the picture is drawn.
    UiRect Inside(const UiRect& drawn, const std::string& sprite, int border) const {
        const PixelArt* art = atlas.Art(sprite);
        EXPECT_TRUE(art) << sprite;
        if (!art) return drawn;
        const float bx = drawn.w * static_cast<float>(border) / static_cast<float>(art->width);
        const float by = drawn.h * static_cast<float>(border) / static_cast<float>(art->height);
        return {drawn.x + bx, drawn.y + by, drawn.w - 2 * bx, drawn.h - 2 * by};
    }
    // Every shown button and label under `root` (but `except`) lies inside `inside`.
    void ExpectInside(TestGame& g, GameObject& root, const UiRect& inside,
                      const std::vector<std::string>& except = {}) {
        int seen = 0;
        for (GameObject* o : g.world->Objects()) {
            if (!o->activeInHierarchy() || !IsUnder(o, &root)) continue;
            if (std::find(except.begin(), except.end(), o->name()) != except.end()) continue;
            if (const Button* b = o->GetComponent<Button>(); b && b->enabled && !b->swallowsOnly) {
                ++seen;
                EXPECT_TRUE(Within(b->rect, inside))
                    << o->name() << " " << Show(b->rect) << " not inside " << Show(inside);
            }
            if (const TextLabel* l = o->GetComponent<TextLabel>(); l && !l->text.empty()) {
                const UiRect box = Box(*g.world, *l);
                // A line of a scrolling list shows only while its box lies in the list's window.
                if (l->within.w > 0 && !Within(box, l->within)) continue;
                ++seen;
                EXPECT_TRUE(Within(box, inside))
                    << "\"" << l->text << "\" " << Show(box) << " not inside " << Show(inside);
            }
        }
        EXPECT_GT(seen, 0);
    }
    static bool IsUnder(const GameObject* o, const GameObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
    SpriteAtlas atlas;
};

// The tips board's lines, at rest and scrolled to their end, lie on the board's dark ground; its
// pictures stay in the board's place, under the stats bar, however far it is scrolled.
TEST_F(PanelFrames, TheTipsLinesLieInsideTheirFrameAndItNeverCoversTheStatsBar) {
    TestGame g(7);
    g.LoadBoard({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "P........K"});
    g.Step();
    g.TapButton(*g.world->FindByName("TipsButton")->GetComponent<Button>());
    g.Step(40);
    GameObject* board = g.world->FindByName("TipsBoard");
    ASSERT_TRUE(board);
    auto* tips = g.world->FindByName("TipsPanel")->GetComponent<TipsBoardController>();
    ASSERT_TRUE(tips);
    for (bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled to the end" : "at rest");
        if (scrolled) g.Drag({{4.5f, -3.0f}, {4.5f, -3.0f + tips->yMax + 1.0f}}, 4);
        // The frame: the largest of the board's pictures.
        const SpriteRenderer* frame = nullptr;
        float largest = 0;
        for (GameObject* o : g.world->Objects()) {
            if (!o->activeInHierarchy() || !IsUnder(o, board)) continue;
            for (auto& c : o->components())
                if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && sr->enabled && !sr->sprite.empty()) {
                    const UiRect d = Drawn(*g.world, *sr);
                    EXPECT_GE(d.y, PanelPlaces::kTips.y - 0.5f) << o->name() << " covers the stats bar " << Show(d);
                    if (d.w * d.h > largest) {
                        largest = d.w * d.h;
                        frame = sr;
                    }
                }
        }
        ASSERT_TRUE(frame);
        ExpectInside(g, *board, Inside(Drawn(*g.world, *frame), frame->sprite, 2), {"TipsFoot", "CloseTipsButton"});
    }
}

// The menu in each of its states (at launch, over a saved run, over a paused game in a window) and
// the settings over it (with EXPORT and IMPORT) keep their title and every button on the menu's
// dark ground, inside its frame.
TEST_F(PanelFrames, TheMenusAndTheSettingsTitleAndButtonsLieInsideTheirFrame) {
    struct Screen {
        const char* name;
        const char* root;
        std::function<void(TestGame&)> show;
    };
    const Screen screens[] = {
        {"menu", "Menu", [](TestGame&) {}},
        {"menu over a saved run", "Menu",
         [](TestGame& g) {
             g.prefs.SetInt("SavedGame", 1);
             g.gm()->gameSavedToLoad = true;
         }},
        {"pause panel", "Menu",
         [](TestGame& g) {
             g.TapButton(*g.world->FindByName("StartButtonL")->GetComponent<Button>());
             g.Step(40);
             ASSERT_TRUE(g.UntilPlayerTurn());
             g.services.quit = [] {};
             g.TapButton(*g.world->FindByName("PauseButton")->GetComponent<Button>());
             ASSERT_TRUE(g.gm()->GAMEPAUSED);
         }},
        {"settings", "SettingsView",
         [](TestGame& g) { g.TapButton(*g.world->FindByName("SettingsButton")->GetComponent<Button>()); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        TestGame g(7);
        g.services.offerFile = [](const std::string&, const std::vector<uint8_t>&) {};
        g.services.pickFile = [] {};
        g.world->LoadSceneNow("MainScene");
        g.Step();
        s.show(g);
        g.Step(140);
        GameObject* root = g.world->FindByName(s.root);
        ASSERT_TRUE(root && root->activeInHierarchy());
        ExpectInside(g, *root, Inside(PanelPlaces::kMenu, "menu_panel", 2));
    }
}

// The game-over panel keeps its words and RETRY and MENU on its dark ground, inside its red frame,
// and a daily run's mark over the buttons clear of them.
TEST_F(PanelFrames, TheGameOverPanelsWordsAndButtonsLieInsideItsFrame) {
    TestGame g(7);
    if (GameObject* panel = g.world->FindByName("GameOverPanel")) panel->SetActive(true);
    GameObject* canvas = g.world->FindByName("GameOverCanvas");
    ASSERT_TRUE(canvas);
    canvas->SetActive(true);
    g.Step();
    GameObject* daily = g.world->FindByName("GameOverDaily");
    ASSERT_TRUE(daily);
    TextLabel& mark = *daily->GetComponent<TextLabel>();
    mark.text = "DAILY 2026-12-21";
    ExpectInside(g, *canvas, Inside(PanelPlaces::kGameOver, "gameover_panel", 2));
    for (const char* name : {"RetryButton", "MainMenuButton"}) {
        const UiRect b = g.world->FindByName(name)->GetComponent<Button>()->rect;
        EXPECT_TRUE(mark.rect.y + mark.rect.h <= b.y + 0.5f) << "the daily mark runs under " << name;
    }
}

// The past runs, a full page of them at either text size, keep every line on the history panel's
// ground, inside its blue frame (three pixels of its art), CLOSE under it.
TEST_F(PanelFrames, ThePastRunsLieInsideTheirFrame) {
    TestGame g(7);
    g.TapButton(*g.world->FindByName("HistoryButton")->GetComponent<Button>());
    g.Step(5);
    GameObject* view = g.world->FindByName("HistoryView");
    ASSERT_TRUE(view && view->activeInHierarchy());
    // Every line as long as a run's lines come.
    for (GameObject* o : g.world->Objects())
        if (TextLabel* l = o->GetComponent<TextLabel>();
            l && o->activeInHierarchy() && o->name().rfind("HistoryRow", 0) == 0)
            l->text = o->name().rfind("HistoryRowCause", 0) == 0 ? "killed by a guard with a shotgun on level 10"
                                                                 : "2026-12-21   SCORE 1250";
    const SpriteRenderer* frame = g.world->FindByName("HistoryFrame")->GetComponent<SpriteRenderer>();
    ExpectInside(g, *view, Inside(frame->rect, "history_panel", 3), {"CloseHistoryButton"});
}

}  // namespace
}  // namespace zarvik

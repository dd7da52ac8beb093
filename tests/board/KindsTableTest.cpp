// The kinds table against what the game builds and reads: each kind's template makes an object
// with the kind's tag, name and picture that the save and the bot know as that kind; the map
// characters are all different; the C# save checker declares the same saved kinds in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/BoardKinds.h"
#include "core/PlayerWords.h"
#include "enemies/TurnCharacter.h"
#include "harness/TestGame.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "save/ObjectKind.h"
#include "savefile/SavedGameboard.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

namespace {

// Walks the object and its descendants depth first, adding each renderer's sprite to the caller's
// set, so a picture used twice counts once. Children are held as handles, which is why the world
// is needed; a handle that no longer resolves is skipped.
void CollectSprites(World& w, GameObject& o, std::set<std::string>& out) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get())) out.insert(r->sprite);
    for (ObjectHandle h : o.transform.children)
        if (GameObject* c = w.Get(h)) CollectSprites(w, *c, out);
}

TEST(KindsTable, EveryKindsTemplateMakesWhatItsRowSays) {
    TestGame g(5);
    size_t made = 0;
    for (const BoardKind& k : kBoardKinds) {
        SCOPED_TRACE(ObjectsName(k.code));
        const Template& t = Templates().Of(k.code);
        // The empty kind must have no template, and its row leaves the loop here, before the count
        // at the end.
        if (k.code == Objects::empty) {
            EXPECT_FALSE(t) << "the empty cell is made of nothing";
            continue;
        }
        // A missing template ends the whole test, as the lines below would have nothing to
        // instantiate.
        ASSERT_TRUE(t) << "the scene gives the kind no template";
        EXPECT_EQ(t.name, k.name);
        GameObject& o = g.world->Instantiate(t, Cell{4, 4}.ToWorld());
        EXPECT_EQ(o.tag, k.tag);
        EXPECT_EQ(KindOf(o), k.code) << "the save and the bot would not know it";
        std::set<std::string> sprites;
        CollectSprites(*g.world, o, sprites);
        EXPECT_TRUE(sprites.count(k.sprite)) << "its picture " << k.sprite << " is not on it";
        // Compared both ways: a kind marked as a character must have the component, and one not
        // marked must lack it.
        EXPECT_EQ(o.GetComponent<TurnCharacter>() != nullptr, k.character) << "its code takes its turns";
        // Each kind is built on the same cell, so the object is destroyed and a frame run before
        // the next one is made.
        g.world->Destroy(o.handle());
        g.Step();
        ++made;
    }
    // One row, the empty kind, is not made; a table with a row too few or too many fails here.
    EXPECT_EQ(made, kObjectsCount - 1);
}

TEST(KindsTable, MapCharactersAndNamesAreTheirKindsAlone) {
    std::set<char> legend;
    std::set<std::string> names, inner;
    for (const BoardKind& k : kBoardKinds) {
        EXPECT_TRUE(legend.insert(k.legend).second) << "map character " << k.legend << " twice";
        if (k.code != Objects::empty) {
            EXPECT_TRUE(names.insert(k.name).second) << "object name " << k.name << " twice";
        }
        // Rows with an empty inner name are left out, so several kinds may go without one.
        if (*k.inner) {
            EXPECT_TRUE(inner.insert(k.inner).second) << "inner name " << k.inner << " twice";
        }
    }
}

// The tips board tells what every kind that takes turns does, its numbers read from its row.
TEST(KindsTable, TheTipsSayWhatEachKindThatTakesTurnsDoes) {
    TestGame g(5);
    std::set<std::string> lines;
    for (GameObject* o : g.world->Objects())
        if (o->name() == "TipLine")
            if (auto* l = o->GetComponent<TextLabel>()) lines.insert(l->text);
    // The line must match the tip exactly, and a brace left in it fails too, as a value that was
    // not filled in.
    for (const BoardKind& k : kBoardKinds) {
        if (!k.character) continue;
        const std::string tip = PlayerWords::KindTip(k);
        EXPECT_TRUE(lines.count(tip)) << "no tips line for the " << k.playerName << ": " << tip;
        EXPECT_EQ(tip.find('{'), std::string::npos) << tip;
    }
    // The loop compares the board only with what KindTip returns, so a wrong number in both would
    // pass it. These written-out sentences pin the numbers themselves.
    EXPECT_EQ(PlayerWords::KindTip(Kind(Objects::rifleEnemy)), "GUARD WITH A RIFLE: fires 5 cells in line");
    EXPECT_EQ(PlayerWords::KindTip(Kind(Objects::bomberEnemy)), "BOMBER: throws bombs 3 to 4 cells in line");
    EXPECT_EQ(PlayerWords::KindTip(Kind(Objects::minesEnemy)), "MINE LAYER: lays a mine every 6 steps");
}

// The save checker is C#: its enumeration of the saved kinds is read from its source.
TEST(KindsTable, TheSaveCheckerDeclaresTheSameSavedKinds) {
    const std::filesystem::path cs = std::filesystem::path(ZARVIK_TEST_DATA) / ".." / "interop" / "SaveChecker.cs";
    std::ifstream in(cs);
    ASSERT_TRUE(in) << cs;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Found as plain text, so the declaration must keep this exact spelling and spacing, with the
    // brace on the same line.
    const std::string start = "public enum Objects {";
    size_t a = text.find(start);
    ASSERT_NE(a, std::string::npos);
    size_t b = text.find('}', a);
    std::string body = text.substr(a + start.size(), b - a - start.size());
    std::vector<std::string> declared;
    std::stringstream items(body);
    // Splits at commas and trims each piece. A comma after the last name leaves a piece of blanks,
    // which trims to nothing and is dropped. Anything else beside a name, such as an assigned
    // value or a comment, stays in the piece and makes the comparison fail.
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(" \n\r\t"));
        item.erase(item.find_last_not_of(" \n\r\t") + 1);
        if (!item.empty()) declared.push_back(item);
    }
    std::vector<std::string> table;
    for (const BoardKind& k : kBoardKinds) table.push_back(ObjectsName(k.code));
    EXPECT_EQ(declared, table) << "tests/interop/SaveChecker.cs must declare the kinds of savefile/Objects.h, in order";
}

}  // namespace

}  // namespace zarvik

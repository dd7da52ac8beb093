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
#include "harness/TestGame.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "save/ObjectKind.h"
#include "savefile/SavedGameboard.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

namespace {

void CollectSprites(World& w, GameObject& o, std::set<std::string>& out) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get())) out.insert(r->sprite);
    for (ObjectHandle h : o.transform.children)
        if (GameObject* c = w.Get(h)) CollectSprites(w, *c, out);
}

TEST(KindsTable, EveryKindsTemplateMakesWhatItsRowSays) {
    TestGame g(5);
    int made = 0;
    for (const BoardKind& k : kBoardKinds) {
        SCOPED_TRACE(ObjectsName(k.code));
        if (!k.made) {
            EXPECT_EQ(k.code, Objects::empty) << "only the empty cell has no template";
            continue;
        }
        const Template& t = Templates().*(k.made);
        ASSERT_TRUE(t) << "the scene gives the kind no template";
        EXPECT_EQ(t.name, k.name);
        GameObject& o = g.world->Instantiate(t, Cell{4, 4}.ToWorld());
        EXPECT_EQ(o.tag, k.tag);
        EXPECT_EQ(KindOf(o), k.code) << "the save and the bot would not know it";
        std::set<std::string> sprites;
        CollectSprites(*g.world, o, sprites);
        EXPECT_TRUE(sprites.count(k.sprite)) << "its picture " << k.sprite << " is not on it";
        g.world->Destroy(o.handle());
        g.Step();
        ++made;
    }
    EXPECT_EQ(made, kObjectsMax);
}

TEST(KindsTable, MapCharactersAndNamesAreTheirKindsAlone) {
    std::set<char> legend;
    std::set<std::string> names;
    for (const BoardKind& k : kBoardKinds) {
        EXPECT_TRUE(legend.insert(k.legend).second) << "map character " << k.legend << " twice";
        if (k.made) {
            EXPECT_TRUE(names.insert(k.name).second) << "object name " << k.name << " twice";
        }
        if (k.enemy) {
            EXPECT_TRUE(k.character) << k.name << ": an enemy takes turns";
            EXPECT_TRUE(k.perLevel) << k.name << ": a level says how many it gets";
        }
        // Whatever takes turns is named in the game's lines (a death's cause, the line under the board).
        if (k.character) {
            EXPECT_STRNE(k.inner, "") << k.name << " has no name for the player";
        }
    }
}

// The save checker is C#: its enumeration of the saved kinds is read from its source.
TEST(KindsTable, TheSaveCheckerDeclaresTheSameSavedKinds) {
    const std::filesystem::path cs = std::filesystem::path(ZARVIK_TEST_DATA) / ".." / "interop" / "SaveChecker.cs";
    std::ifstream in(cs);
    ASSERT_TRUE(in) << cs;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string start = "public enum Objects {";
    size_t a = text.find(start);
    ASSERT_NE(a, std::string::npos);
    size_t b = text.find('}', a);
    std::string body = text.substr(a + start.size(), b - a - start.size());
    std::vector<std::string> declared;
    std::stringstream items(body);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(" \n\r\t"));
        item.erase(item.find_last_not_of(" \n\r\t") + 1);
        if (!item.empty()) declared.push_back(item);
    }
    std::vector<std::string> table;
    for (const BoardKind& k : kBoardKinds) table.push_back(ObjectsName(k.code));
    EXPECT_EQ(declared, table) << "tests/interop/SaveChecker.cs must declare the kinds of core/Objects.h, in order";
}

}  // namespace

}  // namespace zarvik

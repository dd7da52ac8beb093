/*
 * Checks the JSON form of a saved board in both directions: canonical text must survive parsing
 * and writing unchanged, and boards built in code must survive writing and parsing. One test also
 * pins the order of the grid indexes in the text itself. The rejection test makes bad texts out of
 * a good fixture, one edit at a time, and looks for the error that names the faulty place.
 */
#include "savefile/SavedGameboardJson.h"

#include <gtest/gtest.h>

#include "SaveFixtures.h"
#include "savefile/NrbfReader.h"

namespace zarvik {
namespace {

using testing::ReadText;
using testing::SaveFixtureNames;
using testing::SaveFixturePath;

TEST(SavedGameboardJson, CanonicalTextOfEveryFixtureIsItsJsonFile) {
    for (const std::string& name : SaveFixtureNames()) {
        SCOPED_TRACE(name);
        const std::string text = ReadText(SaveFixturePath(name + ".json"));
        const auto parsed = FromJson(text);
        ASSERT_TRUE(parsed) << parsed.error;
        // The comparison is exact, spacing and line breaks included, so a change to the writer's
        // layout means changing the fixture files too.
        EXPECT_EQ(ToCanonicalJson(*parsed.board), text);
    }
}

TEST(SavedGameboardJson, GridsAreIndexedXFirst) {
    SavedGameboard board;
    // The coordinates are unequal on purpose: with x and y swapped, the player would land at
    // [7][3] and the check would notice.
    board.characters[3][7] = Objects::player;
    board.world[0][9] = Objects::tvWall;
    const auto back = FromJson(ToCanonicalJson(board));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.board, board);
    // A round trip alone would still pass if writer and parser both swapped x and y, so the text
    // is checked as well.
    const std::string text = ToCanonicalJson(board);
    // Fourth line of "characters" is x = 3; y = 7 is its eighth entry.
    EXPECT_NE(text.find("\"characters\": [\n    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n"
                        "    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n"
                        "    [0, 0, 0, 0, 0, 0, 0, 5, 0, 0],"),
              std::string::npos)
        << text;
}

TEST(SavedGameboardJson, ExtremeValuesSurviveTheText) {
    SavedGameboard board;
    board.level = kSavedLevels.max;
    board.stamina = kSavedStamina.min;
    // Lives may be negative in a saved board, so the parser has to take the minus sign here and
    // not treat it as out of range.
    board.lifes = -1;
    board.points = kSavedPoints.max;
    board.shield = true;
    board.cards[1] = SavedCard{kSavedCardDigit.max, kSavedCardDigit.min, 1, 13};
    board.actionCard = SavedCard{0, 5, 0, 0};
    const auto back = FromJson(ToCanonicalJson(board));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.board, board);
}

// Replaces the first occurrence of `from` in the start board's text.
std::string StartBoardWith(const std::string& from, const std::string& to) {
    std::string text = ReadText(SaveFixturePath("start-level1.json"));
    const size_t at = text.find(from);
    // An edit that finds nothing to replace would hand back a valid board, and the case would fail
    // for a misleading reason; this reports the missing text itself. The guard after it is needed
    // because replace throws when given npos as a position.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SavedGameboardJson, RejectsTextThatIsNotABoard) {
    struct Case {
        const char* name;
        std::string text;
        // Only a part of the message: it is searched for, so wording around it may vary.
        std::string expected;
    };
    // The texts depend on the fixture's exact spacing, and only the first match is edited: the
    // first row made up of 3s alone is world[9], hence that index in the eleven cells case. The
    // number cases sit just past a limit: 2147483648 is one above the largest signed 32-bit value
    // and -2147483649 one below the smallest. Level -16777214 does fit 32 bits, so it gets past
    // that check and has to be caught by the level's own range.
    const Case cases[] = {
        {"empty", "", "parse_error"},
        {"syntax", StartBoardWith("\"level\": 1,", "\"level\": 1,,"), "parse_error"},
        {"not an object", "[1, 2]", "board: must be an object"},
        {"missing key", StartBoardWith("\"points\": 0,\n", ""), "missing key \"points\""},
        {"unknown key", StartBoardWith("\"level\": 1,", "\"level\": 1, \"lives\": 3,"), "unknown key \"lives\""},
        {"nine columns", StartBoardWith("    [3, 0, 0, 0, 0, 0, 0, 0, 0, 3],\n", ""),
         "world: must be an array of 10 columns"},
        {"eleven cells", StartBoardWith("[3, 3, 3, 3, 3, 3, 3, 3, 3, 3]", "[3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3]"),
         "world[9]: must be an array of 10 cells"},
        {"the kind past the last", StartBoardWith("[3, 0, 3,", "[3, " + std::to_string(kObjectsMax + 1) + ", 3,"),
         "world[0][1]: is not an object kind"},
        {"kind -1", StartBoardWith("[3, 0, 3,", "[3, -1, 3,"), "world[0][1]: is not an object kind"},
        {"fraction", StartBoardWith("\"level\": 1,", "\"level\": 1.5,"), "level: must be an integer"},
        {"string", StartBoardWith("\"level\": 1,", "\"level\": \"1\","), "level: must be an integer"},
        {"too big", StartBoardWith("\"points\": 0,", "\"points\": 2147483648,"),
         "points: does not fit a signed 32-bit integer"},
        {"too small", StartBoardWith("\"points\": 0,", "\"points\": -2147483649,"),
         "points: does not fit a signed 32-bit integer"},
        {"shield as number", StartBoardWith("\"shield\": false", "\"shield\": 0"), "shield: must be true or false"},
        {"three slots",
         StartBoardWith("    {\"effectbound\": 1, \"staminaSub\": 8, \"type\": 0, \"subject\": 4},\n", ""),
         "cards: must be an array of 4 slots"},
        {"card key missing", StartBoardWith("\"staminaSub\": 8, ", ""), "cards[0]: missing key \"staminaSub\""},
        {"card type 2", StartBoardWith("\"type\": 0, \"subject\": 4", "\"type\": 2, \"subject\": 4"),
         "cards[0]: card type 2"},
        {"the subject past the hand's (walk)",
         StartBoardWith("\"type\": 0, \"subject\": 4",
                        "\"type\": 0, \"subject\": " + std::to_string(kSavedCardSubjectMax + 1)),
         "cards[0]: card subject " + std::to_string(kSavedCardSubjectMax + 1)},
        {"action card not a card", StartBoardWith("\"actionCard\": null", "\"actionCard\": 3"),
         "actionCard: must be an object"},
        {"level no game saves", StartBoardWith("\"level\": 1,", "\"level\": -16777214,"),
         "level -16777214 is outside 0..100000"},
        {"a card's reach past a digit", StartBoardWith("\"effectbound\": 1,", "\"effectbound\": 10,"),
         "effectbound 10 is outside 0..9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = FromJson(c.text);
        // Neither check is fatal, so a wrongly accepted text also fails the search below and the
        // remaining cases still run.
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace zarvik

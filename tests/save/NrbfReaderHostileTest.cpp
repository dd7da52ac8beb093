/*
 * Damages good saved-board files in memory and checks that the reader refuses them with a fitting
 * message. Small helpers build little-endian numbers, text and records, and Find and Replace put
 * them into a stream read from a fixture. One table pairs a change with part of the expected
 * error; the other tests cover number ranges, the reported offset, truncation at each length and
 * single-byte changes. The last test goes the other way: an unusual but valid layout must give the
 * same board. The patterns depend on the fixtures' exact bytes, so a fixture saved anew may need
 * new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "SaveFixtures.h"
#include "savefile/NrbfReader.h"

namespace zarvik {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::ReadBytes;
using testing::SaveFixturePath;

// Lowest byte first, as the stream stores its numbers. Going through unsigned keeps the shifts
// well defined for negative ids: -8 becomes f8 ff ff ff.
Bytes Le32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Only the characters, without the length prefix that precedes a string in the stream. Swapping
// one text for another therefore needs both to have the same length, or the prefix no longer fits.
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Offset of the nth occurrence (0-based) of `needle`; fails the test when absent.
size_t Find(const Bytes& stream, const Bytes& needle, int nth = 0) {
    auto from = stream.begin();
    for (;;) {
        const auto at = std::search(from, stream.end(), needle.begin(), needle.end());
        if (at == stream.end()) {
            ADD_FAILURE() << "pattern not found in the stream";
            // The failure doesn't stop the test, so a caller goes on with offset 0; look at this
            // message first when a case fails oddly.
            return 0;
        }
        if (nth-- == 0) return static_cast<size_t>(at - stream.begin());
        // Moving on by one byte, not by the whole pattern, lets overlapping occurrences count.
        from = at + 1;
    }
}

// Erasing and then inserting lets the two patterns differ in length. Records refer to each other
// by id and not by position, so the bytes that shift along stay valid.
void Replace(Bytes& stream, const Bytes& from, const Bytes& to, int nth = 0) {
    const size_t at = Find(stream, from, nth);
    stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(at),
                 stream.begin() + static_cast<std::ptrdiff_t>(at + from.size()));
    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(at), to.begin(), to.end());
}

// Records of the mid-game fixture, as its record dump lists them.
constexpr uint8_t kMemberReference = 0x09;
constexpr uint8_t kClassWithId = 0x01;
Bytes Ref(int32_t id) {
    return Concat({{kMemberReference}, Le32(id)});
}
// The second grid cell of "characters": ClassWithId -8 after the metadata record -7.
const Bytes kSecondCell = Concat({{kClassWithId}, Le32(-8), Le32(-7), Le32(0)});
// Record type, object id, array type, rank, then one length for each dimension: object 3 is a grid
// of 10 by 10. The grid cases below change one of these fields at a time, except the flat one.
const Bytes kGridHeader = Concat({{0x07}, Le32(3), {0x02}, Le32(2), Le32(10), Le32(10)});
// The same layout with a single dimension: object 5 holds the four cards of the hand.
const Bytes kCardArrayHeader = Concat({{0x07}, Le32(5), {0x00}, Le32(1), Le32(4)});

struct HostileCase {
    const char* name;
    const char* fixture;
    std::function<void(Bytes&)> damage;
    std::string expected;  // part of the error message
};

const std::vector<HostileCase>& HostileCases() {
    // Each case gets its own fresh copy of the fixture, so its pattern describes undamaged bytes.
    // Cases that write s.back() or insert at s.end() - 1 rely on the last byte being the
    // MessageEnd record.
    static const std::vector<HostileCase> cases = {
        {"empty", "midgame-slots-1-3-null", [](Bytes& s) { s.clear(); }, "empty stream"},
        {"no header", "midgame-slots-1-3-null", [](Bytes& s) { s[0] = 0x05; }, "no SerializedStreamHeader"},
        {"version 2.0", "midgame-slots-1-3-null", [](Bytes& s) { s[9] = 2; }, "unsupported stream version 2.0"},
        {"huge string length", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // Lengths are stored seven bits to a byte, low bits first, with the top bit meaning
             // that more follow. 0x40 is a length of 64; the new prefix gives 28 set bits and then
             // three more, which is 2147483647.
             Replace(s, {0x40, 'Z'}, {0xff, 0xff, 0xff, 0xff, 0x07, 'Z'});
         },
         "is longer than 1024"},
        {"overlong length prefix", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The fifth byte now carries seven bits on top of the 28 before it, more than a
             // 32-bit length can hold, so the prefix itself is at fault and not the size it gives.
             Replace(s, {0x40, 'Z'}, {0xff, 0xff, 0xff, 0xff, 0x7f, 'Z'});
         },
         "bad length prefix"},
        {"string past the end", "midgame-slots-1-3-null", [](Bytes& s) { s.resize(40); },
         "stream ends inside a library name"},
        {"negative member count", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The count follows directly after the class name, so the end of the name is enough
             // to pin down which 9 is meant.
             Replace(s, Concat({Text("Gameboard"), Le32(9)}),
                     Concat({Text("Gameboard"), Le32(-1)}));
         },
         "has -1 members, expected 9"},
        {"huge member count", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, Concat({Text("Gameboard"), Le32(9)}),
                     Concat({Text("Gameboard"), Le32(INT32_MAX)}));
         },
         "has 2147483647 members"},
        {"another class", "midgame-slots-1-3-null",
         [](Bytes& s) { Replace(s, Text("SaveManager+SavedGameboard"), Text("SaveManager+SavedGameboarX")); },
         "class \"SaveManager+SavedGameboarX\" is not part of a saved board"},
        {"another item class", "midgame-slots-1-3-null",
         [](Bytes& s) { Replace(s, Text("SaveManager+Objects\x02"), Text("System.Objectsxxxxx\x02")); },
         "array of \"System.Objectsxxxxx\""},
        {"member renamed", "midgame-slots-1-3-null", [](Bytes& s) { Replace(s, Text("lifes"), Text("lives")); },
         "has member \"lives\" where \"lifes\" belongs"},
        {"member type changed", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // These are the type codes of neighbouring members, 8 for Int32 and 1 for Boolean.
             // Only the last one changes, so shield claims to be a number.
             Replace(s, {0x08, 0x08, 0x08, 0x08, 0x01}, {0x08, 0x08, 0x08, 0x08, 0x08});
         },
         "member \"shield\" has primitive type 8"},
        {"member class changed", "midgame-slots-1-3-null",
         [](Bytes& s) { Replace(s, Text("SaveManager+Card[]"), Text("SaveManager+Card[,")); },
         "member \"cards\" has class \"SaveManager+Card[,\""},
        {"boolean 2", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The score of 420 and the reference to the cards enclose the single byte of shield,
             // which may only be 0 or 1.
             Replace(s, Concat({Le32(420), {0x00}, Ref(5)}), Concat({Le32(420), {0x02}, Ref(5)}));
         },
         "Boolean member \"shield\" holds 2"},
        {"unknown library", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The second number is the library of the board's own class record, just ahead of its
             // first value, the reference to object 3. No library record announces 9.
             Replace(s, Concat({Le32(2), Le32(2), Ref(3)}), Concat({Le32(2), Le32(9), Ref(3)}));
         },
         "unknown library id 9"},
        {"wrong root kind", "midgame-slots-1-3-null", [](Bytes& s) { s[1] = 3; }, "root record is a grid"},
        {"root names nothing", "midgame-slots-1-3-null", [](Bytes& s) { s[1] = 99; }, "root id 99 names no record"},
        {"duplicate id", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // Object 4 takes the number of the grid that is already there, so two records claim
             // id 3.
             Replace(s, Concat({{0x07}, Le32(4)}), Concat({{0x07}, Le32(3)}));
         },
         "duplicate object id 3"},
        {"dangling reference", "midgame-slots-1-3-null", [](Bytes& s) { Replace(s, Ref(5), Ref(77)); },
         "cards refers to object id 77, which the stream does not hold"},
        {"reference to the wrong kind", "midgame-slots-1-3-null", [](Bytes& s) { Replace(s, Ref(4), Ref(5)); },
         "world is a card array, expected a grid"},
        {"cell refers to its own grid", "midgame-slots-1-3-null", [](Bytes& s) { Replace(s, kSecondCell, Ref(3)); },
         "characters[0,1] is a grid, expected an object kind"},
        {"null cell", "midgame-slots-1-3-null", [](Bytes& s) { Replace(s, kSecondCell, {0x0a}); },
         "characters[0,1] is null"},
        {"stray record", "midgame-slots-1-3-null", [](Bytes& s) { Replace(s, Ref(6), {0x0a}); },
         "record id 6 (a card) is not part of the saved board"},
        {"unknown metadata", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // A short class record borrows its layout from an earlier record by id, and no record
             // has the id -9999.
             Replace(s, kSecondCell, Concat({{kClassWithId}, Le32(-8), Le32(-9999), Le32(0)}));
         },
         "unknown class metadata id -9999"},
        {"the object kind past the last", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // Taken from the constant, as is the expected message, so the case stays just past
             // the end when kinds are added.
             Replace(s, kSecondCell, Concat({{kClassWithId}, Le32(-8), Le32(-7), Le32(kObjectsMax + 1)}));
         },
         "characters[0,1] holds " + std::to_string(kObjectsMax + 1) + ", not an object kind"},
        {"object kind -1", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kSecondCell, Concat({{kClassWithId}, Le32(-8), Le32(-7), Le32(-1)}));
         },
         "characters[0,1] holds -1"},
        {"card type 2", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The three numbers are the value's own id, the id of its metadata and the value; the
             // two ids make the pattern specific to the first card's type.
             Replace(s, Concat({Le32(-211), Le32(-209), Le32(0)}),
                     Concat({Le32(-211), Le32(-209), Le32(2)}));
         },
         "cards[0]: card type 2 is not a card type"},
        {"the card subject past the hand's (walk)", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, Concat({Le32(-212), Le32(-210), Le32(5)}),
                     Concat({Le32(-212), Le32(-210), Le32(kSavedCardSubjectMax + 1)}));
         },
         "cards[0]: card subject " + std::to_string(kSavedCardSubjectMax + 1) + " is not a hand card subject"},
        {"unknown record type", "midgame-slots-1-3-null", [](Bytes& s) { s.back() = 0x7f; }, "unknown record type 127"},
        {"string record", "midgame-slots-1-3-null", [](Bytes& s) { s.back() = 0x06; },
         "BinaryObjectString record is not part of a saved board"},
        {"no MessageEnd", "midgame-slots-1-3-null", [](Bytes& s) { s.pop_back(); }, "stream ends inside a record type"},
        {"trailing garbage", "midgame-slots-1-3-null", [](Bytes& s) { s.push_back(0); },
         "1 trailing bytes after MessageEnd"},
        {"grid 10 x 11", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kGridHeader,
                     Concat({{0x07}, Le32(3), {0x02}, Le32(2), Le32(10), Le32(11)}));
         },
         "grid of 10 x 11, expected 10 x 10"},
        {"grid negative length", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kGridHeader,
                     Concat({{0x07}, Le32(3), {0x02}, Le32(2), Le32(-1), Le32(10)}));
         },
         "grid of -1 x 10"},
        {"grid rank 3", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kGridHeader,
                     Concat({{0x07}, Le32(3), {0x02}, Le32(3), Le32(10), Le32(10)}));
         },
         "array of rank 3, expected 2"},
        {"grid huge rank", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kGridHeader,
                     Concat({{0x07}, Le32(3), {0x02}, Le32(INT32_MAX), Le32(10), Le32(10)}));
         },
         "array of rank 2147483647"},
        {"grid as a flat array", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The flat array has 100 items, as many as the 10 by 10 grid, so only its shape can
             // give it away.
             Replace(s, kGridHeader, Concat({{0x07}, Le32(3), {0x00}, Le32(1), Le32(100)}));
         },
         "array of \"SaveManager+Objects\" with rank 1"},
        {"offset array", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kGridHeader,
                     Concat({{0x07}, Le32(3), {0x05}, Le32(2), Le32(10), Le32(10)}));
         },
         "array type 5 is not used"},
        {"card array of 5", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Replace(s, kCardArrayHeader, Concat({{0x07}, Le32(5), {0x00}, Le32(1), Le32(5)}));
         },
         "card array of length 5, expected 4"},
        {"null run overruns", "shield-empty-hand",
         [](Bytes& s) {
             // 0x0d is a run of nulls with a one-byte count. The empty hand is one run of four, so
             // five go past the end of the array.
             Replace(s, {0x0d, 0x04}, {0x0d, 0x05});
         },
         "null run of 5 overruns the array"},
        {"empty null run", "shield-empty-hand",
         [](Bytes& s) {
             // A run of none would fill no slot, so it is refused as a count and not passed over.
             Replace(s, {0x0d, 0x04}, {0x0d, 0x00});
         },
         "null run of 0"},
        {"negative null run", "shield-empty-hand",
         [](Bytes& s) {
             // 0x0e is the same run with a four-byte signed count, the form in which a negative
             // number can be written at all.
             Replace(s, {0x0d, 0x04}, Concat({{0x0e}, Le32(-4)}));
         },
         "null run of -4"},
        {"null run as a member", "start-level1",
         [](Bytes& s) {
             // 0x0a is a single null. A run of one would mean the same, but runs are accepted only
             // for the items of an array.
             Replace(s, Concat({Ref(5), {0x0a}}), Concat({Ref(5), {0x0d, 0x01}}));
         },
         "ObjectNullMultiple256 outside an array"},
        {"null outside an object", "midgame-slots-1-3-null", [](Bytes& s) { s.insert(s.end() - 1, 0x0a); },
         "ObjectNull outside an object"},
        {"too many libraries", "midgame-slots-1-3-null",
         [](Bytes& s) {
             Bytes extra;
             // Twenty records with ids 10 to 29, each id used once, so that the limit on their
             // number is what trips and not the check for duplicates.
             for (int32_t id = 10; id < 30; ++id)
                 extra = Concat({extra, {0x0c}, Le32(id), {0x01, 'x'}});
             // Inserted just before the closing MessageEnd byte; after it they would count as
             // trailing bytes instead.
             s.insert(s.end() - 1, extra.begin(), extra.end());
         },
         "too many library records"},
        {"duplicate library", "midgame-slots-1-3-null",
         [](Bytes& s) {
             // The fixture already announces library 2, so the id alone makes this a duplicate,
             // whatever the name.
             const Bytes extra = Concat({{0x0c}, Le32(2), {0x01, 'x'}});
             s.insert(s.end() - 1, extra.begin(), extra.end());
         },
         "duplicate library id 2"},
        {"too large", "midgame-slots-1-3-null", [](Bytes& s) { s.resize(NrbfReader::kMaxStreamBytes + 1); },
         "too large for a saved board"},
    };
    return cases;
}

TEST(NrbfReader, RejectsDamagedStreamsWithAMessage) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        Bytes stream = ReadBytes(SaveFixturePath(std::string(c.fixture) + ".zvk"));
        // Several damage functions index the stream or use back(), which an empty one doesn't
        // allow, so a fixture that can't be read has to stop the test here.
        ASSERT_FALSE(stream.empty());
        c.damage(stream);
        const auto result = NrbfReader::Read(stream);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        // The offset may equal the size, because a stream that ends too early is at fault just
        // past its last byte.
        EXPECT_LE(result.errorOffset, stream.size());
    }
}

// A number no game saves (a flipped byte, a hand-made file) is a damaged board: the reader names
// it and where it stands; at the ends of its range it reads.
TEST(NrbfReader, RefusesNumbersNoGameSaves) {
    struct Case {
        const char* name;
        int32_t level, stamina, lifes, points;  // the mid-game board's are 3, 64, 2, 420
        std::array<int32_t, 2> card;            // its first card's reach and cost, 4 and 2
        const char* expected;                   // part of the error; none when it reads
    };
    const Case cases[] = {
        {"a flipped high byte of the level", -16777214, 64, 2, 420, {4, 2}, "level -16777214 is outside 0..100000"},
        {"a level past the last", 100001, 64, 2, 420, {4, 2}, "level 100001 is outside 0..100000"},
        {"stamina far below 0", 3, -1001, 2, 420, {4, 2}, "stamina -1001 is outside -1000..100000000"},
        {"stamina past any game", 3, INT32_MAX, 2, 420, {4, 2}, "stamina 2147483647 is outside"},
        {"lives past any game", 3, 64, 101, 420, {4, 2}, "lifes 101 is outside -100..100"},
        {"lives far below 0", 3, 64, INT32_MIN, 420, {4, 2}, "lifes -2147483648 is outside"},
        {"a score far below 0", 3, 64, 2, -1000001, {4, 2}, "points -1000001 is outside -1000000..2147483647"},
        {"a card's reach past a digit", 3, 64, 2, 420, {10, 2}, "effectbound 10 is outside 0..9"},
        {"a card's cost below 0", 3, 64, 2, 420, {4, -1}, "staminaSub -1 is outside 0..9"},
        {"the lowest numbers", 0, -1000, -100, -1000000, {0, 0}, nullptr},
        {"the highest numbers", 100000, 100000000, 100, INT32_MAX, {9, 9}, nullptr},
    };
    const Bytes original = ReadBytes(SaveFixturePath("midgame-slots-1-3-null.zvk"));
    // The four numbers lie next to each other in the stream, so one search finds them all, and
    // writing the same sixteen bytes back moves nothing else.
    const Bytes numbers = Concat({Le32(3), Le32(64), Le32(2), Le32(420)});
    // The first card record (the action card): its class's metadata, its library, its two numbers.
    const Bytes card = Concat({Text("CardController+CardSubject"), Le32(2), Le32(2)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = original;
        const size_t at = Find(stream, numbers);
        const Bytes changed = Concat({Le32(c.level), Le32(c.stamina), Le32(c.lifes), Le32(c.points)});
        std::copy(changed.begin(), changed.end(), stream.begin() + static_cast<std::ptrdiff_t>(at));
        // The pattern ends right where the two numbers begin, hence the step past its full size.
        const size_t cardAt = Find(stream, card) + card.size();
        const Bytes cardNumbers = Concat({Le32(c.card[0]), Le32(c.card[1])});
        std::copy(cardNumbers.begin(), cardNumbers.end(), stream.begin() + static_cast<std::ptrdiff_t>(cardAt));
        const auto result = NrbfReader::Read(stream);
        // A null message marks the rows at the ends of the ranges, which must read and give the
        // numbers back; this shows that both limits are inclusive.
        if (!c.expected) {
            ASSERT_TRUE(result) << result.error;
            EXPECT_EQ(result.board->level, c.level);
            EXPECT_EQ(result.board->points, c.points);
            EXPECT_EQ(result.board->actionCard->effectbound, c.card[0]);
            continue;
        }
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(NrbfReader, ErrorNamesTheOffsetOfTheFault) {
    Bytes stream = ReadBytes(SaveFixturePath("midgame-slots-1-3-null.zvk"));
    const size_t cell = Find(stream, kSecondCell);
    // The value starts after the record type byte and two four-byte ids, 1 + 4 + 4 = 9. Writing
    // its lowest byte turns the 0 into 99, which is no object kind.
    stream[cell + 9] = 99;  // the cell's value
    const auto result = NrbfReader::Read(stream);
    ASSERT_FALSE(result);
    // The fault is reported at the start of the cell's record, not at the byte that was changed
    // nine further on.
    EXPECT_EQ(result.errorOffset, cell);
    // Searching backwards from position 0 can match only at the very front, so this tests that the
    // message starts with the offset.
    EXPECT_EQ(result.error.rfind("at byte " + std::to_string(cell) + ": ", 0), 0u) << result.error;
}

TEST(NrbfReader, RejectsEveryTruncation) {
    for (const char* name : {"midgame-slots-1-3-null", "shield-empty-hand"}) {
        const Bytes stream = ReadBytes(SaveFixturePath(std::string(name) + ".zvk"));
        // The loop stops one short of the full length, since the whole stream is a good board.
        // Length 0 is the empty stream.
        for (size_t length = 0; length < stream.size(); ++length) {
            // The span shows the reader only the first bytes of the stream, without a copy for
            // each cut.
            const auto result = NrbfReader::Read(std::span(stream.data(), length));
            ASSERT_FALSE(result) << name << " cut at " << length;
            ASSERT_FALSE(result.error.empty());
            ASSERT_LE(result.errorOffset, length);
        }
    }
}

// Every single-byte change either reads as some board or fails cleanly; run under the
// sanitizers this catches any read past a bound.
TEST(NrbfReader, SurvivesEverySingleByteChange) {
    const Bytes original = ReadBytes(SaveFixturePath("midgame-slots-1-3-null.zvk"));
    for (size_t at = 0; at < original.size(); ++at) {
        // Four values stand for the 256 possible at each place: no bits set, all but the top one,
        // the top one alone, and all. The top bit matters as the sign of a number and as the
        // continuation mark of a length.
        for (const uint8_t value : {uint8_t{0x00}, uint8_t{0x7f}, uint8_t{0x80}, uint8_t{0xff}}) {
            Bytes stream = original;
            stream[at] = value;
            const auto result = NrbfReader::Read(stream);
            if (!result) {
                ASSERT_FALSE(result.error.empty()) << at;
            }
        }
    }
}

TEST(NrbfReader, AcceptsFullMetadataRepeatedAndLibrariesBeforeValues) {
    // Another writer may repeat the class metadata instead of pointing at it, and announce its
    // library just before the record that uses it.
    Bytes stream = ReadBytes(SaveFixturePath("midgame-slots-1-3-null.zvk"));
    // The untouched fixture is read first, to have a board to compare with.
    const auto original = NrbfReader::Read(stream);
    ASSERT_TRUE(original) << original.error;
    // Only the record type and the two ids are replaced, so the cell's four-byte value stays and
    // follows the new bytes. Library 40 comes first, then a full class record with the cell's old
    // id -8, a 19-character name and one Int32 member called value__, tied to that library.
    Replace(stream, Concat({{kClassWithId}, Le32(-8), Le32(-7)}),
            Concat({{0x0c},
                    Le32(40),
                    {0x01, 'y'},
                    {0x05},
                    Le32(-8),
                    {0x13},
                    Text("SaveManager+Objects"),
                    Le32(1),
                    {0x07},
                    Text("value__"),
                    {0x00, 0x08},
                    Le32(40)}));
    const auto result = NrbfReader::Read(stream);
    ASSERT_TRUE(result) << result.error;
    // The whole boards are compared, so a slip in reading the longer record would show in any
    // later cell as well.
    EXPECT_EQ(*result.board, *original.board);
}

}  // namespace
}  // namespace zarvik

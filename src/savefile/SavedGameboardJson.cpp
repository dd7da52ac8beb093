/*
 * Turns a saved board into one fixed text form and reads that form back. Writing appends each part
 * to a single string in a set order. Reading parses the whole text first, then checks shape before
 * content: keys before values, array sizes before elements. A helper that finds a problem throws
 * with the place in the board, and FromJson turns that into the result's error, so no partly read
 * board comes out.
 */
#include "savefile/SavedGameboardJson.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace zarvik {

namespace {

using nlohmann::json;

// The closing bracket carries a comma unconditionally, so a layer must always be followed by
// another key. The outer index is x, so each printed line is a column of the board, not a row.
void AppendLayer(std::string& out, const char* key, const SavedLayer& layer) {
    out += "  \"";
    out += key;
    out += "\": [\n";
    for (size_t x = 0; x < layer.size(); ++x) {
        out += "    [";
        for (size_t y = 0; y < layer[x].size(); ++y) {
            if (y > 0) out += ", ";
            out += std::to_string(static_cast<int32_t>(layer[x][y]));
        }
        out += x + 1 < layer.size() ? "],\n" : "]\n";
    }
    out += "  ],\n";
}

// Writes no indent, comma or newline: the caller adds them, which lets hand slots and the action
// card share this.
void AppendCard(std::string& out, const std::optional<SavedCard>& card) {
    if (!card) {
        out += "null";
        return;
    }
    out += "{\"effectbound\": " + std::to_string(card->effectbound) +
           ", \"staminaSub\": " + std::to_string(card->staminaSub) +
           ", \"type\": " + std::to_string(card->type) +
           ", \"subject\": " + std::to_string(card->subject) + "}";
}

// Thrown only inside this file and caught in FromJson.
struct JsonShapeError {
    std::string message;
};

// Never returns, and callers rely on that: they go on to cast or index values that were just
// tested.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw JsonShapeError{where + ": " + what};
}

// Takes whole numbers only: 3.0 is refused though its value is whole.
int32_t Int32At(const json& value, const std::string& where) {
    // Unsigned values are handled first because one above the signed 64-bit maximum would wrap if
    // read as int64_t: 18446744073709551615 would turn into -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            Fail(where, "does not fit a signed 32-bit integer");
        }
        return static_cast<int32_t>(number);
    }
    if (!value.is_number_integer()) Fail(where, "must be an integer");
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        Fail(where, "does not fit a signed 32-bit integer");
    }
    return static_cast<int32_t>(number);
}

// The object's keys must be exactly these.
void ExpectKeys(const json& object, std::initializer_list<const char*> keys,
                const std::string& where) {
    if (!object.is_object()) Fail(where, "must be an object");
    // Readers index the const object with [] afterwards, which requires the key to exist, so a
    // missing key has to be caught here.
    for (const char* key : keys) {
        if (!object.contains(key)) Fail(where, std::string("missing key \"") + key + "\"");
    }
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* key : keys) known = known || item.key() == key;
        if (!known) Fail(where, "unknown key \"" + item.key() + "\"");
    }
}

SavedLayer LayerFrom(const json& value, const std::string& key) {
    SavedLayer layer{};
    // The size is checked before indexing, since [] on a const array does no bounds check of its
    // own. An eleventh column is refused as well as a missing one.
    if (!value.is_array() || value.size() != static_cast<size_t>(kSaveGrid)) {
        Fail(key, "must be an array of 10 columns");
    }
    for (size_t x = 0; x < layer.size(); ++x) {
        const json& column = value[x];
        const std::string where = key + "[" + std::to_string(x) + "]";
        if (!column.is_array() || column.size() != static_cast<size_t>(kSaveGrid)) {
            Fail(where, "must be an array of 10 cells");
        }
        for (size_t y = 0; y < layer[x].size(); ++y) {
            const std::string cell = where + "[" + std::to_string(y) + "]";
            // Two refusals are possible for a cell: not a 32-bit integer, or an integer that names
            // no kind. With 21 at x 3, y 7 the message is "characters[3][7]: is not an object kind
            // (0..20)".
            const auto kind = ObjectsFromValue(Int32At(column[y], cell));
            if (!kind) Fail(cell, "is not an object kind (0..20)");
            layer[x][y] = *kind;
        }
    }
    return layer;
}

std::optional<SavedCard> CardFrom(const json& value, const std::string& where) {
    // Null is a valid empty slot, the counterpart of what AppendCard writes, so it is settled
    // before the object check that would refuse it.
    if (value.is_null()) return std::nullopt;
    ExpectKeys(value, {"effectbound", "staminaSub", "type", "subject"}, where);
    SavedCard card;
    card.effectbound = Int32At(value["effectbound"], where + ".effectbound");
    card.staminaSub = Int32At(value["staminaSub"], where + ".staminaSub");
    card.type = Int32At(value["type"], where + ".type");
    card.subject = Int32At(value["subject"], where + ".subject");
    // Runs once all four numbers are read, so a wrong JSON type is reported ahead of a bad range.
    // An effectbound of 12 in the third slot gives "cards[2]: effectbound 12 is outside 0..9".
    if (auto problem = SavedCardProblem(card)) Fail(where, *problem);
    return card;
}

}  // namespace

std::string ToCanonicalJson(const SavedGameboard& board) {
    std::string out;
    // Only a starting capacity to spare reallocations; longer text still grows the string.
    out.reserve(1400);
    out += "{\n";
    AppendLayer(out, "characters", board.characters);
    AppendLayer(out, "world", board.world);
    out += "  \"level\": " + std::to_string(board.level) + ",\n";
    out += "  \"stamina\": " + std::to_string(board.stamina) + ",\n";
    out += "  \"lifes\": " + std::to_string(board.lifes) + ",\n";
    out += "  \"points\": " + std::to_string(board.points) + ",\n";
    out += std::string("  \"shield\": ") + (board.shield ? "true" : "false") + ",\n";
    out += "  \"cards\": [\n";
    for (size_t slot = 0; slot < board.cards.size(); ++slot) {
        out += "    ";
        AppendCard(out, board.cards[slot]);
        // JSON allows no comma after the last element, so the final slot ends with a newline
        // alone.
        out += slot + 1 < board.cards.size() ? ",\n" : "\n";
    }
    out += "  ],\n";
    out += "  \"actionCard\": ";
    AppendCard(out, board.actionCard);
    out += "\n}\n";
    return out;
}

SavedGameboardJsonResult FromJson(std::string_view text) {
    SavedGameboardJsonResult result;
    try {
        // Malformed text throws here and lands in the json::exception handler below.
        const json root = json::parse(text.begin(), text.end());
        ExpectKeys(root,
                   {"characters", "world", "level", "stamina", "lifes", "points", "shield", "cards",
                    "actionCard"},
                   "board");
        SavedGameboard board;
        board.characters = LayerFrom(root["characters"], "characters");
        board.world = LayerFrom(root["world"], "world");
        board.level = Int32At(root["level"], "level");
        board.stamina = Int32At(root["stamina"], "stamina");
        board.lifes = Int32At(root["lifes"], "lifes");
        board.points = Int32At(root["points"], "points");
        // Ranges are checked only after all four numbers are read; level 100001 gives "board:
        // level 100001 is outside 0..100000".
        if (auto problem = SavedNumbersProblem(board)) Fail("board", *problem);
        if (!root["shield"].is_boolean()) Fail("shield", "must be true or false");
        board.shield = root["shield"].get<bool>();
        const json& cards = root["cards"];
        // Empty slots must be present as null, so each card keeps its slot position.
        if (!cards.is_array() || cards.size() != board.cards.size()) {
            Fail("cards", "must be an array of 4 slots");
        }
        for (size_t slot = 0; slot < board.cards.size(); ++slot) {
            board.cards[slot] = CardFrom(cards[slot], "cards[" + std::to_string(slot) + "]");
        }
        board.actionCard = CardFrom(root["actionCard"], "actionCard");
        // Set last, after every check has passed: on failure the result holds no board and tests
        // false.
        result.board = board;
    } catch (const JsonShapeError& error) {
        result.error = error.message;
    } catch (const json::exception& error) {
        result.error = error.what();
    }
    return result;
}

}  // namespace zarvik

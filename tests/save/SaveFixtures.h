#pragma once

// The saved boards in tests/data/saves: each NAME.zvk as .NET's BinaryFormatter wrote it, with
// NAME.json holding the same board in canonical form.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "savefile/SavedGameboard.h"

namespace zarvik::testing {

inline const std::vector<std::string>& SaveFixtureNames() {
    static const std::vector<std::string> names = {
        "start-level1",  "midgame-slots-1-3-null",   "shield-empty-hand", "level14-big-points",
        "stamina-0",     "stamina-1000-every-enemy", "all-empty",         "no-player",
        "hazards-dense", "allies-eye-action-card",
    };
    return names;
}

// Assembly of the tool that wrote the fixtures.
inline constexpr const char* kFixtureLibraryName =
    "ZarvikRef, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::string SaveFixturePath(const std::string& file) {
    return std::string(ZARVIK_TEST_DATA) + "/saves/" + file;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Boards no fixture covers: every kind in both layers, the numbers at the ends of their ranges,
// every hand shape.
inline std::vector<SavedGameboard> MadeBoards() {
    std::vector<SavedGameboard> boards;
    SavedGameboard every;
    for (int x = 0; x < kSaveGrid; ++x) {
        for (int y = 0; y < kSaveGrid; ++y) {
            every.characters[x][y] = static_cast<Objects>((x * kSaveGrid + y) % (kObjectsMax + 1));
            every.world[x][y] = static_cast<Objects>((x * kSaveGrid + y + 7) % (kObjectsMax + 1));
        }
    }
    // Each number at an end of the range a game saves it in.
    every.level = kSavedLevels.max;
    every.stamina = kSavedStamina.min;
    every.lifes = kSavedLifes.min;
    every.points = kSavedPoints.max;
    every.shield = true;
    every.cards = {SavedCard{kSavedCardDigit.min, kSavedCardDigit.max, 0, 0}, std::nullopt, SavedCard{9, 0, 1, 13},
                   std::nullopt};
    every.actionCard = SavedCard{7, 7, 1, 9};
    boards.push_back(every);
    SavedGameboard low = every;
    low.level = kSavedLevels.min;
    low.stamina = kSavedStamina.max;
    low.lifes = kSavedLifes.max;
    low.points = kSavedPoints.min;
    boards.push_back(low);
    // All 16 patterns of empty and full hand slots, with and without an action card.
    for (int pattern = 0; pattern < 32; ++pattern) {
        SavedGameboard hand;
        for (int slot = 0; slot < kSaveHandSlots; ++slot) {
            if ((pattern >> slot) & 1)
                hand.cards[slot] = SavedCard{slot, slot + 1, slot % 2, slot + 10};
        }
        if (pattern & 16) hand.actionCard = SavedCard{9, 9, 0, 3};
        boards.push_back(hand);
    }
    return boards;
}

}  // namespace zarvik::testing

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zarvik {

// A card's kind, stored as a 32-bit integer.
enum class CardType : int32_t { WeaponCard = 0, EyeCard = 1 };

// A card's subject, and the prisoner's current action (walk and nothing are never on a card).
// The values are in players' saves: a new subject comes before walk only by moving walk and
// nothing, which a save never holds; what each does is its row in core/CardTable.h.
enum class CardSubject : int32_t {
    knife = 0, baton, gun, shotgun, rifle, mine, bomb,
    cam, heart, potion, shield, syringe, shovel, shoes,
    walk, nothing
};
inline constexpr size_t kCardSubjects = static_cast<size_t>(CardSubject::nothing) + 1;

const char* CardTypeName(CardType t);
// A subject's name in dumps, saves' JSON and scripts ("nothing" for a value that is none).
const char* CardSubjectName(CardSubject s);
std::optional<CardSubject> CardSubjectFromName(std::string_view name);
// The name the stats bar shows for an action ("WALK" for walk, nothing and anything unknown).
const char* ActionName(CardSubject s);

}  // namespace zarvik

#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zarvik {

// A card's kind, stored as a 32-bit integer.
enum class CardType : int32_t { WeaponCard = 0, EyeCard = 1 };

// A card's subject, and the prisoner's current action (walk and nothing are never on a card).
enum class CardSubject : int32_t {
    knife = 0, baton, gun, shotgun, rifle, mine, bomb,
    cam, heart, potion, shield, syringe, shovel, shoes,
    walk, nothing
};

const char* CardTypeName(CardType t);
const char* CardSubjectName(CardSubject s);
std::optional<CardSubject> CardSubjectFromName(std::string_view name);
// The name the stats bar shows for an action ("WALK" for walk, nothing and anything unknown).
const char* ActionName(CardSubject s);

}  // namespace zarvik

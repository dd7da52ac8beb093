/*
 * Turns card types and subjects into text, and subject names back into values, through tables
 * indexed by the enum's number.
 */
#include "core/CardKinds.h"

namespace zarvik {

namespace {
// Entries must keep CardSubject's order, since the value itself is the index.
constexpr const char* kSubjectNames[] = {"knife", "baton", "gun", "shotgun", "rifle", "mine", "bomb", "cam",
                                         "heart", "potion", "shield", "syringe", "shovel", "shoes", "walk", "nothing"};
constexpr const char* kActionNames[] = {"KNIFE", "STUN", "GUN", "SHOTGUN", "RIFLE", "MINE", "GRENADE",
                                        "HIDE", "LIFE", "STAMINA", "SHIELD", "BRAINWASH", "SHOVEL", "JUMP"};
}  // namespace

const char* CardTypeName(CardType t) { return t == CardType::EyeCard ? "EyeCard" : "WeaponCard"; }

const char* CardSubjectName(CardSubject s) {
    auto i = static_cast<int32_t>(s);
    return i >= 0 && i < 16 ? kSubjectNames[i] : "nothing";
}

std::optional<CardSubject> CardSubjectFromName(std::string_view name) {
    for (int32_t i = 0; i < 16; ++i)
        if (name == kSubjectNames[i]) return static_cast<CardSubject>(i);
    // The match is exact and case-sensitive: "knife" gives value 0, "Knife" gives nullopt.
    return std::nullopt;
}

const char* ActionName(CardSubject s) {
    auto i = static_cast<int32_t>(s);
    // walk is 14, one past the last index 13, so it falls through to "WALK".
    return i >= 0 && i < 14 ? kActionNames[i] : "WALK";
}

}  // namespace zarvik

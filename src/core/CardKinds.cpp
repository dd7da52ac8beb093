/*
 * Names subjects and actions from the rows of kCards, using a fallback row when FindCard rejects
 * an out-of-range value.
 */
#include "core/CardKinds.h"

#include "core/CardTable.h"

namespace zarvik {

const char* CardTypeName(CardType t) { return t == CardType::EyeCard ? "EyeCard" : "WeaponCard"; }

const char* CardSubjectName(CardSubject s) {
    const CardKind* k = FindCard(s);
    return k ? k->name : Card(CardSubject::nothing).name;
}

std::optional<CardSubject> CardSubjectFromName(std::string_view name) {
    // The match is exact: "knife" gives its subject, while the action name "KNIFE" gives nullopt.
    for (const CardKind& k : kCards)
        if (name == k.name) return k.subject;
    return std::nullopt;
}

const char* ActionName(CardSubject s) {
    const CardKind* k = FindCard(s);
    return k ? k->action : Card(CardSubject::walk).action;
}

}  // namespace zarvik

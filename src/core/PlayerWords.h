#pragma once
#include <string>

#include "core/CardKinds.h"

namespace zarvik {

struct BoardKind;
struct CardKind;

// The game's own words for what a player sees: kinds named as he sees them ("a guard with a
// knife", not "a knife enemy") and what each card does. One copy, read by the tips board, the
// card and board descriptions and the run history's causes.
namespace PlayerWords {

// A kind by the game's inner name ("knife enemy", "rifle enemy", "fog trap", "mine layer", ...),
// as a player sees it ("guard with a knife", "guard with a rifle", "fog trap", "mine layer"):
// its row's player name in the kinds table; an unknown name stays as it is.
std::string KindName(const std::string& inner);
// The inner name of a board object's template ("KnifeEnemy" -> "knife enemy"); "" for none.
std::string InnerNameOf(const std::string& templateName);
// A kind's line on the tips board: its player's name and what its row says it does, with its
// numbers ("GUARD WITH A GUN: fires 2 cells in line").
std::string KindTip(const BoardKind& kind);
// What a card does, in a few words ("stab the enemy next to you").
const char* CardDoes(CardSubject s);
// A card's line on the tips board: its action's name and what it does ("KNIFE: stab the enemy
// next to you").
std::string CardTip(const CardKind& card);
// The line shown for a selected (or pointed at) card: its name, what it does, its reach and its
// stamina cost, on two lines ("KNIFE: stab the enemy next to you" and "Reach 1 (top left), costs 2
// stamina (bottom right)": where the card shows each number).
std::string CardLine(CardSubject s, int reach, int cost);

}  // namespace PlayerWords

}  // namespace zarvik

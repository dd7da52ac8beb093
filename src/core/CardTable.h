#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/CardKinds.h"
#include "core/PrisonerActions.h"
#include "core/SoundCues.h"

namespace zarvik {

// Which card carries a subject: the weapon cards, the eye (supply) cards, or none (the walk).
enum class Deck : int8_t { none, weapon, eye };

// What the action does to the character on its target cell.
enum class Strike : int8_t { none, kills, stuns, turns };

// Whether a card in his hand gets a closed-in prisoner out: never, when what closes him in is
// not all walls (a weapon clears a character out of the way), or always (dug or jumped over).
enum class WayOut : int8_t { never, pastCharacters, always };

// What a supply action gives him once it has walked its path.
enum class Gives : int8_t { nothing, hiding, life, stamina, shield };

// What a card in his hand is worth to the bot: `base`, plus `perReach` for each cell of its
// reach, or `whenNeeded` instead when what it gives is wanted (a life below three, the shield
// down).
struct BotWeight {
    int base;
    int perReach;
    int whenNeeded;
};

// One card subject: everything the cards, the prisoner, the hand, the stats bar, the tips, the
// line under the board, the threat preview, the game-over watcher, the bot and the sprite list
// know of it. A new card takes its action and one row here; the row's constructor takes every
// column, so a row missing one does not build, and the checks below the table refuse a card
// without its names, its face or a deck whose draws do not come to 100.
struct CardKind {
    CardSubject subject;  // the row's place in the table
    const char* name;     // in dumps, saves' JSON and scripts ("knife")
    const char* action;   // the action's name on the stats bar and the tips ("KNIFE")
    const char* face;     // its card's face ("" for the walk)
    const char* cursor;   // the aim markers' picture ("" keeps theirs: the jump shows its landing cells)
    const char* held;     // the weapon in his hand while it is selected ("" none)
    // The deck that draws it, its share of the deck's draws (of 100, in the deck's `drawOrder`),
    // and the reach a drawn card gets (from `minReach` to `maxReach`).
    Deck deck;
    int drawWeight;
    int drawOrder;
    int minReach, maxReach;
    bool costDrawn;   // a drawn card's cost is drawn (1 or 2), else it keeps its template's (the potion)
    bool reachShown;  // its face shows the reach digit, the cost in red; else the cost alone, in black
    bool walks;       // the action walks the aimed path, and stops before a character
    Strike strike;
    WayOut wayOut;
    Gives gives;
    BotWeight bot;
    const char* does;  // what it does, in the player's words: the line under the board, its tips line
    // Its action, run frame by frame while it lasts (none: the jump lands in the aim itself, and
    // nothing is no action), and the sound it makes as it acts (none: the walk has its steps').
    void (PrisonerActions::*act)();
    void (SoundCues::*sound)();

    consteval CardKind(CardSubject subject, const char* name, const char* action, const char* face, const char* cursor,
                       const char* held, Deck deck, int drawWeight, int drawOrder, int minReach, int maxReach,
                       bool costDrawn, bool reachShown, bool walks, Strike strike, WayOut wayOut, Gives gives,
                       BotWeight bot, const char* does, void (PrisonerActions::*act)(), void (SoundCues::*sound)())
        : subject(subject),
          name(name),
          action(action),
          face(face),
          cursor(cursor),
          held(held),
          deck(deck),
          drawWeight(drawWeight),
          drawOrder(drawOrder),
          minReach(minReach),
          maxReach(maxReach),
          costDrawn(costDrawn),
          reachShown(reachShown),
          walks(walks),
          strike(strike),
          wayOut(wayOut),
          gives(gives),
          bot(bot),
          does(does),
          act(act),
          sound(sound) {}
};

namespace cards_detail {
using C = CardSubject;
using D = Deck;
using K = Strike;
using W = WayOut;
using G = Gives;
using P = PrisonerActions;
using S = SoundCues;
}  // namespace cards_detail

// clang-format off
inline constexpr std::array<CardKind, kCardSubjects> kCards = [] {
    using namespace cards_detail;
    return std::array<CardKind, kCardSubjects>{{
    //  subject      name       action       face                 cursor            held
    //      deck     weight order reach  cost drawn, reach shown, walks  strike      way out             gives        bot weight
    //      what it does                                   action             sound
        {C::knife,   "knife",   "KNIFE",     "card_face_knife",   "cursor_knife",   "weapon_knife",
            D::weapon, 30, 1,   1, 1,   true,  true,  false, K::kills,  W::pastCharacters, G::nothing, {12, 0, 0},
            "stab the enemy next to you",                 &P::StabEnemy,     &S::KnifeAudio},
        {C::baton,   "baton",   "STUN",      "card_face_baton",   "cursor_baton",   "weapon_baton",
            D::weapon,  5, 2,   1, 1,   true,  true,  false, K::stuns,  W::pastCharacters, G::nothing, {8, 0, 0},
            "the baton locks an enemy for 2 turns",       &P::UseBaton,      &S::BatAudio},
        {C::gun,     "gun",     "GUN",       "card_face_gun",     "cursor_guns",    "weapon_gun",
            D::weapon, 25, 3,   2, 4,   true,  true,  false, K::kills,  W::pastCharacters, G::nothing, {14, 3, 0},
            "shoot the first enemy in line, short reach", &P::ShootEnemy,    &S::GunAudio},
        {C::shotgun, "shotgun", "SHOTGUN",   "card_face_shotgun", "cursor_guns",    "weapon_shotgun",
            D::weapon, 10, 4,   2, 3,   true,  true,  false, K::kills,  W::pastCharacters, G::nothing, {20, 0, 0},
            "shoot the first enemy in line",              &P::ShootEnemy,    &S::ShotGunAudio},
        {C::rifle,   "rifle",   "RIFLE",     "card_face_rifle",   "cursor_guns",    "weapon_rifle",
            D::weapon, 10, 5,   5, 9,   true,  true,  false, K::kills,  W::pastCharacters, G::nothing, {30, 0, 0},
            "shoot the first enemy in line, far",         &P::ShootEnemy,    &S::RifleAudio},
        {C::mine,    "mine",    "MINE",      "card_face_mine",    "cursor_mine",    "weapon_mine",
            D::weapon, 10, 6,   1, 3,   true,  true,  false, K::none,   W::pastCharacters, G::nothing, {10, 0, 0},
            "lay a mine that blows under a foot",         &P::LaunchMine,    &S::ReleaseAudio},
        {C::bomb,    "bomb",    "GRENADE",   "card_face_bomb",    "cursor_bomb",    "weapon_bomb",
            D::weapon, 10, 7,   2, 5,   true,  true,  false, K::none,   W::pastCharacters, G::nothing, {22, 0, 0},
            "throw a bomb that blasts 3 x 3",             &P::LaunchBomb,    &S::ReleaseAudio},
        {C::cam,     "cam",     "HIDE",      "card_face_cam",     "cursor_cam",     "",
            D::eye,    20, 1,   1, 4,   true,  true,  true,  K::none,   W::never,          G::hiding,  {20, 0, 0},
            "the guards lose you for 3 turns",            &P::MakeInvisible, &S::EyeBenefitAudio},
        {C::heart,   "heart",   "LIFE",      "card_face_heart",   "cursor_heart",   "",
            D::eye,     5, 2,   1, 1,   true,  true,  true,  K::none,   W::never,          G::life,    {8, 0, 50},
            "one more heart, 3 at most",                  &P::AddLifes,      &S::EyeBenefitAudio},
        {C::potion,  "potion",  "STAMINA",   "card_face_potion",  "cursor_potion",  "",
            D::eye,    20, 3,   1, 1,   false, false, true,  K::none,   W::never,          G::stamina, {15, 0, 0},
            "11 more stamina",                            &P::AddStamina,    &S::EyeBenefitAudio},
        {C::shield,  "shield",  "SHIELD",    "card_face_shield",  "cursor_shield",  "",
            D::eye,    10, 7,   1, 1,   true,  true,  true,  K::none,   W::never,          G::shield,  {8, 0, 20},
            "the next hit is absorbed",                   &P::AddShield,     &S::EyeBenefitAudio},
        {C::syringe, "syringe", "BRAINWASH", "card_face_syringe", "cursor_syringe", "",
            D::eye,     5, 4,   1, 3,   true,  true,  false, K::turns,  W::never,          G::nothing, {25, 0, 0},
            "the syringe turns an enemy ally",            &P::UseSyringe,    &S::KnifeAudio},
        {C::shovel,  "shovel",  "SHOVEL",    "card_face_shovel",  "cursor_shovel",  "",
            D::eye,    20, 5,   1, 1,   true,  true,  false, K::none,   W::always,         G::nothing, {8, 0, 0},
            "dig through a wall, or dig a trap",          &P::UseShovel,     &S::BombAudio},
        {C::shoes,   "shoes",   "JUMP",      "card_face_shoes",   "",               "",
            D::eye,    20, 6,   2, 2,   true,  true,  false, K::none,   W::always,         G::nothing, {18, 0, 0},
            "tap a free cell around you to land",         nullptr,           &S::CardAudio},
        {C::walk,    "walk",    "WALK",      "",                  "cursor_walk",    "",
            D::none,    0, 0,   0, 0,   false, false, true,  K::none,   W::never,          G::nothing, {10, 0, 0},
            "slide on the board, 1 stamina a cell",       &P::WalkAction,    nullptr},
        // No card selected and no walk either: wherever the action is tested it counts as the walk.
        {C::nothing, "nothing", "WALK",      "",                  "",               "",
            D::none,    0, 0,   0, 0,   false, false, false, K::none,   W::never,          G::nothing, {10, 0, 0},
            "slide on the board, 1 stamina a cell",       nullptr,           nullptr},
    }};
}();
// clang-format on

// The row of a subject, and of a subject value that may be none (a damaged save's).
constexpr const CardKind& Card(CardSubject s) {
    return kCards[static_cast<size_t>(s)];
}
constexpr const CardKind* FindCard(CardSubject s) {
    const auto i = static_cast<int32_t>(s);
    return i >= 0 && static_cast<size_t>(i) < kCards.size() ? &kCards[static_cast<size_t>(i)] : nullptr;
}

// The deck a card type draws from.
constexpr Deck DeckOf(CardType t) {
    return t == CardType::EyeCard ? Deck::eye : Deck::weapon;
}

// The last subject any card carries (the last a saved hand may hold).
constexpr CardSubject LastCardSubject() {
    CardSubject last = CardSubject::knife;
    for (const CardKind& k : kCards)
        if (k.deck != Deck::none) last = k.subject;
    return last;
}

namespace cards_detail {
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kCards.size(); ++i)
        if (static_cast<size_t>(kCards[i].subject) != i) return false;
    return true;
}
constexpr bool Said(const char* s) {
    return s && *s;
}
// Every subject has its names; a card's has its face, a reach from 1 and its share of its deck.
constexpr bool Complete(const CardKind& k) {
    if (!Said(k.name) || !Said(k.action) || !Said(k.does)) return false;
    if (k.deck == Deck::none) return k.drawWeight == 0;
    return Said(k.face) && k.drawWeight > 0 && k.minReach >= 1 && k.minReach <= k.maxReach;
}
// Each deck's shares come to 100 and its order goes 1, 2, 3... each once.
constexpr bool DeckDrawsWhole(Deck d) {
    int weight = 0, count = 0;
    for (const CardKind& k : kCards)
        if (k.deck == d) weight += k.drawWeight, ++count;
    for (int order = 1; order <= count; ++order) {
        int with = 0;
        for (const CardKind& k : kCards) with += k.deck == d && k.drawOrder == order;
        if (with != 1) return false;
    }
    return weight == 100;
}
constexpr bool AllComplete() {
    for (const CardKind& k : kCards)
        if (!Complete(k)) return false;
    return DeckDrawsWhole(Deck::weapon) && DeckDrawsWhole(Deck::eye);
}
}  // namespace cards_detail
static_assert(cards_detail::RowsInOrder(), "every card subject needs its row in kCards, in order");
static_assert(cards_detail::AllComplete(),
              "every subject has its name, action name and words; a card's has its face, a reach from 1, its share "
              "of its deck; each deck's shares come to 100 in one draw order");

}  // namespace zarvik

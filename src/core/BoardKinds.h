#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/Tags.h"
#include "platform/Template.h"
#include "savefile/Objects.h"

namespace zarvik {

// The templates of the board's kinds, by kind (the scene fills them; its SceneTemplates holds
// them beside the effects').
struct KindTemplates {
    std::array<Template, kObjectsCount> byKind;

    Template& Of(Objects k) { return byKind[static_cast<size_t>(k)]; }
    const Template& Of(Objects k) const { return byKind[static_cast<size_t>(k)]; }
};

// Where a kind is kept in a saved board.
enum class SavedIn { nowhere, characters, world };

// How the bot reads a character's attack: on a neighbouring cell, along its row and column up
// to its reach (past nothing that stands between), or thrown along them from its nearest cell on.
enum class Attack { none, neighbour, line, thrown };

// The levels with counts of their own: 0 (the tutorial, which shares level 1's) to 10.
inline constexpr size_t kFixedLevels = 11;

// How many of a kind a generated level gets: a count for each of the levels 0 to 10, and for the
// endless levels above 10 a count drawn from `low` to `high` (the kinds that draw, draw in their
// `drawOrder`; a kind whose low and high are the same draws nothing).
struct LevelCounts {
    std::array<int8_t, kFixedLevels> fixed{};
    int8_t low = 0, high = 0;
    int8_t drawOrder = 0;  // 1, 2, ... among the kinds that draw; 0 for one that does not
    bool counted = false;  // a level says how many of it it gets

    consteval LevelCounts(std::initializer_list<int> perLevel, int endlessLow, int endlessHigh, int order)
        : low(static_cast<int8_t>(endlessLow)),
          high(static_cast<int8_t>(endlessHigh)),
          drawOrder(static_cast<int8_t>(order)),
          counted(true) {
        if (perLevel.size() != kFixedLevels) throw "a kind's level counts name every level from 0 to 10";
        if (endlessLow > endlessHigh || (endlessLow < endlessHigh) != (order > 0))
            throw "a kind draws its endless count (low below high) exactly when it has a draw order";
        size_t i = 0;
        for (int n : perLevel) fixed[i++] = static_cast<int8_t>(n);
    }
    // Not placed by the level table.
    static consteval LevelCounts None() { return LevelCounts(); }

private:
    consteval LevelCounts() = default;
};

// One kind of board object: everything the board, the save, the level table, the threat preview,
// the bot, the player's words, the tips and the tests need to know of it. A new kind takes its own
// files and one row here; the row's constructor takes every column, so a row missing one does not
// build, and the checks below the table refuse a kind without its names.
struct BoardKind {
    Objects code;        // its value in the saved board (the row's place in the table)
    const char* tag;     // what its objects are tagged with
    const char* name;    // the name its template gives its objects, by which they are known
    const char* sprite;  // its picture on the board
    char legend;         // its character in the test boards' maps
    SavedIn savedIn;
    bool rebuilt;    // a saved one is built again when the game continues (a lit bomb is not)
    bool enemy;      // counts as an enemy: while one is left the monitor is no door
    bool character;  // takes turns of its own (its code, KindCode below, is its own files')
    // How many a generated level gets, the order in which a level places the enemies (the
    // game's draws follow it), and how an incomplete board's log line names them.
    LevelCounts levels;
    int placeOrder;
    const char* plural;
    // What its turn does, as the bot and the tips read it: its attack, the nearest and the
    // farthest cell of its line it attacks, whether it walks toward the prisoner, and for a
    // hazard layer the steps it takes between two of its hazards (0: it lays none).
    Attack attack;
    int nearest;
    int reach;
    bool pursues;
    int every;
    // How the game names it: its inner name ("knife enemy": the causes of death, the info line;
    // "" where no line names it), the player's name for it ("guard with a knife"), and what the
    // tips say it does ("fires {reach} cells in line": {nearest}, {reach} and {every} are its
    // numbers).
    const char* inner;
    const char* playerName;
    const char* tips;

    consteval BoardKind(Objects code, const char* tag, const char* name, const char* sprite, char legend,
                        SavedIn savedIn, bool rebuilt, bool enemy, bool character, LevelCounts levels, int placeOrder,
                        const char* plural, Attack attack, int nearest, int reach, bool pursues, int every,
                        const char* inner, const char* playerName, const char* tips)
        : code(code),
          tag(tag),
          name(name),
          sprite(sprite),
          legend(legend),
          savedIn(savedIn),
          rebuilt(rebuilt),
          enemy(enemy),
          character(character),
          levels(levels),
          placeOrder(placeOrder),
          plural(plural),
          attack(attack),
          nearest(nearest),
          reach(reach),
          pursues(pursues),
          every(every),
          inner(inner),
          playerName(playerName),
          tips(tips) {}
};

namespace kinds_detail {
using O = Objects;
using S = SavedIn;
using A = Attack;
using L = LevelCounts;
inline constexpr LevelCounts kNotCounted = LevelCounts::None();
}  // namespace kinds_detail

// clang-format off
inline constexpr std::array<BoardKind, kObjectsCount> kBoardKinds = [] {
    using namespace kinds_detail;
    return std::array<BoardKind, kObjectsCount>{{
    //  code             tag             name            sprite              map  saved in       rebuilt enemy  turns
    //      level counts: levels 0..10, endless low, high, draw order                  order plural             attack        nearest reach pursues every
    //      inner name        the player's name      what the tips say it does
        {O::empty,        "",             "",             "",                 '.', S::nowhere,    false, false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "",               "",                    ""},
        {O::weaponCard,   Tags::Card,     "WeaponCard",   "card_back_weapon", 'w', S::world,      true,  false, false,
            L({6, 6, 6, 6, 6, 6, 8, 8, 8, 8, 8}, 8, 9, 2),                                 0, "weapon cards",    A::none,      0, 0, false, 0,
            "weapon card",    "weapon card",         ""},
        {O::eyecard,      Tags::Card,     "EyeCard",      "card_back_eye",    'e', S::world,      true,  false, false,
            L({3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4}, 4, 5, 1),                                 0, "eye cards",       A::none,      0, 0, false, 0,
            "eye card",       "eye card",            ""},
        {O::wall,         Tags::Wall,     "Wall",         "wall",             'W', S::world,      true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "",               "",                    ""},
        {O::tvWall,       Tags::Wall,     "TvWallExit",   "tv_monitor",       'T', S::world,      true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "exit monitor",   "exit monitor",        ""},
        {O::player,       Tags::Player,   "Prisoner",     "prisoner",         'P', S::characters, true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "",               "",                    ""},
        {O::allied,       Tags::Allied,   "Ally",         "ally",             'A', S::characters, true,  false, true,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "ally",           "ally",                "stuns an enemy beside it for 2 turns"},
        {O::batEnemy,     Tags::Enemy,    "BatEnemy",     "enemy_bat",        'V', S::characters, true,  true,  true,
            L({1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0, 1, 3),                                 2, "bat enemies",     A::neighbour, 1, 1, false, 0,
            "bat",            "bat",                 "from beside, stuns you: you lose a turn"},
        {O::knifeEnemy,   Tags::Enemy,    "KnifeEnemy",   "enemy_knife",      'K', S::characters, true,  true,  true,
            L({1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 0}, 1, 2, 4),                                 1, "knife enemies",   A::neighbour, 1, 1, true,  0,
            "knife enemy",    "guard with a knife",  "hits you from beside"},
        {O::gunEnemy,     Tags::Enemy,    "GunEnemy",     "enemy_gun",        'G', S::characters, true,  true,  true,
            L({1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 1}, 1, 2, 5),                                 3, "gun enemies",     A::line,      1, 2, true,  0,
            "gun enemy",      "guard with a gun",    "fires {reach} cells in line"},
        {O::shotGunEnemy, Tags::Enemy,    "ShotGunEnemy", "enemy_shotgun",    'S', S::characters, true,  true,  true,
            L({0, 0, 0, 0, 1, 2, 1, 1, 1, 1, 1}, 1, 2, 6),                                 4, "shotgun enemies", A::line,      1, 3, true,  0,
            "shotgun enemy",  "guard with a shotgun", "fires {reach} cells in line"},
        {O::rifleEnemy,   Tags::Enemy,    "RifleEnemy",   "enemy_rifle",      'R', S::characters, true,  true,  true,
            L({0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2}, 1, 2, 7),                                 5, "rifle enemies",   A::line,      1, 5, true,  0,
            "rifle enemy",    "guard with a rifle",  "fires {reach} cells in line"},
        {O::bomberEnemy,  Tags::Enemy,    "BomberEnemy",  "enemy_bomber",     'B', S::characters, true,  true,  true,
            L({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2}, 1, 1, 0),                                 6, "bombers",         A::thrown,    3, 4, false, 0,
            "bomber",         "bomber",              "throws bombs {nearest} to {reach} cells in line"},
        {O::trapEnemy,    Tags::Enemy,    "TrapEnemy",    "enemy_trap",       'X', S::characters, true,  true,  true,
            L({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, 1, 1, 0),                                 8, "trap layers",     A::none,      0, 0, false, 10,
            "trap layer",     "trap layer",          "digs a trap every {every} steps"},
        {O::doctorEnemy,  Tags::Enemy,    "DoctorEnemy",  "enemy_doctor",     'D', S::characters, true,  true,  true,
            L({0, 0, 0, 0, 1, 1, 2, 1, 2, 1, 2}, 1, 1, 0),                                 9, "doctors",         A::neighbour, 1, 1, true,  0,
            "doctor",         "doctor",              "from beside, you lose 3 turns"},
        {O::minesEnemy,   Tags::Enemy,    "MinesEnemy",   "enemy_mines",      'M', S::characters, true,  true,  true,
            L({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, 1, 1, 0),                                 7, "mine layers",     A::none,      0, 0, false, 6,
            "mine layer",     "mine layer",          "lays a mine every {every} steps"},
        {O::mine,         Tags::Mine,     "Mine",         "mine",             'm', S::world,      true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "mine",           "mine",                ""},
        {O::bomb,         Tags::Bomb,     "Bomb",         "bomb",             'b', S::characters, false, false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "bomb",           "bomb",                ""},
        {O::trap,         Tags::Trap,     "Trap",         "trap",             't', S::world,      true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "hole trap",      "hole trap",           ""},
        {O::fogTrap,      Tags::FogTrap,  "FogTrap",      "fog_trap",         'f', S::world,      true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "fog trap",       "fog trap",            ""},
        {O::oilStain,     Tags::OilStain, "OilStain",     "oil_stain",        'o', S::world,      true,  false, false,
            kNotCounted,                                                                   0, "",                A::none,      0, 0, false, 0,
            "oil stain",      "oil stain",           ""},
    }};
}();
// clang-format on

// The code of a kind that takes turns: its own component, declared in its own header as
// `template <> struct KindCode<Objects::knifeEnemy> { using type = KnifeEnemyController; };`. The
// scene builds every such kind's template from its row and this (enemies/EnemyTemplates.h).
template <Objects K>
struct KindCode;

namespace kinds_detail {
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kBoardKinds.size(); ++i)
        if (static_cast<size_t>(kBoardKinds[i].code) != i) return false;
    return true;
}
constexpr bool Said(const char* s) {
    return s && *s;
}
// Every kind but the empty cell is named, tagged and drawn; whatever takes turns is named in the
// game's lines, by the player's name and in the tips; an enemy is counted by the level table.
constexpr bool Named(const BoardKind& k) {
    if (k.code == Objects::empty) return true;
    if (!Said(k.tag) || !Said(k.name) || !Said(k.sprite)) return false;
    if (k.character && (!Said(k.inner) || !Said(k.playerName) || !Said(k.tips))) return false;
    if (Said(k.inner) != Said(k.playerName)) return false;
    if (k.enemy && (!k.character || !k.levels.counted || k.placeOrder <= 0 || !Said(k.plural))) return false;
    return true;
}
constexpr bool AllNamed() {
    for (const BoardKind& k : kBoardKinds)
        if (!Named(k)) return false;
    return true;
}
// The kinds that draw their endless count draw in one order: 1, 2, 3... each once.
constexpr bool DrawOrdersDistinct() {
    int drawing = 0;
    for (const BoardKind& k : kBoardKinds) drawing += k.levels.drawOrder > 0;
    for (int order = 1; order <= drawing; ++order) {
        int with = 0;
        for (const BoardKind& k : kBoardKinds) with += k.levels.drawOrder == order;
        if (with != 1) return false;
    }
    return true;
}
}  // namespace kinds_detail
// A kind of the saved board without its row, or a row out of its place, does not build (a
// missing row at the end would have to be made from nothing, and a row cannot).
static_assert(kinds_detail::RowsInOrder(), "every value of Objects needs its row in kBoardKinds, in order");
static_assert(kinds_detail::AllNamed(),
              "every kind is named, tagged and drawn; one that takes turns has its inner name, the player's name and "
              "its tips line; an enemy has its level counts, placing order and plural");
static_assert(kinds_detail::DrawOrdersDistinct(), "the endless draws of the level counts go 1, 2, 3... each once");

// The row of a kind.
constexpr const BoardKind& Kind(Objects code) {
    return kBoardKinds[static_cast<size_t>(code)];
}

}  // namespace zarvik

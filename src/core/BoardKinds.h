#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/GameState.h"
#include "core/Objects.h"
#include "core/Tags.h"
#include "platform/Template.h"

namespace zarvik {

// The templates of the board's kinds, by kind (the scene fills them; its SceneTemplates holds
// them beside the effects').
struct KindTemplates {
    Template wall, tvWall, oilStain, weaponCard, eyeCard, prisoner, ally;
    Template batEnemy, trapEnemy, doctorEnemy, knifeEnemy, gunEnemy, shotGunEnemy, rifleEnemy, bomberEnemy, minesEnemy;
    Template mine, bomb, trap, fogTrap;
};

// Where a kind is kept in a saved board.
enum class SavedIn { nowhere, characters, world };

// How the bot reads a character's attack: on a neighbouring cell, along its row and column up
// to its reach (past nothing that stands between), or thrown along them from three cells on.
enum class Attack { none, neighbour, line, thrown };

// One kind of board object: everything the board, the save, the threat preview, the bot and the
// tests need to know of it. A new kind takes its own files and one row here.
struct BoardKind {
    Objects code;                   // its value in the saved board (the row's place in the table)
    const char* tag;                // what its objects are tagged with
    Template KindTemplates::*made;  // its template (none for `empty`)
    const char* name;               // the name its template gives its objects, by which they are known
    const char* sprite;             // its picture on the board
    char legend;                    // its character in the test boards' maps
    SavedIn savedIn;
    bool rebuilt;    // a saved one is built again when the game continues (a lit bomb is not)
    bool enemy;      // counts as an enemy: while one is left the monitor is no door
    bool character;  // takes turns of its own (the threat preview plays it on its copy)
    // Enemies: how many a generated level gets, the order in which a level places them (the
    // game's draws follow it), and how an incomplete board's log line names them.
    int32_t LevelVarsState::*perLevel;
    int placeOrder;
    const char* plural;
    // What the bot reads of its turn: its attack, its reach, and whether it walks toward him.
    Attack attack;
    int reach;
    bool pursues;
    // How the game's own lines name it ("knife enemy": the causes of death, the info line), ""
    // where none does.
    const char* inner;
};

namespace kinds_detail {
using K = KindTemplates;
using L = LevelVarsState;
using O = Objects;
using S = SavedIn;
using A = Attack;
}  // namespace kinds_detail

// clang-format off
inline constexpr std::array<BoardKind, kObjectsCount> kBoardKinds = [] {
    using namespace kinds_detail;
    return std::array<BoardKind, kObjectsCount>{{
    //  code           tag              template         name            sprite             map  saved in       rebuilt enemy  turns  per level            order plural              attack        reach pursues  inner
        {O::empty,        "",             nullptr,         "",             "",               '.', S::nowhere,    false, false, false, nullptr,             0, "",                A::none,      0, false, ""},
        {O::weaponCard,   Tags::Card,     &K::weaponCard,  "WeaponCard",   "card_back_weapon", 'w', S::world,    true,  false, false, nullptr,             0, "",                A::none,      0, false, "weapon card"},
        {O::eyecard,      Tags::Card,     &K::eyeCard,     "EyeCard",      "card_back_eye",  'e', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, "eye card"},
        {O::wall,         Tags::Wall,     &K::wall,        "Wall",         "wall",           'W', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, ""},
        {O::tvWall,       Tags::Wall,     &K::tvWall,      "TvWallExit",   "tv_monitor",     'T', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, "exit monitor"},
        {O::player,       Tags::Player,   &K::prisoner,    "Prisoner",     "prisoner",       'P', S::characters, true,  false, false, nullptr,             0, "",                A::none,      0, false, ""},
        {O::allied,       Tags::Allied,   &K::ally,        "Ally",         "ally",           'A', S::characters, true,  false, true,  nullptr,             0, "",                A::none,      0, false, "ally"},
        {O::batEnemy,     Tags::Enemy,    &K::batEnemy,    "BatEnemy",     "enemy_bat",      'V', S::characters, true,  true,  true,  &L::batEnemies,      2, "bat enemies",     A::neighbour, 1, false, "bat"},
        {O::knifeEnemy,   Tags::Enemy,    &K::knifeEnemy,  "KnifeEnemy",   "enemy_knife",    'K', S::characters, true,  true,  true,  &L::knifeEnemies,    1, "knife enemies",   A::neighbour, 1, true, "knife enemy"},
        {O::gunEnemy,     Tags::Enemy,    &K::gunEnemy,    "GunEnemy",     "enemy_gun",      'G', S::characters, true,  true,  true,  &L::gunEnemies,      3, "gun enemies",     A::line,      2, true, "gun enemy"},
        {O::shotGunEnemy, Tags::Enemy,    &K::shotGunEnemy,"ShotGunEnemy", "enemy_shotgun",  'S', S::characters, true,  true,  true,  &L::shotGunEnemies,  4, "shotgun enemies", A::line,      3, true, "shotgun enemy"},
        {O::rifleEnemy,   Tags::Enemy,    &K::rifleEnemy,  "RifleEnemy",   "enemy_rifle",    'R', S::characters, true,  true,  true,  &L::rifleEnemies,    5, "rifle enemies",   A::line,      5, true, "rifle enemy"},
        {O::bomberEnemy,  Tags::Enemy,    &K::bomberEnemy, "BomberEnemy",  "enemy_bomber",   'B', S::characters, true,  true,  true,  &L::bomberEnemies,   6, "bombers",         A::thrown,    4, false, "bomber"},
        {O::trapEnemy,    Tags::Enemy,    &K::trapEnemy,   "TrapEnemy",    "enemy_trap",     'X', S::characters, true,  true,  true,  &L::trapEnemies,     8, "trap layers",     A::none,      0, false, "trap layer"},
        {O::doctorEnemy,  Tags::Enemy,    &K::doctorEnemy, "DoctorEnemy",  "enemy_doctor",   'D', S::characters, true,  true,  true,  &L::doctorEnemies,   9, "doctors",         A::neighbour, 1, true, "doctor"},
        {O::minesEnemy,   Tags::Enemy,    &K::minesEnemy,  "MinesEnemy",   "enemy_mines",    'M', S::characters, true,  true,  true,  &L::minesEnemy,      7, "mine layers",     A::none,      0, false, "mine layer"},
        {O::mine,         Tags::Mine,     &K::mine,        "Mine",         "mine",           'm', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, "mine"},
        {O::bomb,         Tags::Bomb,     &K::bomb,        "Bomb",         "bomb",           'b', S::characters, false, false, false, nullptr,             0, "",                A::none,      0, false, "bomb"},
        {O::trap,         Tags::Trap,     &K::trap,        "Trap",         "trap",           't', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, "hole trap"},
        {O::fogTrap,      Tags::FogTrap,  &K::fogTrap,     "FogTrap",      "fog_trap",       'f', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, "fog trap"},
        {O::oilStain,     Tags::OilStain, &K::oilStain,    "OilStain",     "oil_stain",      'o', S::world,      true,  false, false, nullptr,             0, "",                A::none,      0, false, "oil stain"},
    }};
}();
// clang-format on

namespace kinds_detail {
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kBoardKinds.size(); ++i)
        if (static_cast<size_t>(kBoardKinds[i].code) != i) return false;
    return true;
}
}  // namespace kinds_detail
// A kind of the saved board without its row, or a row out of its place, does not build.
static_assert(kinds_detail::RowsInOrder(), "every value of Objects needs its row in kBoardKinds, in order");

// The row of a kind.
constexpr const BoardKind& Kind(Objects code) {
    return kBoardKinds[static_cast<size_t>(code)];
}

}  // namespace zarvik

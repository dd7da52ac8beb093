#pragma once
#include "platform/LayerMask.h"

namespace zarvik {

// The collision layer of each kind of board object, and the layer sets the game's components
// hold (what a scene editor would set on each field).
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Grid = 8;       // the board surface the touch ray hits
inline constexpr int Wall = 9;       // walls, the exit monitor, the board's outer colliders
inline constexpr int Player = 10;
inline constexpr int Enemy = 11;
inline constexpr int Allied = 12;
inline constexpr int Card = 13;
inline constexpr int Oil = 14;
inline constexpr int Mine = 15;
inline constexpr int Trap = 16;
inline constexpr int FogTrap = 17;
inline constexpr int Bomb = 18;
}  // namespace Layers

namespace LayerSets {
inline constexpr LayerMask enemy{Layers::Enemy};
inline constexpr LayerMask wall{Layers::Wall};
inline constexpr LayerMask allied{Layers::Allied};
inline constexpr LayerMask player{Layers::Player};
inline constexpr LayerMask oil{Layers::Oil};
inline constexpr LayerMask mine{Layers::Mine};
inline constexpr LayerMask trap{Layers::Trap};
inline constexpr LayerMask card{Layers::Card};
inline constexpr LayerMask grid{Layers::Grid};
// What the saved board records per cell: the characters (a lit bomb counts here too, so it is
// recorded, though never rebuilt) and what lies on the floor.
inline constexpr LayerMask characters{Layers::Player, Layers::Enemy, Layers::Allied, Layers::Bomb};
inline constexpr LayerMask world{Layers::Wall, Layers::Card, Layers::Oil, Layers::Trap, Layers::FogTrap, Layers::Mine};
}  // namespace LayerSets

}  // namespace zarvik

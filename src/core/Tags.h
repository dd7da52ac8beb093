#pragma once

namespace zarvik::Tags {

// Every kind of board object carries one of these; effects and markers carry none.
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "_Enemy";
inline constexpr const char* Allied = "_Allied";
inline constexpr const char* Bomb = "_Bomb";
inline constexpr const char* Mine = "_Mine";
inline constexpr const char* Wall = "_Wall";
inline constexpr const char* Card = "_Card";
inline constexpr const char* OilStain = "_OilStain";
inline constexpr const char* Trap = "_Trap";
inline constexpr const char* FogTrap = "_FogTrap";
inline constexpr const char* BoardCollider = "_BoardCollider";

}  // namespace zarvik::Tags

#pragma once

#include <cstdint>

namespace game {

// Whether the active scene is a battle scene (its name holds "Battle"). Stands in for the
// scene manager's test until the application core provides it.
bool IsBattleScene();

// The navigation areas a character may stand on: 1 shifted by the index of "Walkable", the
// shift count taken modulo 32. Stands in for the shared constant of the same meaning.
std::uint32_t WalkableAreaMask();

}  // namespace game

#pragma once

namespace game {

// Names the battle's component types and their serialized fields for scene and template
// documents. Call once at start-up, after the engine's own registrations.
void RegisterBattleComponents();

}  // namespace game

#pragma once

namespace game {

// Names the match's component types (receiver, unit manager, obstacles, stage, room player)
// and their serialized fields for scene and template documents, and installs the room's
// creation calls on the running engine's real-time client. Call once the engine exists.
void RegisterMatchComponents();

}  // namespace game

#pragma once

namespace game {

// Names the capture mode's component types and their serialized fields for scene and template
// documents, with the core's and the engine's types they stand on, and installs the mode's
// creation call on the running engine's real-time client. Call once at start-up.
void RegisterLegacyComponents();

}  // namespace game

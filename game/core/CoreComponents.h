#pragma once

namespace game {

// Registers every component type of the application core (and the engine's animation, audio
// and navigation types its documents use) with the document loader, so scene and template
// documents can name them. Call once before the first scene loads.
void RegisterCoreComponents();

}  // namespace game

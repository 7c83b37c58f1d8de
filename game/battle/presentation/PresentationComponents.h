#pragma once

namespace game {

// Names the components that show the battle (emotes, camera, nameplates, score pop-ups, flags
// and the shop's flag cell) and their serialized fields for documents.
void RegisterPresentationComponents();

}  // namespace game

#pragma once

namespace game {

// Names the title's component types and their serialized fields for scene documents, after
// the core's and the battle's (a title scene's join loads the battle). Call once at start-up.
void RegisterTitleComponents();

}  // namespace game

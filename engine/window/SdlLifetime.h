#pragma once

namespace engine {

// Ends SDL once none of its subsystems is in use any more (the window and the sound device
// each start their own).
void QuitSdlWhenUnused();

}  // namespace engine

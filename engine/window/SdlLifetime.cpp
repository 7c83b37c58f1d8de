#include "engine/window/SdlLifetime.h"

#include <SDL2/SDL.h>

namespace engine {

void QuitSdlWhenUnused() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();  // also closes SDL's connections to the session bus
    }
}

}  // namespace engine

/*
 * Looks up the sound player through the current engine, giving null when there is none.
 */
#include "game/battle/presentation/SoundEffects.h"

#include "engine/core/Engine.h"

namespace game {

ISoundEffects* ISoundEffects::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<ISoundEffects>() : nullptr;
}

}  // namespace game

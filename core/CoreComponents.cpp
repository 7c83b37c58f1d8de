#include "core/CoreComponents.h"

#include "core/PoolManager.h"
#include "core/SceneManager.h"
#include "core/SmallBehaviours.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void RegisterCoreComponents() {
    // The engine's types that the core's documents name.
    engine::RegisterAnimComponents();
    engine::RegisterAudioComponents();
    engine::RegisterNavComponents();

    using engine::ComponentRegistry;
    ComponentRegistry::Register<SceneManager>("SceneManager");
    ComponentRegistry::Register<PoolManager>("PoolManager").Field("pools", &PoolManager::pools);
    ComponentRegistry::Register<DeactivateTimer>("DeactivateTimer")
        .Field("time", &DeactivateTimer::time);
    ComponentRegistry::Register<Spinner>("Spinner").Field("rotateValue", &Spinner::rotateValue);
}

}  // namespace game

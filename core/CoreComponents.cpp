#include "core/CoreComponents.h"

#include "core/SceneManager.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterCoreComponents() {
    engine::ComponentRegistry::Register<SceneManager>("SceneManager");
}

}  // namespace game

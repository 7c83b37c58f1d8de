/*
 * Registers three core behaviours by name with the component registry, exposing the timer's delay
 * and the spinner's rotation as fields; the scene manager has none.
 */
#include "core/CoreComponents.h"

#include "core/SceneManager.h"
#include "core/SmallBehaviours.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterCoreComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SceneManager>("SceneManager");
    ComponentRegistry::Register<DeactivateTimer>("DeactivateTimer")
        .Field("time", &DeactivateTimer::time);
    ComponentRegistry::Register<Spinner>("Spinner").Field("rotateValue", &Spinner::rotateValue);
}

}  // namespace game

/*
 * Looks up the unit registry through the current engine; without an engine it yields null.
 */
#include "battle/UnitRegistry.h"

#include "engine/core/Engine.h"

namespace game {

IUnitRegistry* IUnitRegistry::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<IUnitRegistry>() : nullptr;
}

}  // namespace game

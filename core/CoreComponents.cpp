#include "core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterCoreComponents() {}

}  // namespace game

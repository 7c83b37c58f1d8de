/*
 * Finds the scene's pools afresh on each call and passes the request on, giving null when no
 * engine is current or no pools exist.
 */
#include "game/battle/presentation/EffectPools.h"

#include "engine/core/Engine.h"

namespace game {

IEffectPools* IEffectPools::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<IEffectPools>() : nullptr;
}

engine::GameObject* IEffectPools::Take(const std::string& name, const glm::vec3& position) {
    IEffectPools* pools = Find();
    return pools ? pools->GetPooled(name, position) : nullptr;
}

}  // namespace game

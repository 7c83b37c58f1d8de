/*
 * Forwards effect and sound requests to the scene's managers. With no manager, a sound request
 * does nothing and an effect request gives null without a log entry, so callers must test the
 * result.
 */
#include "game/battle/presentation/BattleFxServices.h"

#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"

#include "engine/data/Log.h"

namespace game {

engine::GameObject* BattleFxServices::GetPooled(const std::string& name,
                                                const glm::vec3& position) {
    PoolManager* pools = PoolManager::I();
    if (!pools) {
        return nullptr;
    }
    // Checked first so that an unknown name is logged here and does not reach the pool manager's
    // own GetPooled.
    if (!pools->Find(name)) {
        engine::Debug::LogError("!! BattleFxServices: the scene has no pool '{0}'", name);
        return nullptr;
    }
    return pools->GetPooled(name, position);
}

void BattleFxServices::PlaySE(const std::string& name, float volume, engine::GameObject* target) {
    if (SoundManager* sounds = SoundManager::I()) {
        sounds->PlaySE(name, volume, target);
    }
}

}  // namespace game

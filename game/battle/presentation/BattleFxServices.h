#pragma once

#include "game/battle/presentation/EffectPools.h"
#include "game/battle/presentation/SoundEffects.h"

#include "engine/core/Component.h"

namespace game {

// Serves the battle's effect and sound requests from the scene's pool manager and sound
// manager. A pool name the scene does not hold is logged and gives none, so a missing effect
// never interrupts the action that asked for it.
class BattleFxServices : public engine::Component, public IEffectPools, public ISoundEffects {
public:
    engine::GameObject* GetPooled(const std::string& name, const glm::vec3& position) override;
    void PlaySE(const std::string& name, float volume, engine::GameObject* target) override;
};

}  // namespace game

#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace game {

class BattleViewOld;
class CharacterOld;
class UIManager;

// A headless client's player: once its own character is in the channel it plays the way
// fingers would, through the screen's own streams at a steady pace. It taps toward the
// nearest ring (else somewhere on the field) and, whenever the bomb is ready, aims at the
// nearest other character, holds for two charges and lets go. Idle with graphics or offline.
class HeadlessPlayOld : public engine::Component {
public:
    engine::Ref<UIManager> uiManager;
    engine::Ref<BattleViewOld> view;
    float tapSeconds = 1.0f;
    float throwSeconds = 3.0f;
    float holdSeconds = 1.2f;
    glm::vec2 fieldHalfSize{6.0f, 9.0f};

    void Start() override;

private:
    engine::Task<> Play(engine::CancellationToken token);
    engine::Task<> Tap(engine::CancellationToken token, glm::vec3 at);
    engine::Task<> Throw(engine::CancellationToken token, engine::Ref<CharacterOld> own,
                         glm::vec3 at);
    glm::vec3 TapTarget(const CharacterOld& own) const;
    const CharacterOld* ThrowTarget(const CharacterOld& own) const;
};

}  // namespace game

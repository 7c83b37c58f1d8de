#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

#include <glm/glm.hpp>

#include <optional>

namespace game {

// Switches its object off `time` seconds of game time after every activation; an earlier
// deactivation cancels the pending one.
class DeactivateTimer : public engine::Component {
public:
    float time = 0.0f;

    void OnEnable() override;
};

// Turns its object by `rotateValue` degrees every frame (a fixed step, not scaled by time).
class Spinner : public engine::Component {
public:
    glm::vec3 rotateValue{0.0f};

    void Update() override;
};

}  // namespace game

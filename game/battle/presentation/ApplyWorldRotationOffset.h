#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

// Holds its object at a fixed local rotation, then turned by a fixed offset about the world's
// axes, whatever its parents do: a picture under a turning effect keeps facing the slanted
// battle camera.
class ApplyWorldRotationOffset : public engine::Component {
public:
    glm::vec3 worldRotationOffset{0.0f};  // Euler angles, degrees
    glm::vec3 baseLocalRotation{0.0f};    // Euler angles, degrees

    void Update() override;
};

}  // namespace game

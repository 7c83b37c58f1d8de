#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

// A sprite (by name) drawn in the world at its object's Transform, tinted by `color`, mirrored
// by the flip flags; higher `sortingOrder` draws on top. Disabling the component hides it.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
};

}  // namespace engine

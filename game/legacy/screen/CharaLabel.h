#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <glm/vec3.hpp>

namespace game {

// A screen-space label that shows a character's level where the character is on the screen.
class CharaLabel : public engine::Component {
public:
    static constexpr const char* kLevelFormat = "★.{0}";

    engine::Ref<engine::Text> label;
    glm::vec3 offset{0.0f};

    // At the point's screen position under the main camera (x, y and depth), plus `offset`.
    void SetWorldPos(const glm::vec3& world);
    void SetLevel(int level);
};

}  // namespace game

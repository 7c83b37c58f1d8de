/*
 * Projects a world point to the screen to place the label and formats the level into its text.
 */
#include "game/legacy/screen/CharaLabel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>

namespace game {

void CharaLabel::SetWorldPos(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        return;
    }
    engine::Transform& t = GetTransform();
    t.SetPosition(camera->WorldToScreenPoint(world));
    // The offset is added in the parent's units, after the position was set afresh, so repeated
    // calls do not accumulate it.
    t.SetLocalPosition(t.LocalPosition() + offset);
}

void CharaLabel::SetLevel(int level) {
    if (label) {
        label->SetText(fmt::format(fmt::runtime(kLevelFormat), level));
    }
}

}  // namespace game

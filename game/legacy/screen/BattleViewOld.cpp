/*
 * Hides the touch controls' graphics at startup and then shows, places, turns and stretches them
 * on request. Drag lengths pass through logarithms, so the graphics react clearly to short drags
 * and ever more slowly to long ones. `Awake` must run before the arrow is first changed, because
 * it stores the scale that each later stretch starts from.
 */
#include "game/legacy/screen/BattleViewOld.h"

#include "game/legacy/screen/CharaLabel.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

void BattleViewOld::Awake() {
    if (touchFx) {
        touchFx->SetEnabled(false);
    }
    if (charaLabelBase) {
        charaLabelBase->GetGameObject().SetActive(false);
    }
    for (const auto& object : {movePointerBorder, movePointer, attackArrow}) {
        if (object) {
            object->SetActive(false);
        }
    }
    if (attackArrow) {
        // Each stretch multiplies this stored scale and not the current one, so repeated calls do
        // not add up.
        attackArrowBaseScale = attackArrow->GetTransform().LocalScale();
    }
}

CharaLabel* BattleViewOld::CloneCharaLabel() {
    if (!charaLabelBase) {
        return nullptr;
    }
    engine::Transform& base = charaLabelBase->GetTransform();
    engine::GameObject* copy =
        engine::GameObject::Instantiate(charaLabelBase->GetGameObject(), base.Parent());
    copy->GetTransform().SetLocalScale(base.LocalScale());
    // `Awake` switched the template off, so the copy is switched on explicitly.
    copy->SetActive(true);
    CharaLabel* label = copy->GetComponent<CharaLabel>();
    charaLabels.emplace_back(label);
    return label;
}

// The 9 keeps the logarithm's argument well above zero, even for no pull. A zero pull gives about
// 1.95, a length of 100 gives about 2.28 and one of 360 about 3.14.
float BattleViewOld::ArrowScale(glm::vec2 v) {
    return 1.0f + std::log10(0.001f * glm::dot(v, v) + 9.0f);
}

void BattleViewOld::ChangeArrowDirection(glm::vec2 v) {
    if (!attackArrow) {
        return;
    }
    engine::Transform& t = attackArrow->GetTransform();
    // The factor turns radians into degrees: (0, 1) gives 90, and a vector along positive x gives
    // 0.
    t.SetLocalRotation(engine::QuaternionFromEuler({0.0f, 0.0f, std::atan2(v.y, v.x) * 57.29578f}));
    t.SetLocalScale(attackArrowBaseScale * ArrowScale(v));
}

glm::vec2 BattleViewOld::PointerPosition(glm::vec2 v) {
    const float length = glm::length(v);
    // Guards the division by the length below. For other drags the distance is 10 * log2(length /
    // 10 + 1): 10 stays 10, 30 becomes 20 and 70 becomes 30.
    if (length <= 0.0f) {
        return glm::vec2(0.0f);
    }
    const float a = std::log2(length / 10.0f + 1.0f);
    return v / length * a * 10.0f;
}

void BattleViewOld::MovePointerImage(glm::vec2 v) {
    if (movePointer) {
        const glm::vec2 p = PointerPosition(v);
        movePointer->GetTransform().SetLocalPosition({p.x, p.y, 0.0f});
    }
}

void BattleViewOld::SetMovePointerActive(bool active) {
    if (active && movePointer) {
        // Centred before it is shown, so the pointer does not flash up where the last drag left
        // it.
        movePointer->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    for (const auto& object : {movePointer, movePointerBorder}) {
        if (object) {
            object->SetActive(active);
        }
    }
}

}  // namespace game

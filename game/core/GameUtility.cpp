/*
 * Implements a frame-driven shake of a transform and the random disc point behind each offset.
 */
#include "game/core/GameUtility.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "game/core/CommonExtensions.h"

#include <random>

namespace game {

glm::vec2 GameUtility::InsideUnitCircle() {
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    for (;;) {
        // Redraws points outside the disc, which keeps the density even: (0.9, 0.9) has squared
        // length 1.62 and is rejected.
        const glm::vec2 p(axis(CommonExtensions::Random()), axis(CommonExtensions::Random()));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

engine::Task<> GameUtility::Shake(engine::Transform& target, float duration, float magnitude,
                                  int frameInterval) {
    // The object may be destroyed during a wait, so this handle is tested before target is used
    // again.
    const engine::Ref<engine::GameObject> object(&target.GetGameObject());
    const glm::vec3 start = target.LocalPosition();
    const int step = frameInterval + 1;
    float remaining = duration;
    while (object && object->ActiveInHierarchy() && remaining > 0.0f) {
        const glm::vec2 offset = InsideUnitCircle() * magnitude;
        target.SetLocalPosition(start + glm::vec3(offset, 0.0f));
        // With frameInterval 2, a 0.02 s frame takes off 0.06 s.
        remaining -= engine::Time::DeltaTime() * static_cast<float>(step);
        co_await engine::Wait::Frames(step);
    }
    if (object) {
        target.SetLocalPosition(start);
    }
}

}  // namespace game

/*
 * Blends two rotations as weighted sums built from Scale and Add.
 */
#include "game/core/QuaternionUtil.h"

#include <cmath>

namespace game {

glm::quat QuaternionUtil::Lerp(const glm::quat& a, const glm::quat& b, float t, bool shortestPath) {
    if (shortestPath && glm::dot(a, b) < 0.0f) {
        // q and -q are the same rotation; negating one turns the dot product positive, so the
        // recursion goes one level deep.
        return Lerp(Scale(a, -1.0f), b, t, true);
    }
    return Add(Scale(a, 1.0f - t), Scale(b, t));
}

glm::quat QuaternionUtil::Slerp(const glm::quat& a, const glm::quat& b, float t,
                                bool shortestPath) {
    const float dot = glm::dot(a, b);
    if (shortestPath && dot < 0.0f) {
        return Slerp(Scale(a, -1.0f), b, t, true);
    }
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    // At θ = 90° and t = 0.5 both weights are about 0.707.
    return Scale(Add(Scale(a, std::sin((1.0f - t) * theta)), Scale(b, std::sin(t * theta))),
                 1.0f / sinTheta);
}

}  // namespace game

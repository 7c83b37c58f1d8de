#pragma once

#include <glm/gtc/quaternion.hpp>

namespace game {

// Component-wise rotation blends; results are not normalised.
class QuaternionUtil {
public:
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t, bool shortestPath);
    // Unguarded where sin θ is 0 (equal or opposite rotations).
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t, bool shortestPath);
    static glm::quat Scale(const glm::quat& q, float s) {
        return glm::quat(q.w * s, q.x * s, q.y * s, q.z * s);
    }
    static glm::quat Add(const glm::quat& a, const glm::quat& b) {
        return glm::quat(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z);
    }
};

}  // namespace game

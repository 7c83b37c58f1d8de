#include "game/online/RealtimeArgs.h"

#include <cmath>

namespace game {

std::optional<glm::vec3> RealtimeArgs::Vector(const engine::RealtimeValue& value, float limit) {
    if (!value.IsVec3()) {
        return std::nullopt;
    }
    const engine::RealtimeVec3 v = value.AsVec3();
    for (float axis : {v.x, v.y, v.z}) {
        if (!std::isfinite(axis) || std::abs(axis) > limit) {
            return std::nullopt;
        }
    }
    return glm::vec3(v.x, v.y, v.z);
}

std::optional<int> RealtimeArgs::Int(const engine::RealtimeValue& value, int min, int max) {
    if (!value.IsInt()) {
        return std::nullopt;
    }
    const int v = value.AsInt();
    if (v < min || v > max) {
        return std::nullopt;
    }
    return v;
}

}  // namespace game

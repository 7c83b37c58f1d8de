#pragma once

#include "engine/net/realtime/NetworkObject.h"

#include <glm/vec3.hpp>

#include <optional>

namespace game {

// Reading what a peer put in a call or in object data: a value is used only when it is of
// the kind it claims and within what the game can use.
struct RealtimeArgs {
    // Three finite floats, none farther than `limit` from zero on any axis.
    static std::optional<glm::vec3> Vector(const engine::RealtimeValue& value, float limit);
    // An int within [min, max].
    static std::optional<int> Int(const engine::RealtimeValue& value, int min, int max);

    static engine::RealtimeValue ToValue(const glm::vec3& v) {
        return engine::RealtimeValue(engine::RealtimeVec3{v.x, v.y, v.z});
    }
};

}  // namespace game

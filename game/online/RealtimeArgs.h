#pragma once

#include "engine/net/realtime/NetworkObject.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// One remote call as its receivers read it: its id, its name for log lines, and the kinds of
// its arguments in order, one letter each: v vector3, f float, b bool, i int, s string,
// a array.
struct RealtimeCall {
    std::int32_t id;
    const char* name;
    const char* kinds;
};

// Reading what a peer put in a call or in object data: a value is used only when it is of
// the kind it claims and within what the game can use.
struct RealtimeArgs {
    // Whether `args` are exactly of `kinds`, with every vector3 and float finite and no axis
    // of a vector3 beyond `limit`. What an array holds is the caller's to check.
    static bool Fit(std::string_view kinds, const engine::RealtimeValues& args, float limit);
    // The call of that id in a table; none when it has none.
    template <std::size_t N>
    static const RealtimeCall* Find(const RealtimeCall (&calls)[N], std::int32_t id) {
        for (const RealtimeCall& call : calls) {
            if (call.id == id) {
                return &call;
            }
        }
        return nullptr;
    }

    // Three finite floats, none farther than `limit` from zero on any axis.
    static std::optional<glm::vec3> Vector(const engine::RealtimeValue& value, float limit);
    // An int within [min, max].
    static std::optional<int> Int(const engine::RealtimeValue& value, int min, int max);

    static engine::RealtimeValue ToValue(const glm::vec3& v) {
        return engine::RealtimeValue(engine::RealtimeVec3{v.x, v.y, v.z});
    }
};

}  // namespace game

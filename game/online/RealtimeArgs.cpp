/*
 * Checks the type and range of values received from a peer before handing them on as plain ones. A
 * bad value yields nullopt or false, not an exception, so the caller decides what to do with it.
 */
#include "game/online/RealtimeArgs.h"

#include <cmath>

namespace game {

std::optional<glm::vec3> RealtimeArgs::Vector(const engine::RealtimeValue& value, float limit) {
    if (!value.IsVec3()) {
        return std::nullopt;
    }
    const engine::RealtimeVec3 v = value.AsVec3();
    for (float axis : {v.x, v.y, v.z}) {
        // NaN needs the isfinite test, as comparing it with the limit is false and would let it
        // through.
        if (!std::isfinite(axis) || std::abs(axis) > limit) {
            return std::nullopt;
        }
    }
    return glm::vec3(v.x, v.y, v.z);
}

bool RealtimeArgs::Fit(std::string_view kinds, const engine::RealtimeValues& args, float limit) {
    // Equal sizes are settled first, which keeps args[i] in range in the loop below.
    if (args.size() != kinds.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const engine::RealtimeValue& a = args[i];
        bool fits = false;
        switch (kinds[i]) {
            case 'v':
                fits = Vector(a, limit).has_value();
                break;
            case 'f':
                // The limit is not applied here: a plain float only has to be finite.
                fits = a.IsFloat() && std::isfinite(a.AsFloat());
                break;
            case 'b':
                fits = a.IsBool();
                break;
            case 'i':
                fits = a.IsInt();
                break;
            case 's':
                fits = a.IsString();
                break;
            case 'a':
                fits = a.IsArray();
                break;
            // An unknown kind letter leaves fits false, so the whole call is refused.
            default:
                break;
        }
        if (!fits) {
            return false;
        }
    }
    return true;
}

std::optional<int> RealtimeArgs::Int(const engine::RealtimeValue& value, int min, int max) {
    if (!value.IsInt()) {
        return std::nullopt;
    }
    const int v = value.AsInt();
    // Both ends are allowed: with 0 to 3, 3 is returned and 4 gives none.
    if (v < min || v > max) {
        return std::nullopt;
    }
    return v;
}

}  // namespace game

/*
 * Converts colours between 0..1 floats and 8-bit channels.
 */
#include "engine/render/Rect.h"

#include <algorithm>

namespace engine {

Color32 ToColor32(const glm::vec4& colour) {
    auto channel = [](float v) {
        // Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {channel(colour.x), channel(colour.y), channel(colour.z), channel(colour.w)};
}

glm::vec4 ToColor(Color32 c) {
    return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

}  // namespace engine

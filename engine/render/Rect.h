#pragma once

#include "engine/core/Rect.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt&) const = default;
};

// A colour of 8-bit channels, as pixels are stored.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Color32&) const = default;
};

// Colours in 0..1 floats are glm::vec4 (r, g, b, a).
Color32 ToColor32(const glm::vec4& colour);
glm::vec4 ToColor(Color32 c);

}  // namespace engine

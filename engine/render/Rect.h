#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

// A rectangle in pixels or normalised units, from its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax();
    }
    bool operator==(const Rect&) const = default;
};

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

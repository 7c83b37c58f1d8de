#pragma once

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// A sprite (by name: the renderer resolves names to pictures) tinted by `color`. A Filled image
// shows `fillAmount` (0 to 1) of itself, growing from `fillOrigin` (for Horizontal 0 is the
// left edge, 1 the right; for Vertical 0 the bottom, 1 the top; for the radial kinds the
// corner or edge counted clockwise from the bottom).
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Clamped to 0..1; a value that is not a number counts as 0.
    void SetFillAmount(float amount);
    float FillAmount() const;
};

// A texture (by name, or a render texture the renderer knows by that name) drawn through a
// rectangle of its coordinates: x, y, width, height in 0..1.
class RawImage : public Graphic {
public:
    std::string texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine

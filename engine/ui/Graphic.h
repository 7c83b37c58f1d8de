#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

// Something drawn in a canvas over its element's rectangle. Pointer hits land on graphics:
// one with `raycastTarget` on and a rectangle under the pointer takes the hit, whatever its
// alpha (a fully transparent touch area still takes touches).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // The element's rectangle; none when the object has no RectTransform (then it is never hit).
    RectTransform* Rect() const;
    // Colour alpha times the alphas of the enclosing canvas groups.
    float EffectiveAlpha() const;
    // Whether a pointer at this screen point lands on the graphic (canvas groups aside).
    virtual bool IsRaycastHit(glm::vec2 screenPoint) const;
};

}  // namespace engine

/*
 * Derives a graphic's rectangle, effective alpha and hit test from its game object afresh on each
 * call, so a graphic without a rectangle is never hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
    return RectTransform::Of(GetGameObject());
}

float Graphic::EffectiveAlpha() const {
    return color.w * CanvasGroup::EffectiveAlpha(GetGameObject());
}

bool Graphic::IsRaycastHit(glm::vec2 screenPoint) const {
    RectTransform* rect = Rect();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

}  // namespace engine

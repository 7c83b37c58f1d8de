/*
 * Presses and drags become a fraction of the rectangle along the slider's axis, then a value in
 * the range, and end in SetValue, which publishes real changes.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The bounds may come in either order, but std::clamp needs them sorted. NaN becomes the lower
// bound, because clamping would let it through and it would never equal the stored value.
float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) {
        v = lo;
    }
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    if (next == value) {
        return;
    }
    // Stored before publishing, so a subscriber that reads the slider sees the new value.
    value = next;
    changed_.OnNext(value);
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue) {
        return 0.0f;
    }
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        return;
    }
    // With a range of 10 to 20, 0.25 gives 12.5, which wholeNumbers rounds to 13.
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

bool Slider::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GetGameObject());
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    auto* rect = RectTransform::Of(GetGameObject());
    if (!rect || !IsInteractable()) {
        return;
    }
    const Rect local = rect->LocalRect();
    const glm::vec2 p = rect->ScreenToLocal(screenPoint);
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float extent = vertical ? local.height : local.width;
    if (extent <= 0.0f) {
        return;
    }
    // For a width of 200 starting at -100, a press at 50 gives 0.75, or 0.25 when running right to
    // left.
    float t = vertical ? (p.y - local.y) / extent : (p.x - local.x) / extent;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e.position);
}

}  // namespace engine

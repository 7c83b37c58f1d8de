#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between `minValue` and `maxValue`, set by code or by pressing and dragging along the
// slider's rectangle while it is interactable. Every change of the value is published.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;

    float Value() const { return Clamped(value); }
    // Clamped to the range (and rounded with wholeNumbers); publishes when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value = Clamped(v); }
    // The value's place in the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    // Completes when the slider is destroyed.
    Observable<float> OnValueChanged() const { return changed_.AsObservable(); }
    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

public:
    void Awake() override { value = Clamped(value); }
    void OnDestroy() override { changed_.OnCompleted(); }

private:
    float Clamped(float v) const;
    void SetFromPointer(glm::vec2 screenPoint);

    Subject<float> changed_;
};

}  // namespace engine

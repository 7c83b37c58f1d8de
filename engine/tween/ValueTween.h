#pragma once

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <utility>

namespace engine {

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

// How a value type blends; quaternions take the shortest arc.
template <class T>
struct TweenTraits {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
};

template <>
struct TweenTraits<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
        return glm::slerp(a, b, t);
    }
    // A relative rotation is applied after the start rotation.
    static glm::quat Add(const glm::quat& a, const glm::quat& b) { return a * b; }
};

// Moves a value reached through a getter and a setter from its value at the start to an end value.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(Getter<T> getter, Setter<T> setter, T end, float duration, Ease ease)
        : Tween(duration, ease),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(end),
          startValue_(end),
          endValue_(end) {}

    // The given end value is an offset from the start value.
    ValueTween& SetRelative(bool relative = true) {
        if (!HasStarted())
            relative_ = relative;
        return *this;
    }
    // Plays the other way: from the given value (an offset from the current one when relative)
    // to the value found at the start.
    ValueTween& From(bool relative = false) {
        if (!HasStarted()) {
            from_ = true;
            relative_ = relative;
        }
        return *this;
    }

    const T& StartValue() const { return startValue_; }
    const T& EndValue() const { return endValue_; }

protected:
    void Startup() override {
        const T current = getter_ ? getter_() : end_;
        const T given = relative_ ? TweenTraits<T>::Add(current, end_) : end_;
        startValue_ = from_ ? given : current;
        endValue_ = from_ ? current : given;
    }

    void Render(float time, bool) override {
        const float progress = duration_ > 0.0f ? time / duration_ : 1.0f;
        const float eased = Evaluate(ease_, progress);
        if (!setter_)
            return;
        // The ends are set as given: a blend at 1 can miss the end value by a rounding step.
        if (eased == 0.0f)
            return setter_(startValue_);
        if (eased == 1.0f)
            return setter_(endValue_);
        setter_(TweenTraits<T>::Lerp(startValue_, endValue_, eased));
    }

private:
    Getter<T> getter_;
    Setter<T> setter_;
    T end_;
    T startValue_;
    T endValue_;
    bool relative_ = false;
    bool from_ = false;
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<glm::vec2>;
using Vec3Tween = ValueTween<glm::vec3>;
using ColorTween = ValueTween<glm::vec4>;
using QuatTween = ValueTween<glm::quat>;

}  // namespace engine

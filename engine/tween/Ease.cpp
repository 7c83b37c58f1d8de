/*
 * Turns linear progress into eased progress with pure functions that keep no state between calls.
 * Evaluate clamps its input and picks a formula by enum value. The power curves are written in
 * their In form alone, and two adapters build the other forms: OutOf turns a curve round, and
 * InOut joins a half-size copy to its mirror image. Where an Out or InOut form has a direct
 * equation or needs other constants, it is written out in the switch instead. ToString maps the
 * same enum to its names.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back equations (10% beyond the end value).
constexpr float kBack = 1.70158f;
// InOutBack plays the curve at half size, which would halve the overshoot too. The factor makes up
// for that: with 2.595 the full curve dips to about -0.2, and half of that is again about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each touching 1 where it meets the next. As n equals d *
// d, the first one reaches 1 exactly at t = 1 / d, so changing one constant without the other
// opens gaps between the arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        // Moves t so that 0 is the middle of this arc, its lowest point at 0.75. At either edge t
        // is 0.5 / d away, which adds 0.25 and brings the value back to 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        // The same step for a shorter arc: the edges lie 0.25 / d from the middle and add 0.0625
        // to 0.9375.
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // The last arc ends at t = 1, which is 0.125 / d from its middle: 0.015625 + 0.984375 = 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Runs the In curve at double speed and half height up to the middle, then its mirror image. With
// InQuad, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. Both halves meet
// at 0.5 because in(1) is 1.
float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float InExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to an exact 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
// The two weights differ by 1, so the curve ends at 1. It is negative until t is about 0.63, which
// is the pull back before the move.
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// A sine wave whose height doubles with every 0.1 of t. The ends are returned directly because the
// formula gives about -0.0005 at t = 0 and may round at t = 1.
float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    // One full swing takes 0.3 of t. The shift of 10.75 puts the sine at -1 when t = 1, so the
    // negated product ends at 1.
    constexpr float c = 2.0f * kPi / 3.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
}

float OutOf(float t, float (*in)(float)) {
    return 1.0f - in(1.0f - t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The formulas rely on this range: beyond 1, for example, InCirc would take the square root of
    // a negative number.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return OutOf(t, InQuad);
        case Ease::InOutQuad:
            return InOut(t, InQuad);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return OutOf(t, InCubic);
        case Ease::InOutCubic:
            return InOut(t, InCubic);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return OutOf(t, InQuart);
        case Ease::InOutQuart:
            return InOut(t, InQuart);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return OutOf(t, InQuint);
        case Ease::InOutQuint:
            return InOut(t, InQuint);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            // At t = 1 the formula would stop at 1 - 2^-10, about 0.999, so the end value is
            // returned directly.
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f)
                return t;
            return InOut(t, InExpo);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return InOut(t, InCirc);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutOf(t, InElastic);
        // Not built with InOut, because its wave is slower: one swing takes 0.225 of t, where
        // InOut over InElastic would give 0.15. At t = 0.5 the sine is -1 and the power is 1, so
        // both branches give 0.5 and the halves join.
        case Ease::InOutElastic: {
            if (t <= 0.0f || t >= 1.0f)
                return t;
            constexpr float c = 2.0f * kPi / 4.5f;
            const float s = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
        }
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutOf(t, InBack);
        // Written out because it uses kBackInOut, while InBack is fixed to kBack. At t = 0.5, u is
        // 1 and both branches give 0.5.
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f
                            : ((u - 2.0f) * (u - 2.0f) *
                                   ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) +
                               2.0f) /
                                  2.0f;
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, InBounce);
    }
    // Reached when the value matches no enumerator, such as a number cast to Ease; the progress
    // then stays linear. Leaving out a default case lets compilers warn when a new enumerator is
    // not handled.
    return t;
}

// The views point at string literals, so they stay valid for the whole run and need no copy.
std::string_view ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace engine

#pragma once

#include <string_view>

namespace engine {

// The standard easing equations. Each maps progress t in [0, 1] to eased progress, with
// Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1; elastic and back overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

std::string_view ToString(Ease ease);

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

#include <glm/glm.hpp>

namespace engine {
class Image;
class LegacyAnimationComponent;
class Slider;
}  // namespace engine

namespace game {

// A stand-alone stamina gauge: a slider whose fill turns from green to yellow to red as the
// value falls past 0.5 and the tired threshold, with a flash, a shake and a blinking fill.
class MoveGauge : public engine::Component {
public:
    static constexpr const char* kBlinkClip = "MoveGauge@FillImageBlink";
    static constexpr float kShakeSeconds = 0.24f;
    static constexpr float kShakeMagnitude = 12.0f;
    static constexpr int kShakeFrameInterval = 1;

    engine::Ref<engine::Slider> gaugeSlider;
    engine::Ref<engine::Image> fillArea;
    engine::Ref<engine::LegacyAnimationComponent> animation;
    glm::vec4 greenColor{1.0f};
    glm::vec4 yellowColor{1.0f};
    glm::vec4 redColor{1.0f};
    engine::Ref<engine::Image> flashImage;
    float gaugeGreenAbove = 0.5f;
    float gaugeYellowAbove;

    MoveGauge();

    void Awake() override;

    // The same value twice changes nothing the second time.
    void SetValueRatio(float value);
    void PlayFlashGauge();
    void ShakeGauge();
    void PlayBlinkAnim();
    void StopBlinkAnim();

private:
    engine::SequencePtr flashSeq_;
};

}  // namespace game

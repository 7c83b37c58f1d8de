/*
 * Drives a slider and its fill image from a ratio, with separate calls for the flash, shake and
 * blink effects. Awake puts the gauge in its full, green state, and SetValueRatio then keeps
 * slider and colour in step. Widgets that are not set are skipped.
 */
#include "game/battle/presentation/MoveGauge.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/ImageFlash.h"
#include "game/core/GameUtility.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

MoveGauge::MoveGauge() : gaugeYellowAbove(Character2::tiredMovePointValue) {}

void MoveGauge::Awake() {
    if (engine::Slider* slider = gaugeSlider.Get()) {
        slider->SetValue(1.0f);
    }
    if (engine::Image* fill = fillArea.Get()) {
        fill->color = greenColor;
    }
}

void MoveGauge::SetValueRatio(float value) {
    engine::Slider* slider = gaugeSlider.Get();
    // The slider's value is the record of what was last shown, so without a slider the fill colour
    // stays unchanged too.
    if (!slider || slider->Value() == value) {
        return;
    }
    slider->SetValue(value);
    if (engine::Image* fill = fillArea.Get()) {
        // Both comparisons are strict: with the default limit, 0.51 is green while exactly 0.5
        // goes on to the yellow test.
        fill->color = value > gaugeGreenAbove    ? greenColor
                      : value > gaugeYellowAbove ? yellowColor
                                                 : redColor;
    }
}

void MoveGauge::PlayFlashGauge() {
    if (engine::Image* flash = flashImage.Get()) {
        ImageFlash::FlashImage(*flash, flashSeq_);
    }
}

void MoveGauge::ShakeGauge() {
    GameUtility::Shake(GetTransform(), kShakeSeconds, kShakeMagnitude, kShakeFrameInterval)
        .Forget();
}

void MoveGauge::PlayBlinkAnim() {
    if (engine::LegacyAnimationComponent* clips = animation.Get()) {
        clips->Play(kBlinkClip);
    }
}

void MoveGauge::StopBlinkAnim() {
    if (engine::LegacyAnimationComponent* clips = animation.Get()) {
        clips->Stop();
    }
    // Brings the alpha back to full once the clips have stopped; red, green and blue are left
    // alone.
    if (engine::Image* fill = fillArea.Get()) {
        fill->color.w = 1.0f;
    }
}

}  // namespace game

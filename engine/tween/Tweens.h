#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/EffectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

// The tween module: the factories, and the one process-wide list of running tweens that the
// frame loop advances. Main thread only.
//
// A tween made during a frame first moves in the next call to `Update`. Tweens are advanced in
// the order they were made; a callback may make or kill tweens (also itself) at any point.
class Tweens {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // The frame loop calls this once per frame, after routines and tasks resume and before late
    // update, with the frame's scaled and unscaled seconds (`Time::DeltaTime()`,
    // `Time::UnscaledDeltaTime()`).
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Back to the default settings: global time scale 1, default ease `kDefaultEase`.
    static void Init();
    // Kills every tween without callbacks and restores the default settings (tests).
    static void Reset();

    // Scales the time of every tween, on top of each tween's own scale.
    static void SetTimeScale(float scale);
    static float TimeScale();
    // The ease given to value tweens made from now on.
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // Each returns how many running tweens it killed.
    static std::size_t KillAll(bool complete = false);
    static std::size_t Kill(const void* target, bool complete = false);
    // Running tweens (not counting those inside sequences), made this frame included.
    static std::size_t ActiveCount();

    static std::shared_ptr<FloatTween> To(Getter<float> getter, Setter<float> setter, float end,
                                          float duration);
    static std::shared_ptr<Vec2Tween> To(Getter<glm::vec2> getter, Setter<glm::vec2> setter,
                                         glm::vec2 end, float duration);
    static std::shared_ptr<Vec3Tween> To(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                         glm::vec3 end, float duration);
    // Colours are RGBA in 0..1.
    static std::shared_ptr<ColorTween> To(Getter<glm::vec4> getter, Setter<glm::vec4> setter,
                                          glm::vec4 end, float duration);
    static std::shared_ptr<QuatTween> To(Getter<glm::quat> getter, Setter<glm::quat> setter,
                                         glm::quat end, float duration);
    // Drives a value from `from` to `to`, handing every step's value to `onValue`.
    static std::shared_ptr<FloatTween> Value(float from, float to, float duration,
                                             std::function<void(float)> onValue);

    static std::shared_ptr<PunchTween> Punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                             glm::vec3 punch, float duration, int vibrato = 10,
                                             float elasticity = 1.0f);
    static std::shared_ptr<ShakeTween> Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                             float duration, glm::vec3 strength, int vibrato = 10,
                                             bool fadeOut = true);
    static std::shared_ptr<JumpTween> Jump(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                                           glm::vec3 end, float power, int jumps, float duration);
    static SequencePtr NewSequence();

private:
    static void Register(const TweenPtr& tween);
};

}  // namespace engine

/*
 * Plays punch, shake and jump effects on a vector that is read and written through callbacks. The
 * shared base stores the start value once in Startup, and each Render computes a value from that
 * start and the given time, never from the vector's current value. Frames can therefore be
 * skipped, repeated or played backwards without drift.
 */
#include "engine/tween/EffectTweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

Vec3EffectTween::Vec3EffectTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration,
                                 Ease ease)
    : Tween(duration, ease), getter_(std::move(getter)), setter_(std::move(setter)) {}

// Without a getter, start_ keeps its default of zero and the effect plays around the origin.
void Vec3EffectTween::Startup() {
    if (getter_)
        start_ = getter_();
}

void Vec3EffectTween::Set(const glm::vec3& value) const {
    if (setter_)
        setter_(value);
}

PunchTween::PunchTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 punch,
                       float duration, int vibrato, float elasticity)
    : Vec3EffectTween(std::move(getter), std::move(setter), duration, Ease::Linear),
      punch_(punch),
      vibrato_(std::max(vibrato, 1)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

// A sine with vibrato_ half-swings, shrinking linearly to 0. With 4 half-swings and elasticity
// 0.5, t = 0.125 gives 0.875 of the punch, and t = 0.375 gives -1 * 0.5 * 0.625 = -0.3125 of it.
glm::vec3 PunchTween::OffsetAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    float swing = std::sin(t * static_cast<float>(vibrato_) * std::numbers::pi_v<float>);
    if (swing < 0.0f)
        swing *= elasticity_;
    return punch_ * (swing * (1.0f - t));
}

void PunchTween::Render(float time, bool) {
    const float progress = duration_ > 0.0f ? time / duration_ : 1.0f;
    // The ends are set exactly: floating-point error must not leave a scale slightly off.
    if (progress <= 0.0f || progress >= 1.0f) {
        Set(start_);
        return;
    }
    Set(start_ + OffsetAt(Evaluate(ease_, progress)));
}

ShakeTween::ShakeTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration,
                       glm::vec3 strength, int vibrato, bool fadeOut, std::uint32_t seed)
    : Vec3EffectTween(std::move(getter), std::move(setter), duration, Ease::Linear),
      strength_(strength),
      vibrato_(std::max(vibrato, 1)),
      fadeOut_(fadeOut),
      seed_(seed) {}

void ShakeTween::Startup() {
    Vec3EffectTween::Startup();
    // At least two segments, so that there is a point between the fixed ends. For 0.5 seconds at
    // 10 per second this gives 5 segments and 6 points.
    const int count = std::max(2, static_cast<int>(std::ceil(duration_ * vibrato_)));
    std::mt19937 random(seed_);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    points_.assign(static_cast<std::size_t>(count) + 1, glm::vec3(0.0f));
    // The first and last points stay zero, so the shake leaves and rejoins the start value without
    // a jump. With 5 segments the fade runs 0.8, 0.6, 0.4, 0.2.
    for (int i = 1; i < count; ++i) {
        const float fade =
            fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        points_[static_cast<std::size_t>(i)] =
            glm::vec3(unit(random), unit(random), unit(random)) * strength_ * fade;
    }
}

void ShakeTween::Render(float time, bool) {
    const float progress = duration_ > 0.0f ? Evaluate(ease_, time / duration_) : 1.0f;
    // An ease that overshoots can leave 0..1 midway; showing the start value then also keeps the
    // index below within points_.
    if (progress <= 0.0f || progress >= 1.0f || points_.size() < 2) {
        Set(start_);
        return;
    }
    // With 6 points, progress 0.5 gives 2.5, which is halfway between points 2 and 3. As progress
    // is below 1 here, index + 1 exists.
    const float scaled = progress * static_cast<float>(points_.size() - 1);
    const auto index = static_cast<std::size_t>(scaled);
    const float blend = scaled - static_cast<float>(index);
    const glm::vec3 offset = glm::mix(points_[index], points_[index + 1], blend);
    Set(start_ + offset);
}

JumpTween::JumpTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 end, float power,
                     int jumps, float duration, Ease ease)
    : Vec3EffectTween(std::move(getter), std::move(setter), duration, ease),
      end_(end),
      power_(power),
      jumps_(std::max(jumps, 1)) {}

void JumpTween::Render(float time, bool) {
    const float progress = duration_ > 0.0f ? std::clamp(time / duration_, 0.0f, 1.0f) : 1.0f;
    if (progress >= 1.0f) {
        Set(end_);
        return;
    }
    glm::vec3 value = glm::mix(start_, end_, Evaluate(ease_, progress));
    // The hops follow the clock, not the ease, so every hop keeps its parabola.
    const float hops = progress * static_cast<float>(jumps_);
    const float p = hops - std::floor(hops);
    // The factor 4 makes the peak exactly power_, at p = 0.5. With 2 jumps, progress 0.25 is the
    // top of the first hop and 0.5 is the landing between the two.
    value.y += power_ * 4.0f * p * (1.0f - p);
    Set(value);
}

}  // namespace engine

#pragma once

#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// An effect on a vector reached through a getter and a setter; the start value is read when
// the tween starts.
class Vec3EffectTween : public Tween {
protected:
    Vec3EffectTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration, Ease ease);

    void Startup() override;
    void Set(const glm::vec3& value) const;

    glm::vec3 start_{0.0f};

private:
    Getter<glm::vec3> getter_;
    Setter<glm::vec3> setter_;
};

// Swings a vector out by `punch` and back, `vibrato` half-swings over the duration with a
// linearly fading amplitude; `elasticity` (0..1) is how far the swings go past the start value
// on the other side. The last value is exactly the start value.
class PunchTween : public Vec3EffectTween {
public:
    PunchTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 punch, float duration,
               int vibrato, float elasticity);

    // The offset from the start value at progress t (0..1).
    glm::vec3 OffsetAt(float t) const;

protected:
    void Render(float time, bool backwards) override;

private:
    glm::vec3 punch_;
    int vibrato_;
    float elasticity_;
};

// Jitters a vector around its start value: `vibrato` random offsets per second within
// `strength` on each axis, fading out over the duration when `fadeOut` is set, blended between
// one another. The last value is exactly the start value.
class ShakeTween : public Vec3EffectTween {
public:
    ShakeTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration,
               glm::vec3 strength, int vibrato, bool fadeOut, std::uint32_t seed);

protected:
    void Startup() override;
    void Render(float time, bool backwards) override;

private:
    glm::vec3 strength_;
    int vibrato_;
    bool fadeOut_;
    std::uint32_t seed_;
    std::vector<glm::vec3> points_;
};

// Moves a position to `end` (x and z along the ease) while hopping `jumps` times on y, each
// hop a parabola `power` above the straight line between the start and end heights.
class JumpTween : public Vec3EffectTween {
public:
    JumpTween(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 end, float power,
              int jumps, float duration, Ease ease);

protected:
    void Render(float time, bool backwards) override;

private:
    glm::vec3 end_;
    float power_;
    int jumps_;
};

}  // namespace engine

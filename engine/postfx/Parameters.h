#pragma once

#include <glm/glm.hpp>

namespace engine {

// A setting of a post-processing effect that a volume may override. Between two volumes a
// value blends by a factor t in 0..1: numbers and colours in proportion, every other kind
// takes the target as soon as t is above 0.
template <class T>
class ParameterOverride {
public:
    ParameterOverride() = default;
    explicit ParameterOverride(T initial) : value(initial) {}
    virtual ~ParameterOverride() = default;
    ParameterOverride(const ParameterOverride&) = default;
    ParameterOverride& operator=(const ParameterOverride&) = default;

    T value{};
    bool overrideState = false;

    void Override(T v) {
        value = v;
        overrideState = true;
    }
    virtual T Interp(T from, T to, float t) const { return t > 0.0f ? to : from; }
    operator T() const { return value; }
};

class FloatParameter final : public ParameterOverride<float> {
public:
    using ParameterOverride::ParameterOverride;
    float Interp(float from, float to, float t) const override { return from + (to - from) * t; }
};

class ColorParameter final : public ParameterOverride<glm::vec4> {
public:
    using ParameterOverride::ParameterOverride;
    glm::vec4 Interp(glm::vec4 from, glm::vec4 to, float t) const override {
        return from + (to - from) * t;
    }
};

}  // namespace engine

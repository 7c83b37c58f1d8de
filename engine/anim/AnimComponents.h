/*
 * Declares components that put animators, particle simulations and named clips on game objects.
 * Each has public fields for its settings and a runtime object that does the work. The fields are
 * starting values, read when the runtime is set up, after which the methods act on the runtime.
 * Animators and particle systems may have no runtime yet, so their queries answer without one.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// An animator controller document under the resources ("Animations/Chara").
class AnimatorControllerAsset {
public:
    // The result is null when the document is missing or is not a controller.
    static std::shared_ptr<AnimatorControllerAsset> FromResource(const std::string& path);
    const std::string& ResourcePath() const { return path_; }
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

private:
    std::string path_;
    // Constant and shared: components using the same asset read one parsed controller, while each
    // keeps its own Animator for its state.
    std::shared_ptr<const AnimatorController> controller_;
};

// Runs an animator controller on its object. It advances on game time after the update
// phase, so the same transitions happen with and without graphics.
class AnimatorComponent : public Component {
public:
    std::shared_ptr<AnimatorControllerAsset> controller;
    float speed = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // None when no controller was given.
    Animator* Runtime() { return runtime_.get(); }
    // The runtime's speed counts once it exists; before that the field is the answer.
    float Speed() const { return runtime_ ? runtime_->Speed() : speed; }
    void SetSpeed(float value);
    // False can mean that there is no runtime as well as that the runtime refused the key.
    bool SetTrigger(AnimatorParamKey key) { return runtime_ && runtime_->SetTrigger(key); }
    bool ResetTrigger(AnimatorParamKey key) { return runtime_ && runtime_->ResetTrigger(key); }
    bool SetBool(AnimatorParamKey key, bool value) { return runtime_ && runtime_->SetBool(key, value); }
    // Reads as false without a runtime, just like a parameter that is false.
    bool GetBool(AnimatorParamKey key) const { return runtime_ && runtime_->GetBool(key); }

private:
    std::unique_ptr<Animator> runtime_;
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
    // Names the members for the field codec, so that lists of bursts can be used as a component
    // field.
    static void Describe(FieldList<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

// A timed particle simulation (no drawing of its own; the window build draws its particles).
class ParticleSystemComponent : public Component {
public:
    float duration = 1.0f;
    bool loop = false;
    float startLifetime = 1.0f;
    float rateOverTime = 10.0f;
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    std::vector<ParticleBurst> bursts;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Creates the simulation on the first call, so it never returns an empty reference. Play, Stop
    // and SetSimulationSpeed go through it and may create one too, while the const queries below
    // do not.
    ParticleSystem& Runtime();
    float SimulationSpeed() const { return system_ ? system_->SimulationSpeed() : simulationSpeed; }
    void SetSimulationSpeed(float value);
    void Play() { Runtime().Play(); }
    void Stop(bool clear = false) { Runtime().Stop(clear); }
    // Before the simulation exists, this and IsAlive answer false.
    bool IsPlaying() const { return system_ && system_->IsPlaying(); }
    bool IsAlive() const { return system_ && system_->IsAlive(); }

private:
    std::unique_ptr<ParticleSystem> system_;
};

// One clip as configured: the name to play it by, its length and whether it repeats. Awake passes
// the three on to the runtime.
struct AnimationClipEntry {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    static void Describe(FieldList<AnimationClipEntry>& f) {
        f.Field("name", &AnimationClipEntry::name)
            .Field("length", &AnimationClipEntry::length)
            .Field("loop", &AnimationClipEntry::loop);
    }
};

// Plays named clips one at a time (the old mode's animations).
class LegacyAnimationComponent : public Component {
public:
    std::vector<AnimationClipEntry> clips;
    bool playAutomatically = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Held by value, so it can be used at any time, but the configured clips are in it only after
    // Awake.
    LegacyAnimation& Runtime() { return animation_; }
    bool Play(std::string_view name) { return animation_.Play(name); }
    bool IsPlaying() const { return animation_.IsPlaying(); }
    bool IsPlaying(std::string_view name) const { return animation_.IsPlaying(name); }
    void Stop() { animation_.Stop(); }

private:
    LegacyAnimation animation_;
};

void RegisterAnimComponents();

}  // namespace engine

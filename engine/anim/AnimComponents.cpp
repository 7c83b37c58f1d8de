/*
 * Connects the animation runtimes to the component life cycle. Awake prepares a runtime from the
 * component's fields, enabling adds the component to the current engine's AnimationScene and
 * disabling takes it out. Tick then advances the listed components by the frame's game time:
 * animators first, then particles, then legacy clips. A component that is not enabled is therefore
 * not advanced.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/AnimationScene.h"
#include "engine/base/Time.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <algorithm>

namespace engine {

// Returns null both for a missing document and for one that does not parse, but only the second is
// logged.
std::shared_ptr<AnimatorControllerAsset> AnimatorControllerAsset::FromResource(
    const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) {
        return nullptr;
    }
    try {
        auto asset = std::make_shared<AnimatorControllerAsset>();
        asset->path_ = path;
        asset->controller_ = AnimatorController::Parse(*text);
        return asset;
    } catch (const std::exception& e) {
        // Another kind of document under that path, or a broken controller.
        Debug::LogError("'{0}' is not an animator controller: {1}", path, e.what());
        return nullptr;
    }
}

// Without a controller no runtime is made, and the component's trigger and bool calls then return
// false.
void AnimatorComponent::Awake() {
    if (controller) {
        runtime_ = std::make_unique<Animator>(controller->Controller());
        runtime_->SetSpeed(speed);
    }
}

// A component without a runtime still joins the list; Tick passes over it.
void AnimatorComponent::OnEnable() {
    if (runtime_) {
        runtime_->Rebind();
    }
    AnimationScene::Current().Add(*this);
}

void AnimatorComponent::OnDisable() { AnimationScene::Current().Remove(*this); }

void AnimatorComponent::SetSpeed(float value) {
    // Kept in the field too, so a speed set before Awake is not lost: Awake hands it to the new
    // runtime.
    speed = value;
    if (runtime_) {
        runtime_->SetSpeed(value);
    }
}

void ParticleSystemComponent::Awake() { Runtime(); }

// Builds the simulation on first use, copying the fields as they stand at that moment. Later
// writes to the public fields do not reach it; simulation speed has its own setter for that.
ParticleSystem& ParticleSystemComponent::Runtime() {
    if (!system_) {
        ParticleSystem::Settings s;
        s.duration = duration;
        s.loop = loop;
        s.startLifetime = startLifetime;
        s.rateOverTime = rateOverTime;
        // Zero and negative limits become 1. Cast directly, -5 would turn into an enormous
        // unsigned count.
        s.maxParticles = static_cast<std::size_t>(std::max(1, maxParticles));
        s.simulationSpeed = simulationSpeed;
        s.playOnAwake = playOnAwake;
        for (const auto& b : bursts) {
            s.bursts.push_back({b.time, b.count});
        }
        system_ = std::make_unique<ParticleSystem>(s);
    }
    return *system_;
}

void ParticleSystemComponent::OnEnable() {
    if (Runtime().GetSettings().playOnAwake) {
        // Clearing before playing makes each enabling start afresh, which matters for objects
        // switched off and on again.
        Runtime().Stop(true);
        Runtime().Play();
    }
    AnimationScene::Current().Add(*this);
}

void ParticleSystemComponent::OnDisable() {
    AnimationScene::Current().Remove(*this);
    // Tests the pointer instead of calling Runtime(), so disabling does not build a simulation
    // just to stop it.
    if (system_) {
        system_->Stop(true);
    }
}

void ParticleSystemComponent::SetSimulationSpeed(float value) {
    simulationSpeed = value;
    Runtime().SetSimulationSpeed(value);
}

// Copies the clip entries and the autoplay flag into the runtime, so it has to run before
// OnEnable, which reads the copied flag.
void LegacyAnimationComponent::Awake() {
    animation_.playAutomatically = playAutomatically;
    for (const auto& c : clips) {
        animation_.AddClip(c.name, c.length, c.loop);
    }
}

void LegacyAnimationComponent::OnEnable() {
    if (animation_.playAutomatically) {
        animation_.Play();
    }
    AnimationScene::Current().Add(*this);
}

void LegacyAnimationComponent::OnDisable() { AnimationScene::Current().Remove(*this); }

// The three specialisations map each component type to its own list, letting Add and Remove be
// written once.
template <>
std::vector<AnimatorComponent*>& AnimationScene::ListOf<AnimatorComponent>() {
    return animators_;
}
template <>
std::vector<ParticleSystemComponent*>& AnimationScene::ListOf<ParticleSystemComponent>() {
    return particles_;
}
template <>
std::vector<LegacyAnimationComponent*>& AnimationScene::ListOf<LegacyAnimationComponent>() {
    return clips_;
}

template <class T>
void AnimationScene::Add(T& item) {
    auto& list = ListOf<T>();
    // Adding a component twice leaves one entry; a second would advance it twice per tick.
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T>
void AnimationScene::Remove(T& item) {
    auto& list = ListOf<T>();
    // Removing a component that is not listed changes nothing, and the others keep their order.
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

// The template bodies are in this source file, so these instantiations are what other source files
// link against. A new component type needs its own pair and a ListOf specialisation.
template void AnimationScene::Add(AnimatorComponent&);
template void AnimationScene::Add(ParticleSystemComponent&);
template void AnimationScene::Add(LegacyAnimationComponent&);
template void AnimationScene::Remove(AnimatorComponent&);
template void AnimationScene::Remove(ParticleSystemComponent&);
template void AnimationScene::Remove(LegacyAnimationComponent&);

AnimationScene::AnimationScene() {
}

AnimationScene::~AnimationScene() {
}

// The lists belong to the current engine, so a new engine starts with its own.
AnimationScene& AnimationScene::Current() { return Engine::Current().Module<AnimationScene>(); }

void AnimationScene::Tick() {
    const double dt = Time::DeltaTime();
    // Callbacks of an animator may switch components off: walk copies.
    for (auto* a : std::vector<AnimatorComponent*>(animators_)) {
        // An animator switched off earlier in this pass is still in the copy, and the lookup in
        // the live list skips it. One switched on during the pass is missing from the copy and
        // gets its first update in the next tick.
        if (a->Runtime() && std::find(animators_.begin(), animators_.end(), a) != animators_.end()) {
            a->Runtime()->Update(dt);
        }
    }
    for (auto* p : particles_) {
        p->Runtime().Update(dt);
    }
    for (auto* c : clips_) {
        c->Runtime().Update(dt);
    }
}

void RegisterAnimComponents() {
    ComponentRegistry::Register<AnimatorComponent>("Animator")
        .Field("controller", &AnimatorComponent::controller)
        .Field("speed", &AnimatorComponent::speed);
    ComponentRegistry::Register<ParticleSystemComponent>("ParticleSystem")
        .Field("duration", &ParticleSystemComponent::duration)
        .Field("loop", &ParticleSystemComponent::loop)
        .Field("startLifetime", &ParticleSystemComponent::startLifetime)
        .Field("rateOverTime", &ParticleSystemComponent::rateOverTime)
        .Field("maxParticles", &ParticleSystemComponent::maxParticles)
        .Field("simulationSpeed", &ParticleSystemComponent::simulationSpeed)
        .Field("playOnAwake", &ParticleSystemComponent::playOnAwake)
        .Field("bursts", &ParticleSystemComponent::bursts);
    ComponentRegistry::Register<LegacyAnimationComponent>("Animation")
        .Field("clips", &LegacyAnimationComponent::clips)
        .Field("playAutomatically", &LegacyAnimationComponent::playAutomatically);
}

}  // namespace engine

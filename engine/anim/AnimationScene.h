#pragma once

#include "engine/core/FrameHook.h"

#include <vector>

namespace engine {

class AnimatorComponent;
class ParticleSystemComponent;
class LegacyAnimationComponent;

// Advances the running engine's enabled animators, particle systems and clip players once per
// frame, after the update phase, on game time.
class AnimationScene {
public:
    AnimationScene();
    ~AnimationScene();
    static AnimationScene& Current();

    template <class T>
    void Add(T& item);
    template <class T>
    void Remove(T& item);

private:
    void Tick();

    std::vector<AnimatorComponent*> animators_;
    std::vector<ParticleSystemComponent*> particles_;
    std::vector<LegacyAnimationComponent*> clips_;
    FrameHook hook_{FramePhase::AfterUpdate, [this] { Tick(); }};

    template <class T>
    std::vector<T*>& ListOf();
};

}  // namespace engine

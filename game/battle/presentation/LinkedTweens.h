#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

namespace game {

// Tweens of what the battle's screen and effects animate: an object's local scale or local x,
// a component's colour. Each holds its target weakly and dies with it, so a view or an effect
// that goes while its tween runs is never touched again.
struct LinkedTweens {
    static engine::TweenPtr LocalScale(engine::GameObject& object, glm::vec3 end, float duration,
                                       engine::Ease ease = engine::Tweens::DefaultEase());
    static engine::TweenPtr LocalX(engine::GameObject& object, float end, float duration,
                                   engine::Ease ease = engine::Tweens::DefaultEase());

    // For any component with a `color` member (images, texts, sprite renderers).
    template <class C>
    static engine::TweenPtr Color(C& component, glm::vec4 end, float duration,
                                  engine::Ease ease = engine::Tweens::DefaultEase()) {
        const engine::Ref<C> ref(&component);
        auto tween = engine::Tweens::To([ref] { return ref ? ref->color : glm::vec4(0.0f); },
                                        [ref](const glm::vec4& c) {
                                            if (C* target = ref.Get()) {
                                                target->color = c;
                                            }
                                        },
                                        end, duration);
        tween->SetEase(ease).SetLink([ref] { return static_cast<bool>(ref); });
        return tween;
    }
};

}  // namespace game

/*
 * Builds tweens from a getter and a setter that share one weak reference to the target, and
 * returns them for the caller to run alone or put in a sequence.
 */
#include "game/battle/presentation/LinkedTweens.h"

namespace game {

engine::TweenPtr LinkedTweens::LocalScale(engine::GameObject& object, glm::vec3 end, float duration,
                                          engine::Ease ease) {
    const engine::Ref<engine::GameObject> ref(&object);
    // The getter falls back to a unit scale when the object has gone, instead of following an
    // empty reference.
    auto tween = engine::Tweens::To(
        [ref] { return ref ? ref->GetTransform().LocalScale() : glm::vec3(1.0f); },
        [ref](const glm::vec3& s) {
            if (engine::GameObject* o = ref.Get()) {
                o->GetTransform().SetLocalScale(s);
            }
        },
        end, duration);
    // The link reports whether the object still exists, which is how the tween learns to stop.
    tween->SetEase(ease).SetLink([ref] { return static_cast<bool>(ref); });
    return tween;
}

engine::TweenPtr LinkedTweens::LocalX(engine::GameObject& object, float end, float duration,
                                      engine::Ease ease) {
    const engine::Ref<engine::GameObject> ref(&object);
    auto tween =
        engine::Tweens::To([ref] { return ref ? ref->GetTransform().LocalPosition().x : 0.0f; },
                           [ref](const float& x) {
                               if (engine::GameObject* o = ref.Get()) {
                                   // The position is read afresh for every write and only x
                                   // replaced, so changes other code makes to y and z survive.
                                   glm::vec3 p = o->GetTransform().LocalPosition();
                                   p.x = x;
                                   o->GetTransform().SetLocalPosition(p);
                               }
                           },
                           end, duration);
    tween->SetEase(ease).SetLink([ref] { return static_cast<bool>(ref); });
    return tween;
}

}  // namespace game

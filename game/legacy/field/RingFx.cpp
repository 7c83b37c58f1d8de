/*
 * Runs a ring pickup from being enabled to being switched off again. Enabling lists the ring in
 * the shared activeList and starts its life timer; Scattered then animates its flight, and Taken
 * unlists it and plays the pickup animation. The timer, the end of that animation and a missing
 * animator lead to the same SetActive(false), so OnDisable is the common place where the list
 * entry, the hop and the animator watch are cleared.
 */
#include "game/legacy/field/RingFx.h"

#include "game/legacy/AnimatorNotices.h"

#include "game/core/CommonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Lifetime.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

namespace {

std::shared_ptr<engine::FloatTween> LocalZTo(const engine::Ref<engine::GameObject>& object, float z,
                                             float seconds, engine::Ease ease) {
    auto tween = engine::Tweens::To(
        [object] { return object ? object->GetTransform().LocalPosition().z : 0.0f; },
        [object](const float& value) {
            if (object) {
                // Reads the position afresh at each step and replaces z alone, so changes made to
                // x and y meanwhile survive.
                glm::vec3 p = object->GetTransform().LocalPosition();
                p.z = value;
                object->GetTransform().SetLocalPosition(p);
            }
        },
        z, seconds);
    tween->SetEase(ease);
    return tween;
}

}  // namespace

void RingFx::OnEnable() {
    activeList.emplace_back(this);
    engine::Ref<RingFx> self(this);
    CommonExtensions::Delay(this, kLifeSeconds, [self] {
        if (self) {
            self->GetGameObject().SetActive(false);
        }
    });
}

void RingFx::OnDisable() {
    RemoveFromActiveList();
    KillHop();
    takenWatch_.Set(engine::Disposable{});
}

void RingFx::RemoveFromActiveList() {
    // Also sweeps out entries whose ring no longer exists. A second call, as when Taken is
    // followed by OnDisable, finds nothing to remove.
    std::erase_if(activeList,
                  [this](const engine::Ref<RingFx>& r) { return !r || r.Get() == this; });
}

RingFx* RingFx::GetActiveItem(std::int32_t serialId) {
    for (const engine::Ref<RingFx>& ring : activeList) {
        if (ring && ring->serialId == serialId) {
            return ring.Get();
        }
    }
    return nullptr;
}

void RingFx::KillHop() {
    if (hopSequence) {
        hopSequence->Kill();
        hopSequence = nullptr;
    }
}

void RingFx::Scattered(glm::vec3 from, glm::vec3 to) {
    GetTransform().SetPosition(from);
    if (container) {
        container->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    }
    // An earlier flight has to end first, or two sequences would write the same position.
    KillHop();
    engine::Ref<RingFx> self(this);
    auto fly = engine::Tweens::To(
        [self] { return self ? self->GetTransform().Position() : glm::vec3(0.0f); },
        [self](const glm::vec3& p) {
            if (self) {
                self->GetTransform().SetPosition(p);
            }
        },
        to, 1.2f);
    fly->SetEase(engine::Ease::OutQuad);
    hopSequence = engine::Tweens::NewSequence();
    hopSequence->Append(fly);
    if (container) {
        hopSequence->Join(LocalZTo(container, 0.8f, 0.2f, engine::Ease::OutQuad));
        // The container rises from 0.5 to 0.8 in the first 0.2 seconds, waits until 0.4 and
        // bounces down to 0 over 0.8 seconds, landing at 1.2 just as the flight ends.
        hopSequence->Insert(0.4f, LocalZTo(container, 0.0f, 0.8f, engine::Ease::OutBounce));
    }
    hopSequence->SetLink([self] { return static_cast<bool>(self); });
}

void RingFx::Taken() {
    KillHop();
    // Unlisted at once, although the animation still plays, so GetActiveItem no longer finds this
    // ring for another pickup.
    RemoveFromActiveList();
    if (!animator) {
        GetGameObject().SetActive(false);
        return;
    }
    animator->SetTrigger("to get");
    engine::Ref<RingFx> self(this);
    takenWatch_.Set(engine::TakeUntilDisable(OnStateExitAsObservable(*animator), GetLifetime())
                        .Subscribe([self](const std::string& state) {
                            // Leaving another animator state is ignored; the ring goes off when
                            // the pickup state "Get" has ended.
                            if (self && state == "Get") {
                                self->GetGameObject().SetActive(false);
                            }
                        }));
}

}  // namespace game

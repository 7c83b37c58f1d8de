// The character's creation and network start: registration, the level and the speed that
// follows it, the idle and walk animation, the facing, the blink of invincibility.
#include "game/legacy/character/CharacterOld.h"

#include "game/legacy/field/BomFx.h"
#include "game/legacy/match/CharacterManager.h"

#include "game/core/CommonExtensions.h"
#include "game/online/RealtimeArgs.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <limits>

namespace game {

using engine::Debug;
using engine::Rx;

// Looked up on every call and null on an object without a network view; the callers below treat
// that as offline play.
engine::NetworkView* CharacterOld::View() const {
    return GetGameObject().GetComponent<engine::NetworkView>();
}

bool CharacterOld::IsOnline() const {
    const engine::NetworkView* view = View();
    return view && view->IsOnline();
}

// A character without a view counts as one's own, so offline it takes the owner's branches in
// Awake and Start.
bool CharacterOld::IsMine() const {
    const engine::NetworkView* view = View();
    return !view || view->IsMine();
}

// 0 stands for no view, which fits Start, where only ids above 0 are taken as a captor.
std::int32_t CharacterOld::OwnerId() const {
    const engine::NetworkView* view = View();
    return view ? static_cast<std::int32_t>(view->OwnerId()) : 0;
}

// Facing is read from the sign of the sprite's x scale, which BindAnimations flips. Without an
// animator both facingRight and facingLeft are false.
bool CharacterOld::facingRight() const {
    return animator && animator->GetTransform().LocalScale().x > 0.0f;
}

bool CharacterOld::facingLeft() const {
    return animator && animator->GetTransform().LocalScale().x < 0.0f;
}

float CharacterOld::LevelSpeedRate(int level) {
    // Level 1 gives 1.0 and level 11 gives 0.9; from level 71 on the floor of 0.3 holds.
    return std::max(0.3f, 1.0f - 0.01f * static_cast<float>(level - 1));
}

void CharacterOld::Awake() {
    if (IsMine()) {
        owner = engine::Ref<CharacterOld>(this);
    }
    if (CharacterManager* registry = CharacterManager::I()) {
        registry->Register(*this);
    } else {
        Debug::LogError("!! {0}: no CharacterManager in the scene", GetGameObject().Name());
    }
    RegisterRemoteCalls();
    if (const engine::NetworkView* view = View()) {
        // The callback holds a Ref in place of a bare `this`, so data arriving after the character
        // is gone is ignored.
        engine::Ref<CharacterOld> self(this);
        view->OnDataChanged([self](const std::string& key, const engine::RealtimeValue& value) {
            if (self && key == kLevelDataKey) {
                self->OnLevelData(value);
            }
        });
    }
}

void CharacterOld::OnLevelData(const engine::RealtimeValue& value) {
    // The value comes over the network, so only an integer from 1 to kMaxLevel is taken; anything
    // else is logged and the current level stays.
    if (const auto read = RealtimeArgs::Int(value, 1, kMaxLevel)) {
        level.SetValue(*read);
        return;
    }
    Debug::LogWarning("!! {0}: unusable level {1} dropped", GetGameObject().Name(),
                      ToString(value));
}

void CharacterOld::OnDestroy() {
    // Cleared only while it still points here, so destroying an old character does not drop a
    // newer one that has taken its place.
    if (owner.Get() == this) {
        owner = nullptr;
    }
    // The tween and the routines are not bound to the component with AddTo, so they are ended by
    // hand.
    if (moveTween_) {
        moveTween_->Kill();
    }
    if (releaseRoll_) {
        releaseRoll_->Cancel();
    }
    if (conflictRoutine) {
        conflictRoutine->Cancel();
    }
    coolTimeTickers_.Dispose();
}

void CharacterOld::Start() {
    started_ = true;
    // Must be read before BindLevelAndSpeed, whose subscriptions write scaled speeds back to the
    // agent; reading later would apply the level's rate twice.
    if (navMeshAgent) {
        baseSpeed = navMeshAgent->speed;
    }
    state.moveState.Subscribe([this](const MoveStateOld& s) { _moveState = s; }).AddTo(*this);
    state.actionState.Subscribe([this](const ActionStateOld& s) { _actionState = s; }).AddTo(*this);
    BindLevelAndSpeed();
    if (IsMine()) {
        if (IsOnline()) {
            // The captor's owner frees its captive with this call on the captive's object.
            View()->Object().DeclareOpenCall(kReleasedFromCaptureCall);
        }
        StartRingChecks();
    }
    BindAnimations();

    // Set after BindAnimations, so the blink subscription is already in place when the state
    // changes.
    state.actionState.SetValue(ActionStateOld::Invincible);
    CommonExtensions::Delay(this, invincibleTime, [this] {
        // A character captured during the invincible time must stay captive, so the timer leaves
        // that state alone.
        if (!state.IsCaptive()) {
            state.actionState.SetValue(ActionStateOld::None);
        }
    });

    SetUpFollowerGroup();
    if (!IsMine()) {
        // Needs the level that BindLevelAndSpeed has just taken from the stored data. Each level
        // above 1 stands for one follower, so level 4 asks for 3.
        AddFollowersRoutine(std::min(maxJuusyaCount, level.Value() - 1));
        const engine::NetworkView* view = View();
        const engine::RealtimeValue* captor =
            view ? view->GetData(kOpponentOwnerIdDataKey) : nullptr;
        if (captor) {
            const auto id = RealtimeArgs::Int(*captor, 0, std::numeric_limits<std::int32_t>::max());
            // 0 passes the range check but names no captor, so it is skipped silently; only an
            // unusable value is logged.
            if (id && *id > 0) {
                Captured(*id);
            } else if (!id) {
                Debug::LogWarning("!! {0}: unusable captor id {1} dropped", GetGameObject().Name(),
                                  ToString(*captor));
            }
        }
    }
}

void CharacterOld::BindLevelAndSpeed() {
    level.SetValue(1);
    // The owner publishes its level as network data. Other copies take the value already stored
    // here, and later changes through the listener set in Awake.
    if (IsMine()) {
        level
            .Subscribe([this](const int& value) {
                if (const engine::NetworkView* view = View(); view && view->IsOnline()) {
                    view->SetData(kLevelDataKey, engine::RealtimeValue(std::int32_t{value}));
                }
            })
            .AddTo(*this);
    } else {
        const engine::NetworkView* view = View();
        const engine::RealtimeValue* stored = view ? view->GetData(kLevelDataKey) : nullptr;
        if (stored) {
            OnLevelData(*stored);
        }
    }
    level
        .Subscribe([this](const int& value) {
            levelSpeedRate = LevelSpeedRate(value);
            if (navMeshAgent) {
                navMeshAgent->SetSpeed(baseSpeed * levelSpeedRate);
            }
        })
        .AddTo(*this);
    bomLevel
        .Subscribe([this](const int& charge) {
            if (!navMeshAgent) {
                return;
            }
            const float speed = baseSpeed * levelSpeedRate;
            // Charging slows the character: a charge of 1 halves its speed and a charge of 2
            // leaves a third. Below 1 the full speed for the level returns.
            navMeshAgent->SetSpeed(charge < 1 ? speed : speed / static_cast<float>(charge + 1));
        })
        .AddTo(*this);
}

void CharacterOld::BindAnimations() {
    // The Ref is copied into the lambda, and a missing agent reads as standing still.
    engine::Ref<engine::NavMeshAgent> agent = navMeshAgent;
    auto velocity = [agent] { return agent ? agent->Velocity() : glm::vec3(0.0f); };

    Rx::ObserveEveryValueChanged([velocity] {
        const glm::vec3 v = velocity();
        // Height is left out, so purely vertical motion does not start the walk. Only a change
        // between standing and moving reaches the subscriber, not every frame.
        return v.x == 0.0f && v.z == 0.0f;
    })
        .Subscribe([this](const bool& standing) {
            if (state.IsFree() && AnimatorShown()) {
                SetTrigger(standing ? "to idle" : "to move");
            }
        })
        .AddTo(*this);

    Rx::ObserveEveryValueChanged([velocity] {
        const glm::vec3 v = velocity();
        return glm::dot(v, v);
    })
        .Subscribe([this](const float& speedSquared) {
            if (!animator) {
                return;
            }
            // Playback follows the squared speed: 2 units per second give 0.5 + 0.18 * 4 = 1.22.
            // Standing or not being free returns it to 1.
            animator->SetSpeed(speedSquared > 0.0f && state.IsFree() ? 0.5f + 0.18f * speedSquared
                                                                     : 1.0f);
        })
        .AddTo(*this);

    if (animator) {
        // Taken once as the reference for both directions, so flipping writes plus or minus this x
        // scale and never builds on an earlier flip.
        const glm::vec3 scale = animator->GetTransform().LocalScale();
        engine::Ref<engine::AnimatorComponent> sprite = animator;
        // Frames without sideways motion are dropped, so stopping keeps the last facing. At most
        // one sample per 0.3 seconds passes, and only a changed direction is applied, which keeps
        // the sprite from flickering when the velocity jitters.
        Rx::EveryUpdate()
            .Select([velocity](const std::int64_t&) { return velocity().x; })
            .Where([](const float& x) { return x != 0.0f; })
            .Select([](const float& x) { return x > 0.0f; })
            .ThrottleFirst(0.3)
            .DistinctUntilChanged()
            .Subscribe([sprite, scale](const bool& right) {
                if (sprite) {
                    sprite->GetTransform().SetLocalScale(
                        {right ? scale.x : -scale.x, scale.y, scale.z});
                }
            })
            .AddTo(*this);
    }

    state.actionState
        .Subscribe([this](const ActionStateOld& s) {
            if (AnimatorShown()) {
                animator->SetBool("blink", s == ActionStateOld::Invincible);
                SetTrigger("switch color");
            }
        })
        .AddTo(*this);
}

bool CharacterOld::AnimatorShown() const {
    return animator && animator->IsActiveAndEnabled();
}

void CharacterOld::SetAnimatorShown(bool shown) {
    if (animator) {
        animator->GetGameObject().SetActive(shown);
    }
}

void CharacterOld::SetTrigger(const char* name) {
    if (animator) {
        animator->SetTrigger(name);
    }
}

void CharacterOld::MoveTo(glm::vec3 point, float seconds, engine::Ease ease) {
    // The earlier move ends before the point is checked, so even a rejected target stops it.
    if (moveTween_) {
        moveTween_->Kill();
        moveTween_ = nullptr;
    }
    // The sampler's "not found": moving there would carry the character to the stage's origin.
    if (point == glm::vec3(0.0f)) {
        return;
    }
    engine::Ref<CharacterOld> self(this);
    auto tween = engine::Tweens::To(
        [self] { return self ? self->GetTransform().Position() : glm::vec3(0.0f); },
        [self](const glm::vec3& p) {
            if (self) {
                self->GetTransform().SetPosition(p);
            }
        },
        point, seconds);
    // The link ties the tween to the character's life, and the accessors test the same Ref, so a
    // late step writes nothing.
    tween->SetEase(ease).SetLink([self] { return static_cast<bool>(self); });
    moveTween_ = tween;
}

void CharacterOld::StopAgentForRoll() {
    if (navMeshAgent) {
        navMeshAgent->SetAvoidancePriority(1);
        CommonExtensions::StopOnPathChange(*navMeshAgent);
    }
    moveWatchStream.Set(engine::Disposable{});
}

}  // namespace game

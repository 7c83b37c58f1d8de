// How a character moves: steering its agent (or its scrum's) toward points, teleports, the
// walk / run / idle binding of the animator and the hop of the visible model.
#include "game/battle/character/Character2.h"
#include "game/battle/match/BattleScene.h"
#include "game/battle/match/UnitRegistry.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavScene.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <memory>

namespace game {

using engine::IsFinite;
using engine::Rx;

namespace {

// A direction of unit length, or zero for a zero (or unusable) vector.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    // Written as a negated comparison so that a NaN length, which fails every comparison, also
    // ends here; the second test catches infinity. A zero result stands for "no direction", and
    // multiplying it by a speed gives a standstill rather than a NaN velocity.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        return glm::vec3(0.0f);
    }
    return v / length;
}

engine::RealtimeValue ToValue(const glm::vec3& v) {
    return engine::RealtimeValue(engine::RealtimeVec3{v.x, v.y, v.z});
}

constexpr const char* kToIdle = "to idle";
constexpr const char* kToWalk = "to walk";
constexpr const char* kToRun = "to run";

}  // namespace

// Finds a walkable point on the navigation mesh near the given one. The result is empty for a
// point that is not finite or has no mesh within reach, and callers then leave the agent
// unsteered.
std::optional<glm::vec3> Character2::SnapToMesh(const glm::vec3& point) const {
    if (!IsFinite(point)) {
        return std::nullopt;
    }
    // The throw strength doubles as the search distance, so tuning throwForce also changes how far
    // off the mesh a point may lie and still be accepted.
    auto hit = engine::NavScene::Current().SamplePosition(point, throwForce, WalkableAreaMask());
    if (!hit) {
        return std::nullopt;
    }
    return hit->position;
}

// Inside a scrum the pair shares the scrum's agent, so orders must go there and not to the
// character's own. May be null; callers check.
engine::NavMeshAgent* Character2::MovingAgent() const {
    return IsScrumming() ? ScrumAgent() : navMeshAgent.Get();
}

// With fromRpc set, or offline, the move is simply applied. Otherwise it is a request by the
// owner, checked and sent before being applied. A positive speed launches the agent at that speed,
// while zero keeps whatever speed it already has.
void Character2::SetNextMovePosition(glm::vec3 position, float speed, bool lookAt, bool fromRpc) {
    if (!IsFinite(position) || !std::isfinite(speed)) {
        return;
    }
    if (IsOnline() && !fromRpc) {
        if (!IsMine() || IsLose() || isInit()) {
            return;
        }
        // Snapped before sending, so the other clients get the same point on the mesh that is used
        // here. A point with no mesh nearby is neither sent nor followed locally.
        auto snapped = SnapToMesh(position);
        if (!snapped) {
            return;
        }
        position = *snapped;
        // Goes to the others only, because this client carries on below and applies the move
        // itself. The trailing true is the fromRpc argument, which keeps receivers from sending it
        // again.
        Send(CharaRpc::SetNextMovePosition, engine::RpcTarget::Others,
             {ToValue(position), engine::RealtimeValue(speed), engine::RealtimeValue(lookAt),
              engine::RealtimeValue(true)});
    }
    const glm::vec3 dir = position - GetTransform().Position();
    const glm::vec3 heading = SafeNormalize(dir);

    if (IsScrumming()) {
        // The pair moves on the scrum's agent; a tap only nudges it, capped by stamina.
        const float d = glm::mix(1.0f, 3.0f, movePointValue.Value());
        // The cap d runs from 1 with no stamina to 3 with full stamina. At stamina 0.5 it is 2: an
        // agent already moving at 1.5 along the heading would reach 3.5 and is cut back to 2, so
        // repeated taps steer the pair but cannot speed it up without limit.
        if (engine::NavMeshAgent* agent = ScrumAgent()) {
            glm::vec3 v = agent->Velocity() + heading * d;
            if (glm::dot(v, v) > d * d) {
                v = SafeNormalize(v) * d;
            }
            agent->SetVelocity(v);
        }
        // Relies on IsScrumming() meaning that currentScrum holds a scrum. The turn happens even
        // when the scrum has no agent to push.
        currentScrum.Value()->RotateALittle(position, GetTransform(), d);
    } else if (engine::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetDestination(position);
        // Marks a new steering order. EndSlideAt remembers the count and gives up once it changes,
        // so code that steers this agent elsewhere has to raise it too.
        ++moveCount_;
        if (speed > 0.0f) {
            agent->SetVelocity(heading * speed);
        } else {
            // The sign of the dot product tells turning from reversing. Moving at (2,0,0) with the
            // target at (1,0,3) from here gives 2, so speed 2 is kept along the new heading; with
            // the target at (-1,0,3) it gives -2 and the agent is stopped.
            const glm::vec3 current = agent->Velocity();
            // Turning back on itself stops the agent; steering then picks it up again.
            agent->SetVelocity(glm::dot(current, dir) < 0.0f ? glm::vec3(0.0f)
                                                             : heading * glm::length(current));
        }
        if (lookAt) {
            FaceTowards(position);
        }
    }

    if (IsMovable()) {
        // The trigger is set only when not yet moving, so a stream of taps does not restart the
        // animation.
        if (!IsMoving()) {
            SetWalkOrRun();
        }
        if (speed > 0.0f) {
            PunchScale(0.1f, 0.6f, 10);
        }
    }
    if (IsTired()) {
        ShowSweatFx();
    }
}

// A missing base factor counts as zero, which leaves the flight speed as the lower bound.
float Character2::MaxMoveSpeed() const {
    const float* walk = speedFactors.TryGet(SpeedFactor::Base);
    return std::max(kFlightSpeed, walk ? *walk : 0.0f);
}

// The owner sends the raw point and every client snaps it for itself, so a failed snap here does
// not keep the others from moving the character.
void Character2::Warp(glm::vec3 position, bool fromRpc) {
    if (!IsFinite(position)) {
        return;
    }
    if (IsOnline() && !fromRpc) {
        if (!IsMine()) {
            return;
        }
        Send(CharaRpc::Warp, engine::RpcTarget::Others,
             {ToValue(position), engine::RealtimeValue(true)});
    }
    auto snapped = SnapToMesh(position);
    if (!snapped) {
        return;
    }
    if (engine::NavMeshAgent* agent = MovingAgent()) {
        agent->Warp(*snapped);
        // Counted as a steering order as well, so that a knock-back slide still running does not
        // brake the agent at its old target.
        ++moveCount_;
    }
}

// Lets the owner correct where other clients show the character. They walk it to the position
// through the agent instead of jumping it there as Warp does.
void Character2::SendOwnPositionToOthers(glm::vec3 position, bool fromRpc) {
    if (!IsFinite(position)) {
        return;
    }
    if (IsOnline() && !fromRpc) {
        if (position == glm::vec3(0.0f)) {
            position = GetTransform().Position();
        }
        if (!IsMine()) {
            return;
        }
        Send(CharaRpc::SendOwnPositionToOthers, engine::RpcTarget::Others,
             {ToValue(position), engine::RealtimeValue(true)});
    }
    // For the own character the work ends with sending; the steering below is for characters seen
    // from outside.
    if (IsOwnCharacter()) {
        return;
    }
    auto snapped = SnapToMesh(position);
    if (!snapped) {
        return;
    }
    if (engine::NavMeshAgent* agent = MovingAgent()) {
        agent->SetDestination(*snapped);
        ++moveCount_;
    }
    if (IsMovable()) {
        SetWalkOrRun();
    }
}

void Character2::BindLocomotion() {
    // Skip(1) drops the value reported on subscribing, so binding alone starts no animation. A
    // change that comes while the character is airborne or not movable is filtered out and not
    // repeated later; UpdateLocomotionState sets the state from the current velocity without
    // waiting for a change.
    Rx::ObserveEveryValueChanged([this] { return HasMovingVelocity(); })
        .Skip(1)
        .Where([this](const bool&) { return IsGrounded() && IsMovable(); })
        .Subscribe([this](const bool& moving) {
            if (moving) {
                // A trigger stays set until a transition uses it up, so a leftover "to idle" could
                // pull the character straight out of its run.
                ResetTrigger(kToIdle);
                SetWalkOrRun();
                stateProperty.SetValue(CharaState::Move);
            } else {
                ResetTrigger(kToRun);
                SetTrigger(kToIdle);
                stateProperty.SetValue(CharaState::Idle);
            }
        })
        .AddTo(*this);
}

void Character2::UpdateLocomotionState() {
    if (HasMovingVelocity()) {
        SetWalkOrRun();
        stateProperty.SetValue(CharaState::Move);
    } else {
        SetTrigger(kToIdle);
        stateProperty.SetValue(CharaState::Idle);
    }
}

void Character2::ResetMoveTriggers() {
    ResetTrigger(kToIdle);
    ResetTrigger(kToWalk);
    ResetTrigger(kToRun);
}

void Character2::SetWalkOrRun() {
    SetTrigger(IsHolding() ? kToWalk : kToRun);
}

// Height is left out, so slopes do not count. The result is squared: 3 along x and 4 along z give
// 25, to be compared with a squared range.
float Character2::SqrDistanceToNextMovePos() const {
    const glm::vec3 p = GetTransform().Position();
    const glm::vec2 d{p.x - nextMovePos_.x, p.z - nextMovePos_.z};
    return glm::dot(d, d);
}

// Treats the force as acting for one physics step on a hundredth of the mass, then lets gravity
// pull. With a step of 0.02, force 8 and mass 1 the starting speed is 0.02 * 8 / 0.01 = 16. The
// mass must not be zero.
float Character2::HopHeight(float t, float force) const {
    const float up = engine::Time::FixedDeltaTime() * force / (mass_ * 0.01f) * t;
    return std::max(0.0f, up - 0.5f * gravity_ * t * t);
}

// Moves only the visible model in its local space; the character and its agent stay on the ground.
// Despite its name the argument is used as a force, and zero selects jumpForce.
void Character2::Hop(float height) {
    if (!avatar || !std::isfinite(height)) {
        return;
    }
    struct HopState {
        float t;
        float force;
        float offset = 0.0f;
        glm::vec3 previous;
        engine::SerialDisposable subscription;
    };
    auto hop = std::make_shared<HopState>();
    // Starts the arc three frame times in, and the handler adds another before its first use, so
    // the model has visibly left the ground on the first frame.
    hop->t = 3.0f * engine::Time::DeltaTime();
    hop->force = height == 0.0f ? jumpForce : height;
    hop->previous = avatar->GetTransform().LocalPosition();
    engine::Ref<engine::GameObject> model = avatar;
    // The handler holds the hop; disposing the subscription at the landing lets it go. A new
    // hop does not cancel a running one.
    hop->subscription.Set(Rx::EveryLateUpdate()
                              .Subscribe([this, model, hop](const std::int64_t&) {
                                  // This copy keeps the state alive to the end of the call, since
                                  // disposing may destroy the handler and the reference it
                                  // captured.
                                  auto h = hop;
                                  if (!model) {
                                      h->subscription.Dispose();
                                      return;
                                  }
                                  h->t += engine::Time::DeltaTime();
                                  const float arc = HopHeight(h->t, h->force);
                                  const float y = std::max(0.0f, arc + h->offset);
                                  // Falling: pull harder from the next frame on.
                                  if (arc + h->offset < h->previous.y) {
                                      // The pull adds up with each falling frame: the third one
                                      // leaves the arc 0.3 lower than gravity alone would.
                                      h->offset -= 0.1f;
                                  }
                                  const glm::vec3 now{h->previous.x, y, h->previous.z};
                                  model->GetTransform().SetLocalPosition(now);
                                  h->previous = now;
                                  if (y <= 0.0f) {
                                      h->subscription.Dispose();
                                  }
                              })
                              .AddTo(*this));
}

// The point is brought to the character's own height, so it turns without tilting. A point
// practically on the spot gives no direction and leaves the facing alone.
void Character2::FaceTowards(const glm::vec3& point) {
    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 flat{point.x, p.y, point.z};
    if (glm::dot(flat - p, flat - p) > 1e-8f) {
        GetTransform().LookAt(flat);
    }
}

void Character2::PunchScale(float strength, float duration, int vibrato) {
    engine::Ref<engine::GameObject> self(&GetGameObject());
    // Ends at the default scale, not the scale found at the start: a punch begun during another
    // would otherwise make a half-stretched size permanent.
    const glm::vec3 restore = defaultScale_;
    engine::Tweens::Punch(
        [self] { return self ? self->GetTransform().LocalScale() : glm::vec3(1.0f); },
        [self](const glm::vec3& s) {
            if (self) {
                self->GetTransform().SetLocalScale(s);
            }
        },
        glm::vec3(strength), duration, vibrato, 1.0f)
        ->SetLink([self] { return static_cast<bool>(self); })
        .OnComplete([self, restore] {
            if (self) {
                self->GetTransform().SetLocalScale(restore);
            }
        });
}

}  // namespace game

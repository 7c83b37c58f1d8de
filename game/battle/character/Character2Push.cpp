// Hitting without a throw: pushing the scrum one stands in, kicking a scrum one runs into, the
// knock-back that ends most of them, and the damage reaction.
#include "game/battle/character/Character2.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/CharaPresentation.h"

#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

constexpr const char* kTukami = "tukami";
// Multiplied by the power of the push: at power 0.5 a scrum is aimed 4 units further on.
constexpr float kPushReach = 8.0f;
constexpr float kPushSpeed = 5.0f;
constexpr float kKickHop = 8.0f;
constexpr float kKnockBackSpeed = 10.0f;
// Nearer the end of a slide than this, it has arrived.
constexpr float kSlideArrival = 0.02f;

// Zero stands for a member that is missing or has no network view.
std::int32_t OwnerOfMember(const Scrum& scrum, std::size_t index) {
    const Character2* c = index < scrum.members.size() ? scrum.members[index].Get() : nullptr;
    const auto* view = c ? c->GetGameObject().GetComponent<engine::NetworkView>() : nullptr;
    return view ? static_cast<std::int32_t>(view->OwnerId()) : 0;
}

}  // namespace

// Scrums are named over the network by the owners of their first two members, since a pointer
// means nothing on another client. Null when no scrum matches, and the callers then drop the
// message.
Scrum* Character2::FindScrumOfOwners(std::int32_t ownerId1, std::int32_t ownerId2) const {
    IUnitRegistry* units = UnitManager();
    if (!units) {
        return nullptr;
    }
    for (Scrum* scrum : units->ScrumList()) {
        if (scrum && scrum->MatchWithOwnerId(static_cast<std::uint32_t>(ownerId1),
                                             static_cast<std::uint32_t>(ownerId2))) {
            return scrum;
        }
    }
    return nullptr;
}

void Character2::PushScrumAway(Scrum& scrum, float power, bool fromRpc) {
    if (!std::isfinite(power)) {
        engine::Debug::LogWarning("!! PushScrumAway: power is not finite");
        return;
    }
    if (IsOnline() && !fromRpc) {
        if (scrum.members.size() >= 2 && IsMine()) {
            // Sent to all, then returns: the sender pushes too, but only when the message comes
            // back through PushScrum. A scrum with fewer than two members cannot be named this way
            // and is not pushed online.
            Send(CharaRpc::PushScrum, engine::RpcTarget::All,
                 {engine::RealtimeValue(OwnerOfMember(scrum, 0)),
                  engine::RealtimeValue(OwnerOfMember(scrum, 1)), engine::RealtimeValue(power)});
        }
        return;
    }
    const glm::vec3 centre = scrum.GetTransform().Position();
    const glm::vec3 away = centre - GetTransform().Position();
    const float length = glm::length(away);
    // A character standing exactly at the centre has no direction to push in, so the scrum gets no
    // speed.
    const glm::vec3 dir = length > 1e-6f ? away / length : glm::vec3(0.0f);
    const glm::vec3 target = centre + dir * power * kPushReach;
    engine::NavMeshAgent* agent = scrum.Agent();
    // With no mesh near the target, or no active agent, the scrum stays put, though the sound
    // below still plays.
    if (auto snapped = SnapToMesh(target); snapped && agent && agent->IsActiveAndEnabled()) {
        agent->SetDestination(*snapped);
        agent->ResetPath();
        agent->SetVelocity(dir * kPushSpeed);
    }
    PlaySE("sfx_tackle2", true);
}

void Character2::PushScrum(std::int32_t ownerId1, std::int32_t ownerId2, float power) {
    if (Scrum* scrum = FindScrumOfOwners(ownerId1, ownerId2)) {
        PushScrumAway(*scrum, power, true);
    }
}

// Breaks out of the scrum this character stands in. By the time the message arrives the scrum may
// be gone, and then nothing happens.
void Character2::PushAndRepelled(bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (IsMine()) {
            Send(CharaRpc::PushAndRepelled, engine::RpcTarget::All, {engine::RealtimeValue(true)});
        }
        return;
    }
    Scrum* scrum = currentScrum.Value().Get();
    if (!scrum) {
        return;
    }
    PushScrumAway(*scrum, mass_, true);
    // Cleared before the knock-back, because SetNextMovePosition would otherwise nudge the scrum's
    // agent instead of throwing this character back.
    currentScrum.SetValue(engine::Ref<Scrum>());
    Repelled(0.6f, true);
}

void Character2::KickScrum(Scrum& scrum, bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (scrum.members.size() >= 2 && IsMine()) {
            Send(CharaRpc::PushDirectAndRepelled, engine::RpcTarget::All,
                 {engine::RealtimeValue(OwnerOfMember(scrum, 0)),
                  engine::RealtimeValue(OwnerOfMember(scrum, 1))});
        }
        return;
    }
    SetTrigger("to kick");
    // The state has to be Kick before the delayed knock-back runs: Repelled accepts it, and
    // KnockBackSequence chooses its fall-and-rise branch by it.
    stateProperty.SetValue(CharaState::Kick);
    Hop(kKickHop);
    // Held as a reference because the scrum may dissolve during the delay; the kicker is then
    // still thrown back.
    engine::Ref<Scrum> kicked(&scrum);
    DelayAction(0.1f, [this, kicked] {
        if (Scrum* s = kicked.Get()) {
            PushScrumAway(*s, mass_, true);
        }
        // Comes last because it stops the running action sequences, and this delay is one of them.
        Repelled(1.2f, true);
    });
}

void Character2::PushDirectAndRepelled(std::int32_t ownerId1, std::int32_t ownerId2) {
    if (Scrum* scrum = FindScrumOfOwners(ownerId1, ownerId2)) {
        KickScrum(*scrum, true);
    }
}

// Throws the character back by power units. Online the owner's request goes to all and the work
// happens on arrival.
void Character2::Repelled(float power, bool fromRpc) {
    if (!std::isfinite(power)) {
        engine::Debug::LogWarning("!! Repelled: power is not finite");
        return;
    }
    if (IsOnline() && !fromRpc) {
        if (IsMine()) {
            Send(CharaRpc::Repelled, engine::RpcTarget::All,
                 {engine::RealtimeValue(power), engine::RealtimeValue(true)});
        }
        return;
    }
    // Only these states give way. In any other the message has no effect, so senders cannot count
    // on a knock-back.
    const bool accepts = IsIdling() || IsMoving() || IsKick() || IsBackAttacked();
    if (!accepts || !navMeshAgent || !navMeshAgent->Enabled()) {
        return;
    }
    holdingObject_ = nullptr;
    StopActionSequences();
    // The token is fetched after the stop, so the new sequence is not cancelled along with the old
    // ones.
    KnockBackSequence(ActionToken(), power).Forget();
}

engine::Task<> Character2::KnockBackSequence(engine::CancellationToken, float power) {
    // Remembered now, since the branch below changes the state while the rest still depends on how
    // it began.
    const bool kicking = IsKick();
    if (!kicking) {
        speedFactors.Remove(SpeedFactor::Holding);
        if (animator) {
            animator->SetBool(kTukami, false);
        }
        SetTrigger("to damage");
        stateProperty.SetValue(CharaState::Damage);
        PunchScale(0.15f, 0.2f, 10);
    }
    const glm::vec3 back = GetTransform().Position() - GetTransform().Forward() * power;
    // Applied as if from the network: each client already runs this sequence, and sending again
    // would repeat the move. Not looking at the target keeps the character facing what repelled
    // it.
    SetNextMovePosition(back, kKnockBackSpeed, false, true);
    // Must follow the move, whose count it records; started earlier, it would take that move for
    // someone else's steering and give up.
    EndSlideAt(ActionToken(), back).Forget();
    if (kicking) {
        co_await engine::Wait::Seconds(0.2);
        // Half a turn about the vertical axis, so the kicker goes down facing the other way.
        GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) *
                                   GetTransform().Rotation());
        SetTrigger("to down");
        co_await engine::Wait::Until([this] { return IsGrounded(); });
        co_await engine::Wait::Seconds(0.2);
        SetTrigger("to okiagari");
    } else {
        co_await engine::Wait::Seconds(0.3);
    }
    // A ring-out during the waits has set the Lose state, which going idle would undo.
    if (!IsLose()) {
        SetIdleState();
    }
}

engine::Task<> Character2::EndSlideAt(engine::CancellationToken, glm::vec3 target) {
    engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || !agent->Enabled()) {
        co_return;
    }
    const glm::vec3 start = GetTransform().Position();
    const glm::vec3 way{target.x - start.x, 0.0f, target.z - start.z};
    const float length = glm::length(way);
    const std::uint32_t move = moveCount_;
    // Already there. This also keeps the division below from running on a zero length.
    if (length < kSlideArrival) {
        co_return;
    }
    const glm::vec3 dir = way / length;
    // The agent counts as arrived only once it is at the point and then brakes at its own
    // acceleration, which from the slide's speed takes it about four units on: each frame
    // its speed is held to what reaches the point within that frame, and it stops there.
    for (;;) {
        agent = navMeshAgent.Get();
        // Steered elsewhere (or taken into a scrum) meanwhile: the slide is no longer ours.
        if (!agent || !agent->Enabled() || moveCount_ != move) {
            co_return;
        }
        // Progress is measured along the slide's line only, so sideways drift does not count, and
        // an overshoot turns negative and stops the agent below.
        const float left = length - glm::dot(GetTransform().Position() - start, dir);
        const float dt = engine::Time::DeltaTime();
        if (left <= kSlideArrival) {
            agent->SetVelocity(glm::vec3(0.0f));
            agent->ResetPath();
            co_return;
        }
        const glm::vec3 v = agent->Velocity();
        const float speed = glm::length(v);
        // With 0.1 left, a speed of 10 and a frame of 0.02, the agent would cover 0.2; scaling by
        // 0.1 / 0.2 halves the speed to 5. The first test skips frames in which no time passes.
        if (dt > 0.0f && speed * dt > left) {
            agent->SetVelocity(v * (left / (speed * dt)));
        }
        co_await engine::Wait::NextFrame();
    }
}

// A reaction on the spot, with no slide. It is ignored in a scrum, whose members are moved by the
// shared agent.
void Character2::Damaged(bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (IsMine()) {
            Send(CharaRpc::Damaged, engine::RpcTarget::All, {engine::RealtimeValue(true)});
        }
        return;
    }
    if (!IsMovable() || IsScrumming() || !navMeshAgent || !navMeshAgent->Enabled()) {
        return;
    }
    SetTrigger("to damage");
    stateProperty.SetValue(CharaState::Damage);
    CharaPresentation::PlayEmote(*this, EmoteEvent::Damaged);
    PunchScale(0.15f, 0.2f, 10);
    // Runs as an action sequence, so a knock-back within the delay cancels it and sees to the
    // return to idle itself.
    DelayAction(0.6f, [this] {
        if (!IsLose()) {
            SetIdleState();
        }
    });
}

}  // namespace game

// Throwing what the character holds, and being thrown: the throw sequence of the thrower, the
// flight, landing and getting up of the thrown.
#include "game/battle/character/Character2.h"
#include "game/battle/match/RoomProtocol.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/EffectPools.h"
#include "game/battle/presentation/Flag.h"
#include "game/battle/presentation/SoundEffects.h"
#include "game/core/RankLadder.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <cmath>
#include <random>

namespace game {

namespace {

constexpr const char* kTukami = "tukami";
constexpr const char* kSupanPool = "Giongo_supa-n";
constexpr const char* kStarsPool = "PiyoPIyo2";
constexpr const char* kDustPool = "Hit Ground CFX3_Hit_Leaves_A_Ground";
constexpr const char* kZukoPool = "Giongo_zuko-";

// None both without a view and with one that is offline, so a caller tests one pointer for both
// cases.
const engine::NetworkView* OnlineView(const engine::GameObject& object) {
    const auto* view = object.GetComponent<engine::NetworkView>();
    return view && view->IsOnline() ? view : nullptr;
}

// Hides a pooled effect when the routine that showed it ends, however it ends.
struct HideOnExit {
    engine::Ref<engine::GameObject> effect;
    ~HideOnExit() {
        if (effect) {
            effect->SetActive(false);
        }
    }
};

}  // namespace

// Stamina sets the lift, rank the strength. With `dir` (0, 0, 1), a stamina of 0.5 and 0.5 from
// StepsAboveLowest, s is 0.65 and r is 1.25, so the result is (0, 0.8125, 1.25) times throwForce.
// ThrowHoldingObject normalises the direction first; a longer `dir` would shift the balance of
// lift and reach.
glm::vec3 Character2::ThrowVelocity(const glm::vec3& dir) const {
    const float s = glm::mix(0.3f, 1.0f, movePointValue.Value());
    const float r = glm::mix(1.0f, 1.5f, RankLadder::StepsAboveLowest(playerRank.Value()));
    return (dir + glm::vec3(0.0f, s, 0.0f)) * throwForce * r;
}

// Online, the owner sends the call to all and returns; the throw itself runs when the call arrives
// through Receive, for the owner as for the others. Offline it runs at once.
void Character2::ThrowHoldingObject(glm::vec3 direction, bool fromRpc) {
    if (!engine::IsFinite(direction)) {
        engine::Debug::LogWarning("!! ThrowHoldingObject: direction is not finite");
        return;
    }
    if (IsOnline() && !fromRpc) {
        if (IsMine()) {
            Send(CharaRpc::ThrowHoldingObject, engine::RpcTarget::All,
                 {RoomProtocol::ToValue(direction), engine::RealtimeValue(true)});
        }
        return;
    }
    IThrowable* held = holdingObject_.Get();
    if (!held) {
        if (animator) {
            animator->SetBool(kTukami, false);
        }
        return;
    }
    // This runs on each machine that received the throw. When a character is held, only the
    // machine that owns it sends its ThrownStart on, so the call goes out once.
    held->ThrownStart(this, false);
    stateProperty.SetValue(CharaState::Nage);
    // Regeneration lifts a value below its floor back at the next physics step.
    movePointValue.SetValue(movePointValue.Value() - kThrowStaminaCost);
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // A direction too short to normalise, such as (0, 0, 0), is replaced by the character's
    // forward, which avoids a division by zero.
    const float length = glm::length(direction);
    const glm::vec3 dir = length > 1e-6f ? direction / length : GetTransform().Forward();
    ThrowSequence(ActionToken(), dir).Forget();
}

// The thrower's side in time: the hold flag goes off at 0.1 s, the partner is let go at 0.3 s, the
// second animation follows a frame later, and locomotion resumes about 0.6 s after that. Partner,
// scrum and defeat can change during the waits, so they are read afresh after them.
engine::Task<> Character2::ThrowSequence(engine::CancellationToken, glm::vec3 dir) {
    ResetMoveTriggers();
    SetTrigger("to nage1");
    PlaySE("sfx_throw", true);
    co_await engine::Wait::Seconds(0.1);
    if (animator) {
        animator->SetBool(kTukami, false);
    }
    co_await engine::Wait::Seconds(0.2);
    // The partner may have gone meanwhile (its player left): then nothing is thrown.
    IThrowable* thrown = holdingObject_.Get();
    if (!thrown) {
        holdingObject_ = nullptr;
        // The factor has to go on this early way out too, or the character would keep the speed it
        // had while holding.
        speedFactors.Remove(SpeedFactor::Holding);
        if (navMeshAgent) {
            navMeshAgent->ResetPath();
        }
        if (!IsLose()) {
            UpdateLocomotionState();
        }
        co_return;
    }
    // The velocity is worked out only now, after the stamina cost was taken, so it depends on the
    // stamina at this moment.
    thrown->Thrown(ThrowVelocity(dir), false);
    holdingObject_ = nullptr;
    if (Scrum* scrum = currentScrum.Value().Get()) {
        // The partner being thrown is skipped by the release, so it flies without a knock-back.
        scrum->ReleaseAll(this, true);
        currentScrum.SetValue(engine::Ref<Scrum>());
    }
    speedFactors.Remove(SpeedFactor::Holding);
    if (navMeshAgent) {
        navMeshAgent->ResetPath();
    }
    co_await engine::Wait::NextFrame();
    PunchScale(0.1f, 0.6f, 6);
    SetTrigger("to nage2");
    IEffectPools::Take(kSupanPool, GetTransform().Position());
    co_await engine::Wait::Seconds(0.2);
    if (IsOwnCharacter()) {
        CharaPresentation::TakeScreenShot(*this, true);
    }
    co_await engine::Wait::Seconds(0.4);
    if (!IsLose()) {
        UpdateLocomotionState();
    }
}

// Offline or as received, this makes the change and notes the thrower, which is null when `by` is
// no Character2. Online and not received, it only sends, and just from the owner of this
// character, while it is not itself throwing and the thrower has an online view that names its
// owner.
void Character2::ThrownStart(IThrower* by, bool fromRpc) {
    if (!IsOnline() || fromRpc) {
        stateProperty.SetValue(CharaState::Kuzure);
        thrower_ = dynamic_cast<Character2*>(by);
        ResetMoveTriggers();
        return;
    }
    const auto* component = dynamic_cast<engine::Component*>(by);
    const engine::NetworkView* view = component ? OnlineView(component->GetGameObject()) : nullptr;
    if (view && !IsNage() && IsMine()) {
        Send(CharaRpc::ThrownStart, engine::RpcTarget::All,
             {engine::RealtimeValue(static_cast<std::int32_t>(view->OwnerId()))});
    }
}

void Character2::ThrownStart(std::int32_t throwerOwnerId) {
    ThrownStart(FindCharaOfOwner(throwerOwnerId), true);
}

// Online, the owner of the thrown character sends its velocity and the flight starts on receipt,
// so the machines fly it with one velocity although each ran ThrowVelocity for itself.
void Character2::Thrown(const glm::vec3& velocity, bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (!IsNage() && IsMine()) {
            Send(CharaRpc::Thrown, engine::RpcTarget::All,
                 {RoomProtocol::ToValue(velocity), engine::RealtimeValue(true)});
        }
        return;
    }
    if (!engine::IsFinite(velocity)) {
        engine::Debug::LogWarning("!! Thrown: velocity is not finite");
        return;
    }
    glm::vec3 v = velocity;
    // No throw is faster than the strongest thrower's best: a sender claiming more is bounded.
    float force = throwForce;
    // The larger of the two forces counts, since the thrower may be stronger than the thrown;
    // without a known thrower the character's own force is the measure.
    if (const Character2* by = GetThrowerChara()) {
        force = std::max(force, by->throwForce);
    }
    const float limit = MaxThrowSpeed(force);
    const float speed = glm::length(v);
    // Scaling keeps the direction: with a limit of 10 and a speed of 20, each component is halved.
    if (speed > limit) {
        v *= limit / speed;
    }
    engine::Debug::Log("== Thrown : {0} : {1}", fmt::format("({0}, {1}, {2})", v.x, v.y, v.z),
                       static_cast<int>(State()));
    holdingObject_ = nullptr;
    // Clearing this fires the watch that Scrum::AddMember may have set, which takes the character
    // out of the scrum's members.
    currentScrum.SetValue(engine::Ref<Scrum>());
    FlightSequence(ActionToken(), v).Forget();
}

engine::Task<> Character2::FlightSequence(engine::CancellationToken, glm::vec3 velocity) {
    // A zero velocity becomes a toss straight ahead: at a stamina of 0.5, the forward vector times
    // 2.5.
    if (velocity == glm::vec3(0.0f)) {
        velocity = GetTransform().Forward() * 5.0f * movePointValue.Value();
    }
    if (navMeshAgent) {
        navMeshAgent->ResetPath();
    }
    speedFactors.Remove(SpeedFactor::Holding);
    const glm::vec3 here = GetTransform().Position();
    // The horizontal part of the velocity serves as a distance: (3, 2, 4) aims at a point 5 away
    // along the ground, while the 2 goes to Hop. The pace is kFlightSpeed, not the length of the
    // velocity.
    SetNextMovePosition(here + glm::vec3(velocity.x, 0.0f, velocity.z), kFlightSpeed, true, false);
    Hop(velocity.y);
    if (look_.carriedFlag) {
        if (Flag* flag = look_.carriedFlag->GetComponent<Flag>()) {
            flag->ThrownAway();
        }
    }
    ResetMoveTriggers();
    if (animator) {
        animator->SetBool(kTukami, false);
    }
    SetTrigger("to futtobi");
    stateProperty.SetValue(CharaState::Jump);
    if (collider) {
        collider->SetEnabled(true);
    }
    // Just after the hop the character may still count as grounded; without this pause the wait
    // below could end at once.
    co_await engine::Wait::Seconds(0.1);
    co_await engine::Wait::Until([this] { return IsGrounded(); });

    if (collider) {
        collider->SetEnabled(false);
    }
    if (!IsLose()) {
        stateProperty.SetValue(CharaState::Down);
    }
    const glm::vec3 landed = GetTransform().Position();
    const glm::vec3 forward = GetTransform().Forward();
    SetNextMovePosition(landed + forward * 0.5f, 2.0f, false, true);
    SetTrigger("to down");
    if (navMeshAgent) {
        navMeshAgent->SetAvoidancePriority(0);
    }
    PlaySE("sfx_tackle1", true);
    HideOnExit stars{
        engine::Ref<engine::GameObject>(IEffectPools::Take(kStarsPool, landed + forward))};
    IEffectPools::Take(kDustPool, landed);
    IEffectPools::Take(kZukoPool, landed);
    // thrower_ is still set while subscribers hear of the fall and is cleared only after the time
    // on the ground, so they can ask who threw.
    onDowned.OnNext(engine::Unit{});
    CharaPresentation::PlayEmote(*this, EmoteEvent::Damaged);

    // The time on the ground is drawn locally and not sent, so it can differ between machines.
    static thread_local std::mt19937 random{std::random_device{}()};
    co_await engine::Wait::Seconds(std::uniform_real_distribution<double>(1.2, 1.8)(random));
    thrower_ = nullptr;
    if (stars.effect) {
        stars.effect->SetActive(false);
    }
    // A character that has lost stays down: getting up, the agent's settings and the collider
    // below are skipped.
    if (IsLose()) {
        co_return;
    }
    SetTrigger("to okiagari");
    if (navMeshAgent) {
        navMeshAgent->SetAcceleration(defaultAcceleration_);
        navMeshAgent->SetAvoidancePriority(defaultAvoidancePriority_);
    }
    co_await engine::Wait::Seconds(0.6);
    if (!IsLose()) {
        SetIdleState();
    }
    if (collider) {
        collider->SetEnabled(true);
    }
}

// One cancellation source serves the throw, the flight and the delayed actions, so
// StopActionSequences ends them together. A new source is made when there is none or the last one
// was cancelled.
engine::CancellationToken Character2::ActionToken() {
    if (!actions_ || actions_->IsCancellationRequested()) {
        actions_.emplace();
        actionsLink_.Dispose();
        // Disabling or destroying the character ends its actions as well.
        engine::CancellationTokenSource source = *actions_;
        actionsLink_ = RoutineToken().Register([source] { source.Cancel(); });
    }
    return actions_->Token();
}

// Dropping the source after cancelling it lets the next ActionToken start afresh, so later actions
// are not cancelled along with these.
void Character2::StopActionSequences() {
    if (actions_) {
        actions_->Cancel();
        actions_.reset();
    }
    actionsLink_.Dispose();
}

// Run takes its values as parameters because a coroutine copies those into its frame; the captures
// of a temporary lambda would be gone while the wait is still running.
void Character2::DelayAction(float seconds, std::function<void()> action) {
    struct Runner {
        static engine::Task<> Run(engine::CancellationToken, float s, std::function<void()> a) {
            co_await engine::Wait::Seconds(s);
            a();
        }
    };
    Runner::Run(ActionToken(), seconds, std::move(action)).Forget();
}

void Character2::PlaySE(const char* name, bool onCharacter) {
    if (ISoundEffects* sounds = ISoundEffects::Find()) {
        sounds->PlaySE(name, 1.0f, onCharacter ? &GetGameObject() : nullptr);
    }
}

}  // namespace game

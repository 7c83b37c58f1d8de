// Capture: the captive rides hidden on its captor until it is freed, rolls away and is
// invincible for a while; and the conflict routine that sends a character to a meeting point.
#include "game/legacy/character/CharacterOld.h"

#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/match/StageManagerOld.h"

#include "game/core/CommonExtensions.h"
#include "game/core/GameUtility.h"
#include "game/online/RealtimeArgs.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"
#include "engine/rx/Lifetime.h"

#include <cmath>

namespace game {

using engine::Debug;
using engine::Rx;

// A capture runs on every copy of the captive: it is tied to its captor, reset to level 1 and
// hidden, while the captor's owner collects half the captive's level rounded up, so level 5 yields
// 3. Freeing it undoes the tie, warps it and starts a timed roll. The conflict routine ends in
// that same roll, so both paths share the release timer and the return to a free state. Ownership
// tests inside the handlers decide which client writes network data, raises levels or sends
// follow-up calls.
int CharacterOld::CaptureGain(int captiveLevel) {
    return static_cast<int>(std::ceil(static_cast<double>(captiveLevel) * 0.5));
}

void CharacterOld::SendCaptured(std::int32_t captorOwnerId) {
    if (IsMine()) {
        Send(kCapturedCall, {engine::RealtimeValue(captorOwnerId)});
    }
}

void CharacterOld::Captured(std::int32_t captorOwnerId) {
    Debug::Log("=== Captured : {0}", captorOwnerId);
    CharacterManager* registry = CharacterManager::I();
    // An unknown captor drops the whole call before any state has changed.
    CharacterOld* captor = registry ? registry->GetCharacter(captorOwnerId) : nullptr;
    if (!captor) {
        Debug::LogError("Cannot find opponent on captured.");
        return;
    }
    capturedOpponent = engine::Ref<CharacterOld>(captor);
    if (IsMine() && IsOnline()) {
        View()->SetData(kOpponentOwnerIdDataKey, engine::RealtimeValue(captorOwnerId));
    }
    state.actionState.SetValue(ActionStateOld::Invincible);
    state.moveState.SetValue(MoveStateOld::Captive);
    // Only the captor's own client raises its level. This has to happen before the captive's level
    // is set to 1 further down, or the gain would always be 1. AddFollower stops by itself at the
    // follower limit.
    if (captor->IsMine()) {
        const int gain = CaptureGain(level.Value());
        captor->level.SetValue(std::min(kMaxLevel, captor->level.Value() + gain));
        for (int i = 0; i < gain; ++i) {
            captor->AddFollower();
        }
    }
    StickToCaptor(*captor);
    if (IsMine()) {
        engine::Ref<CharacterOld> self(this);
        // If the captor's object is destroyed, nobody is left to ride on, so the captive's owner
        // sends it back to a start position. The captive test skips one that is already free.
        captorWatch_.Set(
            engine::TakeUntilDestroy(captor->GetLifetime().OnDestroyAsObservable(), GetLifetime())
                .Subscribe([self](const engine::Unit&) {
                    if (self && self->state.IsCaptive()) {
                        self->ReleaseAtStartPosition();
                    }
                }));
        if (registry) {
            // A captor that is captured itself lets its own captives go, at the place where it was
            // caught. Only its owner does so, which keeps the release from being sent once per
            // client.
            for (CharacterOld* captive : registry->GetCharaListByCapturedOpponent(*this)) {
                if (!captive) {
                    Debug::LogError("chara is null on release chara by attacking.");
                    continue;
                }
                captive->SendReleasedFromCapture(GetTransform().Position());
            }
        }
        capturedNum.SetValue(0);
    }
    // Runs on every client but counts only where the local player's character is the captor.
    if (CharacterOld* own = owner.Get(); own && own->OwnerId() == captorOwnerId) {
        own->capturedNum.SetValue(own->capturedNum.Value() + 1);
    }
    ResetFollowers(0);
    level.SetValue(1);
    HideDizzyStars();
    SetAnimatorShown(false);
}

void CharacterOld::StickToCaptor(CharacterOld& captor) {
    Debug::Log("== SyncTargetPosition");
    // The agent is switched off so that it does not steer the transform while the stream below
    // copies the captor's position each frame.
    if (navMeshAgent) {
        navMeshAgent->SetEnabled(false);
    }
    engine::Ref<CharacterOld> self(this);
    engine::Ref<CharacterOld> ride(&captor);
    // The stream ends when either of the two characters is destroyed.
    stickStream.Set(
        engine::TakeUntilDestroy(engine::TakeUntilDestroy(Rx::EveryUpdate(), GetLifetime()),
                                 captor.GetLifetime())
            .Subscribe([self, ride](const std::int64_t&) {
                if (self && ride) {
                    self->GetTransform().SetPosition(ride->GetTransform().Position());
                }
            }));
}

void CharacterOld::StopSticking() {
    stickStream.Set(engine::Disposable{});
    if (navMeshAgent) {
        navMeshAgent->SetEnabled(true);
    }
}

// Without a stage or a start position nothing is sent, and the character remains a captive.
void CharacterOld::ReleaseAtStartPosition() {
    StageManagerOld* stage = StageManagerOld::I();
    const std::optional<glm::vec3> start = stage ? stage->RandomStartPosition() : std::nullopt;
    if (!start) {
        Debug::LogError("!! {0}: no start position to be released at", GetGameObject().Name());
        return;
    }
    SendReleasedFromCapture(*start);
}

// There is no ownership test here, because a captor's owner calls this on captives that belong to
// other players. The random roll target is drawn once by the sender and travels with the call, so
// every copy rolls to the same point, sampled from within one unit of the release position.
void CharacterOld::SendReleasedFromCapture(glm::vec3 position) {
    const glm::vec2 c = GameUtility::InsideUnitCircle();
    const glm::vec3 rollTarget =
        SampleWalkablePosition(position + glm::vec3(c.x, 0.0f, c.y), kSampleDistance);
    Send(kReleasedFromCaptureCall,
         {RealtimeArgs::ToValue(position), RealtimeArgs::ToValue(rollTarget)});
}

void CharacterOld::ReleasedFromCapture(glm::vec3 warpPosition, glm::vec3 rollTarget) {
    Debug::Log("=== ReleasedFromCapture");
    capturedOpponent = nullptr;
    captorWatch_.Set(engine::Disposable{});
    if (IsMine() && IsOnline()) {
        View()->SetData(kOpponentOwnerIdDataKey, engine::RealtimeValue(std::int32_t{0}));
    }
    // The riding stream has to end here, or the next update would pull the character back onto its
    // captor. The agent is enabled again before the warp.
    StopSticking();
    Warp(warpPosition);
    ReleaseRollRoutine(rollTarget);
}

void CharacterOld::ReleaseRollRoutine(glm::vec3 rollTarget) {
    // An earlier roll still waiting would otherwise set the state to Free or None in the middle of
    // the new one.
    if (releaseRoll_) {
        releaseRoll_->Cancel();
    }
    releaseRoll_.emplace();
    const engine::CancellationTokenSource source = *releaseRoll_;
    RoutineToken().Register([source] { source.Cancel(); });
    ReleaseRoll(source.Token(), rollTarget).Forget();
}

// Timeline: invincible and rolling at 0 s, free to move at 1 s when the tween ends, and no longer
// invincible at 4 s.
engine::Task<> CharacterOld::ReleaseRoll(engine::CancellationToken token, glm::vec3 rollTarget) {
    state.actionState.SetValue(ActionStateOld::Invincible);
    state.moveState.SetValue(MoveStateOld::Rolling);
    SetAnimatorShown(true);
    SetTrigger("to roll");
    MoveTo(rollTarget, 1.0f, engine::Ease::OutCubic);
    auto rolled = engine::Wait::Seconds(1.0);
    co_await rolled;
    state.moveState.SetValue(MoveStateOld::Free);
    auto invincible = engine::Wait::Seconds(3.0);
    co_await invincible;
    state.actionState.SetValue(ActionStateOld::None);
}

void CharacterOld::Conflict(glm::vec3 meetingPoint, glm::vec3 rollTarget, float seconds) {
    // A running conflict is not restarted; the second call is ignored. The source is kept in
    // conflictRoutine so that Attacked can cancel the sequence.
    if (state.IsInConflict()) {
        return;
    }
    conflictRoutine.emplace();
    const engine::CancellationTokenSource source = *conflictRoutine;
    RoutineToken().Register([source] { source.Cancel(); });
    ConflictSequence(source.Token(), meetingPoint, rollTarget, seconds).Forget();
}

// With seconds = 2 the character reaches the meeting point at 1 s, is hidden until 3 s, then rolls
// and is free at 4 s. ReleaseRoll shows the animator again and replaces the InConflict state.
engine::Task<> CharacterOld::ConflictSequence(engine::CancellationToken token,
                                              glm::vec3 meetingPoint, glm::vec3 rollTarget,
                                              float seconds) {
    state.actionState.SetValue(ActionStateOld::InConflict);
    state.moveState.SetValue(MoveStateOld::Rolling);
    StopAgentForRoll();
    MoveTo(meetingPoint, 1.0f, engine::Ease::OutQuad);
    auto met = engine::Wait::Seconds(1.0);
    co_await met;
    SetAnimatorShown(false);
    auto together = engine::Wait::Seconds(seconds);
    co_await together;
    // The roll has its own cancellation source, so cancelling conflictRoutine from here on does
    // not stop it.
    ReleaseRollRoutine(rollTarget);
}

}  // namespace game

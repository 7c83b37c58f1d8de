// Being hit by a bomb: levels, rings and followers lost, the roll away, lying down dizzy and
// getting up again; and the revive back to the first level.
#include "game/legacy/character/CharacterOld.h"

#include "game/legacy/AnimatorNotices.h"
#include "game/legacy/match/CharacterManager.h"

#include "game/core/CommonExtensions.h"
#include "game/core/GameUtility.h"
#include "game/core/PoolManager.h"
#include "game/online/RealtimeArgs.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Lifetime.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

using engine::Debug;

namespace {

// A hit starts on the owner's copy, which draws the rings and sends them along; every copy then
// lowers the level, trims the followers, scatters the rings and rolls. From there the animator
// leads: entering its "Down" and "Idle" states moves the character state on, so the trigger names
// and state names must match the animator's. The state watch set up by the roll lasts until "Idle"
// is entered. Revive takes a shorter way, setting the character free without a roll.
constexpr const char* kStarsPool = "Piyopiyo";

}  // namespace

// Level 4 loses 3, level 5 loses 4, and level 6 or 20 loses 5, so a hit never takes a character
// below level 1. Level 0 gives -1, which Attacked turns into level 1 and MakeRings into no rings.
int CharacterOld::LevelsLostOnHit(int level) {
    return level <= 5 ? level - 1 : 5;
}

void CharacterOld::SendAttacked(std::int32_t attackerOwnerId, glm::vec3 direction) {
    if (!IsMine()) {
        return;
    }
    // Ids and landing points are random, so they are drawn once here and sent; each copy drawing
    // its own would disagree about the rings. A hit makes at most 5, within kMaxRingsPerCall.
    const std::vector<LvupItemInfo> rings = MakeRings(LevelsLostOnHit(level.Value()), true);
    Send(kAttackedCall, {engine::RealtimeValue(attackerOwnerId), RealtimeArgs::ToValue(direction),
                         RingsToValue(rings)});
}

void CharacterOld::Attacked(std::int32_t attackerOwnerId, glm::vec3 direction,
                            const std::vector<LvupItemInfo>& rings) {
    // A conflict left running would hide the animator again or start its own release roll on top
    // of this one.
    if (conflictRoutine) {
        conflictRoutine->Cancel();
        conflictRoutine.reset();
    }
    SetAnimatorShown(true);
    const int newLevel = level.Value() - LevelsLostOnHit(level.Value());
    // One follower per level above the first, up to the limit. Level 8 drops to 3 and keeps 2,
    // while level 20 drops to 15 and still keeps 10.
    const int keep = std::min(maxJuusyaCount, newLevel - 1);
    const int count = static_cast<int>(juusyaList.size());
    if (count > keep) {
        RemoveJuusya(count - keep);
    }
    level.SetValue(newLevel);
    ScatterRings(rings);
    Roll(direction);
    // The rest sends a call, so only the hit character's owner may go on; otherwise every client
    // would send the release.
    if (!IsMine()) {
        return;
    }
    CharacterManager* registry = CharacterManager::I();
    CharacterOld* attacker = registry ? registry->GetCharacter(attackerOwnerId) : nullptr;
    // A captive that bombs its captor gets free.
    if (attacker && attacker->capturedOpponent.Get() == this) {
        attacker->SendReleasedFromCapture(GetTransform().Position());
        capturedNum.SetValue(capturedNum.Value() - 1);
    }
}

void CharacterOld::SendRoll(glm::vec3 direction) {
    if (IsMine()) {
        Send(kRollCall, {RealtimeArgs::ToValue(direction)});
    }
}

void CharacterOld::Roll(glm::vec3 direction) {
    Debug::Log("=== Roll : ownerId {0}", OwnerId());
    // A character already lying down does not roll again, though a hit has by then taken its
    // levels and rings in Attacked.
    if (state.IsDowned()) {
        Debug::LogError("Character downed already.");
        return;
    }
    state.actionState.SetValue(ActionStateOld::Invincible);
    state.moveState.SetValue(MoveStateOld::Rolling);
    StopAgentForRoll();
    SetTrigger("to roll");
    // The direction is added to the position as an offset, so its length decides how far the roll
    // goes.
    MoveTo(SampleWalkablePosition(GetTransform().Position() + direction, kSampleDistance), 1.0f,
           engine::Ease::OutCubic);
    if (dizzyStars) {
        dizzyStars->SetActive(false);
    }
    WatchRollStates();
}

void CharacterOld::WatchRollStates() {
    if (!animator) {
        stateEnterStream.Set(engine::Disposable{});
        return;
    }
    engine::Ref<CharacterOld> self(this);
    // Setting the serial slot replaces the watch of an earlier roll, so one state change is not
    // handled twice.
    stateEnterStream.Set(
        engine::TakeUntilDisable(OnStateEnterAsObservable(*animator), GetLifetime())
            .Subscribe([self](const std::string& name) {
                CharacterOld* chara = self.Get();
                if (!chara) {
                    return;
                }
                // The downed test keeps a repeated "Down" from taking more stars and starting a
                // second delay. Invincibility ends here, while the character is still on the
                // ground.
                if (name == "Down" && !chara->state.IsDowned()) {
                    chara->state.actionState.SetValue(ActionStateOld::None);
                    chara->state.moveState.SetValue(MoveStateOld::Downed);
                    chara->ShowDizzyStars();
                    CommonExtensions::Delay(chara, 3.0f, [self] {
                        // Within the 3 seconds the character may be destroyed, or captured and
                        // hidden; in both cases no trigger is set.
                        if (self && self->AnimatorShown()) {
                            self->SetTrigger("to idle");
                        }
                    });
                } else if (name == "Idle") {
                    chara->state.actionState.SetValue(ActionStateOld::None);
                    chara->state.moveState.SetValue(MoveStateOld::Free);
                    chara->HideDizzyStars();
                    // With the roll over, the watch ends, so later entries into "Idle" do not
                    // overwrite the state.
                    chara->stateEnterStream.Set(engine::Disposable{});
                }
            }));
}

void CharacterOld::ShowDizzyStars() {
    PoolManager* pools = PoolManager::I();
    engine::GameObject* stars = pools ? pools->GetPooled(kStarsPool) : nullptr;
    // Assigned before the null test, so an empty pool leaves no reference to stars of an earlier
    // fall.
    dizzyStars = engine::Ref<engine::GameObject>(stars);
    if (!stars) {
        return;
    }
    stars->GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0.0f, 0.0f, 1.0f));
    stars->GetTransform().SetLocalRotation(engine::QuaternionFromEuler({90.0f, 0.0f, 0.0f}));
}

void CharacterOld::HideDizzyStars() {
    if (dizzyStars) {
        // The stars come from a pool, so they are deactivated, not destroyed.
        dizzyStars->SetActive(false);
    }
    dizzyStars = nullptr;
}

engine::Observable<MoveStateOld> CharacterOld::OnDownedAsObservable() const {
    return state.moveState.AsObservable().Where(
        [](const MoveStateOld& s) { return s == MoveStateOld::Downed; });
}

void CharacterOld::SendRevive() {
    if (IsMine()) {
        Send(kReviveCall, {});
    }
}

// Movement is free at once, but the action state is only cleared after invincibleTime, 3 seconds
// by default.
void CharacterOld::Revive() {
    state.moveState.SetValue(MoveStateOld::Free);
    level.SetValue(1);
    SetTrigger("to idle");
    ResetFollowers(0);
    CommonExtensions::Delay(this, invincibleTime,
                            [this] { state.actionState.SetValue(ActionStateOld::None); });
}

std::vector<CharacterOld::LvupItemInfo> CharacterOld::MakeRings(int count,
                                                                bool fromCharacter) const {
    // The distribution includes both ends, hence the - 1 to keep kRingIdEnd itself out of the
    // range.
    std::uniform_int_distribution<std::int32_t> ids(kRingIdMin, kRingIdEnd - 1);
    std::vector<LvupItemInfo> rings;
    for (int i = 0; i < count; ++i) {
        LvupItemInfo ring;
        ring.serialId = ids(CommonExtensions::Random());
        // Rings lost by a character start at its position; others start within 3 units of the
        // world origin.
        if (fromCharacter) {
            ring.from = GetTransform().Position();
        } else {
            const glm::vec2 c = GameUtility::InsideUnitCircle();
            ring.from = {3.0f * c.x, 0.0f, 3.0f * c.y};
        }
        const glm::vec2 d = GameUtility::InsideUnitCircle();
        // The landing point lies in an ellipse around the start: a draw of (0.6, 0.8) moves the
        // ring by 3 in x and 2 in z before it is sampled onto walkable ground.
        ring.to = SampleWalkablePosition(ring.from + glm::vec3(5.0f * d.x, 0.0f, 2.5f * d.y),
                                         kSampleDistance);
        // No landing point found: the ring stays where it shows up instead of flying to the
        // origin.
        if (ring.to == glm::vec3(0.0f)) {
            ring.to = ring.from;
        }
        rings.push_back(ring);
    }
    return rings;
}

}  // namespace game

// What happens when two bodies touch: the contact rules, the scrum request, holding what was
// caught, entering a scrum (from behind, as a back attack) and leaving it.
#include "game/battle/character/Character2.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/core/CommonExtensions.h"
#include "game/core/RankLadder.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <cmath>

namespace game {

using engine::Rx;

namespace {

constexpr const char* kToJitabata = "to jitabata";
constexpr const char* kTukami = "tukami";

engine::RealtimeValue ToValue(const glm::vec3& v) {
    return engine::RealtimeValue(engine::RealtimeVec3{v.x, v.y, v.z});
}

std::int32_t OwnerOf(const engine::GameObject& object) {
    const auto* view = object.GetComponent<engine::NetworkView>();
    return view ? static_cast<std::int32_t>(view->OwnerId()) : 0;
}

}  // namespace

// Facing (0, 0, 1) from the origin, a point at (0, 0, -2) gives a cosine of -1 and so 180 degrees,
// while one at (2, 0, 0) gives 90.
float Character2::DirAngle(const glm::vec3& facing, const glm::vec3& from, const glm::vec3& to) {
    // Measured on the ground: the surface may hold the scrum a little higher than the point a
    // member was sent to, and characters only ever turn about the vertical.
    const glm::vec2 forward{facing.x, facing.z};
    const glm::vec2 dir{to.x - from.x, to.z - from.z};
    const float lengths = glm::length(forward) * glm::length(dir);
    // Two characters on the same point have no way between them: not from behind.
    if (!(lengths > 1e-6f) || !std::isfinite(lengths)) {
        // The negated comparison is also true for NaN, so a broken position ends here instead of
        // spreading into the angle.
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1 or -1, where acos would give NaN.
    const float c = std::clamp(glm::dot(forward, dir) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Character2* Character2::FindCharaOfOwner(std::int32_t ownerId) const {
    IUnitRegistry* units = UnitManager();
    if (!units) {
        return nullptr;
    }
    for (Character2* unit : units->Units()) {
        if (unit && OwnerOf(unit->GetGameObject()) == ownerId) {
            return unit;
        }
    }
    return nullptr;
}

// A character that already holds something, is in a scrum or is not yet activated ignores
// contacts. Otherwise its own state decides: in flight it knocks characters away and scatters
// scrums, on the ground it requests a scrum, picks up a throwable or kicks a scrum.
void Character2::OnTriggerEnter(engine::Collider& other) {
    if (!inBattle_ || IsHolding() || IsScrumming() || isInit()) {
        return;
    }
    engine::GameObject& object = other.GetGameObject();
    if (IThrowable* throwable = object.GetComponent<IThrowable>()) {
        Character2* chara = dynamic_cast<Character2*>(throwable);
        // A character in flight applies these rules from its own side, so the one it hits does not
        // also ask for a scrum.
        if (chara && (chara->IsJumping() || chara->isInit())) {
            return;
        }
        if (IsJumping()) {
            if (chara) {
                if (chara->IsMovable()) {
                    KnockFlying(*chara);
                }
                return;
            }
        } else if (chara) {
            if (IsMovable()) {
                // Passing false means that online only this character's owner sends the request;
                // its copies on other clients do nothing.
                RequestScrum(GetTransform().Position(), *chara, false);
            }
        } else {
            HoldObject(other.GetTransform(), false);
        }
    }
    Scrum* scrum = object.GetComponent<Scrum>();
    if (!scrum || scrum->ContainsMember(*this)) {
        return;
    }
    if (IsJumping()) {
        ScatterScrum(*scrum);
    } else {
        KickScrum(*scrum, false);
    }
}

// With a throwForce of 6 and a rank two steps above the lowest, the force is 8 and the half makes
// 4, so facing +z the other flies off at (0, 4, 4).
void Character2::KnockFlying(Character2& other) {
    const float force = throwForce + RankLadder::StepsAboveLowest(playerRank.Value());
    const glm::vec3 v = (GetTransform().Forward() + glm::vec3(0.0f, 1.0f, 0.0f)) * force * 0.5f;
    // The credit goes to whoever threw this character, not to the flying body itself, so a
    // ring-out caused by the hit counts for the original thrower.
    other.ThrownStart(thrower_.Get(), false);
    other.Thrown(v, false);
    engine::Ref<Character2> self(this);
    // Both the flying character and its thrower are looked up when the delay ends, as either may
    // be gone by then.
    CommonExtensions::Delay(this, 0.2f, [self] {
        Character2* c = self.Get();
        if (Character2* credited = c ? c->GetThrowerChara() : nullptr) {
            CharaPresentation::PlayEmote(*credited, EmoteEvent::FlyingBodyHit);
        }
    });
}

// Weaker than KnockFlying and independent of rank: a throwForce of 6 gives 1.8 forward and 1.8 up
// for each member.
void Character2::ScatterScrum(Scrum& scrum) {
    const glm::vec3 v =
        (GetTransform().Forward() + glm::vec3(0.0f, 1.0f, 0.0f)) * throwForce * 0.3f;
    for (Character2* member : scrum.Members()) {
        // Clearing the scrum first runs LeaveScrum through the watch set in StartScrum, which
        // detaches the member and turns its agent back on before the throw starts.
        member->currentScrum.SetValue(engine::Ref<Scrum>());
        member->ThrownStart(thrower_.Get(), false);
        member->Thrown(v, false);
    }
}

// The owner only sends here. The call goes to all clients, its own included, and comes back
// through SendScrumRequest with fromRpc set, which is when the registry is asked.
void Character2::RequestScrum(glm::vec3 position, Character2& target, bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (IsMine()) {
            Send(CharaRpc::SendScrumRequest, engine::RpcTarget::All,
                 {ToValue(position), engine::RealtimeValue(OwnerOf(target.GetGameObject()))});
        }
        return;
    }
    if (IUnitRegistry* units = UnitManager()) {
        units->ScrumRequest(*this, position, target);
    }
}

void Character2::SendScrumRequest(glm::vec3 position, std::int32_t targetOwnerId) {
    if (!engine::IsFinite(position)) {
        engine::Debug::LogWarning("!! SendScrumRequest: position is not finite");
        return;
    }
    if (Character2* target = FindCharaOfOwner(targetOwnerId)) {
        RequestScrum(position, *target, true);
    }
}

void Character2::HoldObject(std::int32_t targetOwnerId) {
    if (Character2* target = FindCharaOfOwner(targetOwnerId)) {
        HoldObject(target->GetTransform(), true);
    }
}

void Character2::HoldObject(engine::Transform& target, bool fromRpc) {
    // A target without a network view has no owner id to name in a call, so each client holds it
    // locally.
    if (IsOnline() && !fromRpc && target.GetGameObject().GetComponent<engine::NetworkView>()) {
        if (IsMine()) {
            Send(CharaRpc::HoldObject, engine::RpcTarget::All,
                 {engine::RealtimeValue(OwnerOf(target.GetGameObject()))});
        }
        return;
    }
    holdingObject_ = ThrowableRef(target.GetGameObject().GetComponent<IThrowable>());
    if (IThrowable* held = holdingObject_.Get()) {
        held->Grabbed(GetTransform());
    }
    // StartScrum sets the back-attacked state before this is read. The victim is stopped entirely
    // by a factor of 0, while anyone else keeps half speed and can still walk.
    if (IsBackAttacked()) {
        speedFactors.Set(SpeedFactor::Holding, 0.0f);
        SetTrigger(kToJitabata);
    } else {
        speedFactors.Set(SpeedFactor::Holding, 0.5f);
        if (animator) {
            animator->SetBool(kTukami, true);
        }
        UpdateLocomotionState();
    }
    if (avatar) {
        // Sets the model's world height to 0, ending any hop it was caught in.
        glm::vec3 p = avatar->GetTransform().Position();
        p.y = 0.0f;
        avatar->GetTransform().SetPosition(p);
    }
}

// Order matters here. The agent is switched off before the scrum takes over the position, the
// facing is measured before FaceTowards changes it, and the character becomes a member only at the
// end.
void Character2::StartScrum(Scrum& scrum, glm::vec3 position) {
    currentScrum.SetValue(engine::Ref<Scrum>(&scrum));
    if (navMeshAgent) {
        navMeshAgent->SetEnabled(false);
    }
    GetTransform().SetParent(&scrum.GetTransform());
    GetTransform().SetPosition(position);

    // Copied before this character is added, so `first` is the member who was there earlier, or
    // none for the one who opens the scrum.
    const std::vector<Character2*> before = scrum.Members();
    Character2* first = before.empty() ? nullptr : before.front();
    const glm::vec3 centre = scrum.GetTransform().Position();
    const float angle = DirAngle(GetTransform().Forward(), position, centre);
    engine::Debug::Log("dirAngle : {0}", angle);
    // The tolerance keeps an exact 120 degrees, read back through rounding, from behind.
    if (angle < kBackAttackAngle - 1e-3f || (first && first->IsBackAttacked())) {
        // At 90 degrees the character turns to the centre; at 150 it counts as caught from behind,
        // unless the first member already is, so those two are never both victims.
        FaceTowards(centre);
    } else {
        // Mirrors the centre through the character's position: at (2, 0, 0) with the centre at (1,
        // 0, 0) it looks toward (3, 0, 0), its back to the scrum.
        FaceTowards(position + (position - centre));
        stateProperty.SetValue(CharaState::BackAttacked);
    }

    // A restore still pending from an earlier scrum must not undo this one.
    colliderRestore_.Set(engine::Disposable());
    if (collider) {
        collider->SetEnabled(false);
    }
    // Not clamped here: 0.2 becomes 0.15 until the next regeneration step. Dropping from 0.33 to
    // 0.28 crosses the tired threshold at once.
    movePointValue.SetValue(movePointValue.Value() - kScrumStaminaCost);
    onScrum.OnNext(true);
    PunchScale(0.15f, 0.3f, 10);

    if (!IsBackAttacked()) {
        CharaPresentation::BlinkPositionMarker(*this);
        CharaPresentation::ShowFlickGuide(*this);
    }
    // Runs when a later member enters, since the opener has no `first`; by then it is settled
    // which of the two was caught from behind.
    if (first && (first->IsBackAttacked() || IsBackAttacked())) {
        Character2& victim = IsBackAttacked() ? *this : *first;
        Character2& attacker = IsBackAttacked() ? *first : *this;
        CharaPresentation::PlayEmote(attacker, EmoteEvent::BackAttacker);
        CharaPresentation::PlayEmote(victim, EmoteEvent::BackAttacked);
    }

    // The first change away from this scrum decides: another scrum keeps the character in a
    // grapple, none means it leaves.
    engine::Ref<Character2> self(this);
    engine::Ref<Scrum> joined(&scrum);
    // The handler shares ownership of its own subscription so that it can end it from inside.
    auto watch = std::make_shared<engine::SerialDisposable>();
    watch->Set(currentScrum
                   .Subscribe([self, joined, watch](const engine::Ref<Scrum>& now) {
                       // The second test matters once the scrum is destroyed: both references then
                       // give null and would compare equal, though the character has in fact left.
                       if (now.Get() == joined.Get() && now) {
                           return;
                       }
                       // Ended before LeaveScrum runs, so leaving is handled once per scrum
                       // joined.
                       watch->Dispose();
                       if (Character2* c = self.Get(); c && !now) {
                           c->LeaveScrum();
                       }
                   })
                   .AddTo(*this));

    scrum.AddMember(*this);
}

// Undoes StartScrum's parenting and agent switch at once, but the contact trigger waits so that
// the character does not fall straight into another grapple.
void Character2::LeaveScrum() {
    GetTransform().SetParent(nullptr);
    if (navMeshAgent) {
        navMeshAgent->SetEnabled(true);
    }
    onScrum.OnNext(false);
    RestoreColliderLater();
}

// Works in two stages: a timer of one second, then a check every frame while the character cannot
// move. One that is down until 2.5 seconds after leaving gets its trigger back on the first frame
// it is movable again.
void Character2::RestoreColliderLater() {
    engine::Ref<Character2> self(this);
    // True once nothing is left to wait for: the character is gone, or free to move again and
    // its trigger is back.
    auto restore = [self] {
        Character2* c = self.Get();
        if (!c) {
            return true;
        }
        if (!c->IsMovable()) {
            return false;
        }
        if (c->collider) {
            c->collider->SetEnabled(true);
        }
        return true;
    };
    auto frames = std::make_shared<engine::SerialDisposable>();
    const engine::Disposable timer =
        Rx::Timer(kColliderRestoreDelay)
            .Subscribe([self, restore, frames](const std::int64_t&) {
                Character2* c = self.Get();
                if (restore() || !c) {
                    return;
                }
                frames->Set(Rx::EveryUpdate()
                                .Subscribe([restore, frames](const std::int64_t&) {
                                    if (restore()) {
                                        frames->Dispose();
                                    }
                                })
                                .AddTo(*c));
            })
            .AddTo(*this);
    // One handle covers both stages, so replacing it in StartScrum cancels the restore whether it
    // is still on the timer or already checking frames.
    colliderRestore_.Set(engine::Disposable::Create([timer, frames] {
        timer.Dispose();
        frames->Dispose();
    }));
}

void Character2::EndScrumAndRepelled(bool repel, bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (IsMine()) {
            Send(CharaRpc::EndScrumAndRepelled, engine::RpcTarget::All,
                 {engine::RealtimeValue(repel), engine::RealtimeValue(true)});
        }
        return;
    }
    // The victim has its back to the scrum. It is turned round while the scrum is still known,
    // because the next step clears it.
    if (IsBackAttacked()) {
        if (const Scrum* scrum = currentScrum.Value().Get()) {
            FaceTowards(scrum->GetTransform().Position());
        }
    }
    currentScrum.SetValue(engine::Ref<Scrum>());
    // A character in another state, such as flying or out of the bout, leaves the scrum without
    // being knocked back.
    if (repel && (IsMovable() || IsBackAttacked())) {
        // Every client already runs this from the received call, so the knock-back is applied
        // directly; passing false would make the owner send a second call.
        Repelled(1.2f, true);
    }
}

}  // namespace game

// The bomb in hand: taking and charging it, throwing it, and the cool time after each throw.
#include "game/legacy/character/CharacterOld.h"

#include "game/legacy/field/BomFx.h"

#include "game/core/PoolManager.h"
#include "game/online/RealtimeArgs.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Lifetime.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

using engine::Debug;
using engine::Rx;

namespace {

// The owner's copy decides and every copy applies: the two Send methods test ownership and the
// free slots, then ReadyBom and ThrowBom change the hand wherever the call arrives. The hand
// consists of holdingBom, bomLevel and holdBomStream, which are emptied together. A charge needs
// at least one ReadyBom before ThrowBom has anything to throw. Slots and cool time are kept apart
// from the hand, and a ticker started by each throw gives its slot back.
constexpr const char* kBomPool = "Bom";
constexpr const char* kMaxCountLine = "it's bom set max count.";

glm::quat FlatOnGround() {
    return engine::QuaternionFromEuler({90.0f, 0.0f, 0.0f});
}

}  // namespace

void CharacterOld::SendReadyBom() {
    if (!IsMine()) {
        return;
    }
    // Only thrown bombs take a slot, not the one in hand. With bomMaxCount 2, two throws still
    // counting refuse any further charge.
    if (bomSetCount < bomMaxCount) {
        Send(kReadyBomCall, {});
    } else {
        Debug::Log(kMaxCountLine);
    }
}

// The first call takes a bomb from the pool at level 1 and each later call charges the same bomb
// by one level. If the pool yields nothing, the hand stays empty and the level unchanged.
void CharacterOld::ReadyBom() {
    if (!holdingBom) {
        PoolManager* pools = PoolManager::I();
        BomFx* bomb = pools ? pools->GetPooled<BomFx>(kBomPool) : nullptr;
        if (!bomb) {
            return;
        }
        holdingBom = engine::Ref<BomFx>(bomb);
    }
    // With maxBomLevel 3, the fourth call sees 3 + 1 > 3 and leaves the bomb as it is, so the
    // countdown below is not started again.
    if (bomLevel.Value() + 1 > maxBomLevel) {
        return;
    }
    bomLevel.SetValue(bomLevel.Value() + 1);
    BomFx& bomb = *holdingBom;
    if (bomLevel.Value() == maxBomLevel) {
        bomb.StartCountDown(*this);
    }
    engine::Transform& t = bomb.GetTransform();
    t.SetLocalScale(glm::vec3(static_cast<float>(bomLevel.Value())));
    t.SetLocalRotation(FlatOnGround());
    KeepBombAtHand();
}

// Setting the serial slot drops the stream of the previous charge, so repeated charges leave one
// follower stream. It runs in the late update, after the character has moved in that frame.
void CharacterOld::KeepBombAtHand() {
    engine::Ref<CharacterOld> self(this);
    holdBomStream.Set(engine::TakeUntilDisable(Rx::EveryLateUpdate(), GetLifetime())
                          .Subscribe([self](const std::int64_t&) {
                              CharacterOld* chara = self.Get();
                              if (!chara) {
                                  return;
                              }
                              BomFx* bomb = chara->holdingBom.Get();
                              // A bomb that went off in the hand is gone: it goes back to its
                              // pool and must not be carried into the next charge.
                              if (!bomb || bomb->Exploded() ||
                                  !bomb->GetGameObject().ActiveInHierarchy()) {
                                  chara->LetGoOfBomb();
                                  return;
                              }
                              engine::Transform& t = bomb->GetTransform();
                              // The position is reset from the character each frame before the
                              // offset is added; otherwise the offset would pile up.
                              t.SetPosition(chara->GetTransform().Position());
                              const float side = chara->facingRight() ? -0.5f : 0.5f;
                              t.SetLocalPosition(t.LocalPosition() + glm::vec3(side, 0.0f, 1.0f));
                          }));
}

void CharacterOld::LetGoOfBomb() {
    holdBomStream.Set(engine::Disposable{});
    holdingBom = nullptr;
    bomLevel.SetValue(0);
}

void CharacterOld::SendThrowBom(glm::vec3 target) {
    if (!IsMine()) {
        return;
    }
    if (bomSetCount >= bomMaxCount) {
        Debug::Log(kMaxCountLine);
        return;
    }
    Send(kThrowBomCall, {RealtimeArgs::ToValue(target)});
    // The slot must be taken before the ticker starts, because a cool time of 0 or less gives it
    // back at once.
    ++bomSetCount;
    currentBomCoolTime.SetValue(bomCoolTime);
    StartCoolTimeTicker();
}

void CharacterOld::StartCoolTimeTicker() {
    // Each throw keeps its own slot until its own count is over; the shared cool time only
    // shows the latest throw's count and never goes below 0, so overlapping throws neither
    // strand a slot nor leave the cool time negative for good.
    if (bomCoolTime <= 0) {
        --bomSetCount;
        return;
    }
    const int ticks = bomCoolTime;
    engine::Ref<CharacterOld> self(this);
    coolTimeTickers_.Add(
        Rx::Interval(1.0).Take(ticks).Subscribe([self, ticks](const std::int64_t& tick) {
            CharacterOld* chara = self.Get();
            if (!chara) {
                return;
            }
            chara->currentBomCoolTime.SetValue(std::max(0, chara->currentBomCoolTime.Value() - 1));
            // Ticks count from 0, so a cool time of 3 frees the slot on tick 2, three seconds
            // after the throw.
            if (tick == ticks - 1) {
                --chara->bomSetCount;
            }
        }));
}

void CharacterOld::ThrowBom(glm::vec3 target) {
    BomFx* bomb = holdingBom.Get();
    if (!bomb) {
        return;
    }
    Debug::Log("== ThrowBom : ownerId {0}", OwnerId());
    bomb->StartCountDown(*this);
    bomb->SetEnableNavMeshObstacle(true, 0.5f);
    // A bomb that has already exploded gets no flight, but the hand is still emptied below.
    if (!bomb->Exploded()) {
        engine::Transform& t = bomb->GetTransform();
        const glm::vec3 from = GetTransform().Position();
        t.SetPosition(from);
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(facingRight() ? -0.5f : 0.5f, 0, 0));
        const float distance = glm::distance(from, target);
        // A distance of 4 gives unit 1, so FlyTo gets 1.2 and the bounce gets 1 and 0.4. Throws of
        // about 1.6 or shorter do not bounce.
        const float unit = 0.25f * distance;
        bomb->FlyTo(target, 1.2f * unit);
        if (unit > 0.4f) {
            bomb->BounceBomImage(unit, 0.1f * distance);
        }
    }
    holdBomStream.Set(engine::Disposable{});
    holdingBom = nullptr;
    bomLevel.SetValue(0);
}

}  // namespace game

// Two things that end or change a character's bout from outside: leaving the stage (the
// ring-out, with the defeater it credits) and taking a dumpling.
#include "game/battle/character/Character2.h"
#include "game/battle/items/Kibidango.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/EffectPools.h"
#include "game/core/CommonExtensions.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Rx.h"

#include <algorithm>

namespace game {

using engine::Rx;

namespace {

constexpr const char* kGununuPool = "Giongo_gununu";
constexpr const char* kSparklePool = "RecoverHP CFX3_Hit_Light_B_Air";
constexpr const char* kMunchPool = "Giongo_musyamusya";
constexpr float kHappyThreshold = 0.8f;

// Runs `onDisabled` the first time `fx` is found inactive, checked every frame while `owner`
// lives; `each` runs on every frame before that.
void WatchUntilDisabled(engine::Component& owner, engine::GameObject& fx,
                        std::function<void()> each, std::function<void()> onDisabled) {
    // A destroyed effect leaves this empty, which counts as disabled just like one that was
    // switched off.
    engine::Ref<engine::GameObject> effect(&fx);
    // Shared with the handler so that it can end its own subscription from inside.
    auto watch = std::make_shared<engine::SerialDisposable>();
    watch->Set(Rx::EveryUpdate()
                   .Subscribe([effect, watch, each, onDisabled](const std::int64_t&) {
                       if (!effect || !effect->ActiveInHierarchy()) {
                           watch->Dispose();
                           if (onDisabled) {
                               onDisabled();
                           }
                           return;
                       }
                       if (each) {
                           each();
                       }
                   })
                   .AddTo(owner));
}

}  // namespace

// The owner tells the others and then goes on to apply the loss itself, so this runs once per
// client.
void Character2::Lose(bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (!IsMine()) {
            return;
        }
        Send(CharaRpc::Lose, engine::RpcTarget::Others, {engine::RealtimeValue(true)});
    }
    engine::Debug::Log("== Lose");
    stateProperty.SetValue(CharaState::Lose);
    // Decided before the character leaves its scrum, which would forget the partner.
    onOutStageArea.OnNext(GetDefeater());
    if (Scrum* scrum = currentScrum.Value().Get()) {
        // A holder frees everyone it holds; a character that is not holding simply leaves, and the
        // scrum is not released.
        if (IsHolding()) {
            scrum->ReleaseAll(this, true);
        }
        currentScrum.SetValue(engine::Ref<Scrum>());
    }
    LoseSequence(RoutineToken()).Forget();
    PlaySE("sfx_cheer", false);
    CharaPresentation::PlayEmote(*this, EmoteEvent::StageOut);
}

engine::Task<> Character2::LoseSequence(engine::CancellationToken) {
    // A character thrown off the stage may still be in the air; it lies down only after landing.
    co_await engine::Wait::Until([this] { return IsGrounded(); });
    if (navMeshAgent) {
        // Aiming the agent at its own position ends its walk, and raising the count ends a slide
        // still in progress.
        navMeshAgent->SetDestination(GetTransform().Position());
        ++moveCount_;
    }
    // Walk or run triggers left from before the loss could otherwise pull the character out of the
    // down pose.
    ResetMoveTriggers();
    if (animator) {
        animator->SetBool("tukami", false);
    }
    SetTrigger("to down");
    IEffectPools::Take(kGununuPool, GetTransform().Position());
}

// Outside a scrum the credit goes to whoever threw this character. The result may be null, in a
// scrum with fewer than two members for instance, and Lose passes it on as it is, so listeners
// must expect that.
Character2* Character2::GetDefeater() const {
    const Scrum* scrum = currentScrum.Value().Get();
    if (!scrum) {
        return GetThrowerChara();
    }
    if (scrum->members.size() < 2) {
        return nullptr;
    }
    // A holder is beaten by the first other member: with members A, B and C, holder A credits B,
    // and holder B or C credits A. A member that is not holding credits one of the others at
    // random.
    if (IsHolding()) {
        Character2* first = scrum->members[0].Get();
        return first != this ? first : scrum->members[1].Get();
    }
    std::vector<Character2*> others;
    for (Character2* member : scrum->Members()) {
        if (member != this) {
            others.push_back(member);
        }
    }
    return others.empty() ? nullptr : CommonExtensions::RandomElement(others);
}

void Character2::GetKibidango(std::int32_t itemId, bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (!IsMine()) {
            return;
        }
        Send(CharaRpc::GetKibidango, engine::RpcTarget::Others,
             {engine::RealtimeValue(itemId), engine::RealtimeValue(true)});
    }
    // Looked up on each client after the message is sent. If the item no longer exists here, this
    // client skips the pickup and its effects.
    Kibidango* item = Kibidango::GetWithId(itemId);
    if (!item) {
        return;
    }
    // Read before Use(), after which the item is not touched again.
    const bool poison = item->isDokudango;
    item->Use();
    const glm::vec3 above(0.0f, 1.0f, 0.0f);
    if (engine::GameObject* sparkle =
            IEffectPools::Take(kSparklePool, GetTransform().Position() + above)) {
        // The effect and the character may each vanish before the other, so the follower holds
        // references and checks both before moving the sparkle.
        engine::Ref<engine::GameObject> fx(sparkle);
        engine::Ref<Character2> self(this);
        WatchUntilDisabled(
            *this, *sparkle,
            [fx, self, above] {
                if (fx && self) {
                    fx->GetTransform().SetPosition(self->GetTransform().Position() + above);
                }
            },
            nullptr);
    }
    PlaySE("sfx_item_get", false);
    if (!poison) {
        ShowMunchFx();
    }
    // The sound and effects above play regardless; only the stamina change is withheld from a
    // character that isInit() or has lost.
    if (!isInit() && !IsLose()) {
        // One of the action sequences: a knock-back within the delay cancels the change.
        DelayAction(0.2f, [this, poison] { ApplyPickupStamina(poison); });
    }
}

void Character2::ApplyPickupStamina(bool poison) {
    const float delta = poison ? kDokudangoStamina : kKibidangoStamina;
    const float before = movePointValue.Value();
    // Capped at full: a gain of 0.3 on 0.9 gives 1.0. Listeners of onUseKibidango still receive
    // the whole 0.3, not the 0.1 that was used.
    const float after = std::min(before + delta, 1.0f);
    movePointValue.SetValue(after);
    onUseKibidango.OnNext(delta);
    PlaySE(poison ? "sfx_item_doku" : "sfx_item_kaifuku", false);
    // Happy only when this pickup lifts stamina past the threshold: 0.7 to 0.9 qualifies, while
    // 0.85 to 1.0 or stopping at exactly 0.8 gets the plain reaction.
    if (before < kHappyThreshold && after > kHappyThreshold) {
        CharaPresentation::PlayEmote(*this, EmoteEvent::PickupHappy);
    } else {
        CharaPresentation::PlayEmote(*this,
                                     poison ? EmoteEvent::PickupPoison : EmoteEvent::PickupYummy);
    }
}

void Character2::ShowMunchFx() {
    // One munch effect at a time: further dumplings add none until the watcher below finds the
    // current one inactive and clears the flag.
    if (look_.isMunchFxShown) {
        return;
    }
    engine::GameObject* fx = IEffectPools::Take(kMunchPool, GetTransform().Position());
    if (!fx) {
        return;
    }
    // Set only once the pool has delivered an effect; set earlier, an empty pool would block the
    // effect with no watcher to clear the flag.
    look_.isMunchFxShown = true;
    engine::Ref<Character2> self(this);
    WatchUntilDisabled(*this, *fx, nullptr, [self] {
        if (Character2* c = self.Get()) {
            c->Look().isMunchFxShown = false;
        }
    });
}

void Character2::ShowGaugeTrailFx(const Kibidango& item) {
    CharaPresentation::ShowGaugeTrailFx(*this, item.GetTransform().Position());
}

}  // namespace game

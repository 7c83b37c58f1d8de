/*
 * Takes a battle character from creation to play. Awake records the agent's defaults and hides the
 * model, Start connects the observable values to their effects, and activation shows the model and
 * leaves the character idle. Rank, stamina and speed factors are changed through observables, and
 * the handlers subscribed in Start turn them into mass, animator speed and agent speed. Online,
 * the owner shares its rank as object data and the other copies read it back. Start relies on
 * Awake having found a battle scene and does nothing otherwise.
 */
#include "game/battle/character/Character2.h"

#include "game/battle/character/CharaBehaviourTree.h"
#include "game/battle/match/BattleScene.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/Emotion.h"
#include "game/core/Game.h"
#include "game/core/RankLadder.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <algorithm>

namespace game {

using engine::Rx;

bool Character2::IsOnline() {
    return Game::isOnline;
}

engine::NetworkView* Character2::View() const {
    return GetGameObject().GetComponent<engine::NetworkView>();
}

// A character without a network view counts as this client's own, which lets offline characters
// pass the same ownership checks.
bool Character2::IsMine() const {
    const engine::NetworkView* view = View();
    return !view || view->IsMine();
}

bool Character2::Send(CharaRpc id, engine::RpcTarget target, engine::RealtimeValues args) const {
    const engine::NetworkView* view = View();
    return view && view->Rpc(static_cast<std::int32_t>(id), target, std::move(args));
}

void Character2::Awake() {
    if (!IsBattleScene()) {
        SetEnabled(false);
        return;
    }
    inBattle_ = true;
    unitManager_ = IUnitRegistry::Find();
    // The plain interface pointer cannot tell when the registry is destroyed. This handle tracks
    // the same object as a component, and UnitManager() gives the pointer out only while the
    // handle is alive.
    unitManagerHandle_ = dynamic_cast<engine::Component*>(unitManager_);
    const glm::vec3 spawn = GetTransform().Position();
    // The height is dropped because IsNoNextMovePosition compares the whole vector with zero: a
    // spawn at (0, 3, 0) counts as having no next position.
    nextMovePos_ = {spawn.x, 0.0f, spawn.z};
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) {
        defaultAcceleration_ = agent->acceleration;
        speedFactors.Set(SpeedFactor::Base, agent->speed);
        defaultAvoidancePriority_ = agent->avoidancePriority;
    }
    if (avatar) {
        avatar->SetActive(false);
    }
    if (behaviourTree) {
        behaviourTree->SetEnabled(false);
    }
    defaultScale_ = GetTransform().LocalScale();
    playerRank.SetValue(RankLadder::kLowest);
    if (emotion) {
        // Bubbles live apart from the character so its scale punches leave them alone.
        if (engine::GameObject* made = engine::Instantiate(*emotion)) {
            emotionInstance_ = made->GetComponent<Emotion>();
            if (Emotion* e = emotionInstance_.Get()) {
                e->Init(*this);
            }
        }
    }
}

void Character2::Start() {
    if (!inBattle_) {
        return;
    }
    playerRank.Subscribe([this](const int& rank) { OnRankChanged(rank); }).AddTo(*this);
    BindLocomotion();
    BindPerspectiveScaling();
    // Base was added in Awake from the agent's own speed, so nothing needs applying until a
    // further factor comes or goes.
    speedFactors.ObserveCountChanged()
        .Subscribe([this](const int&) { ApplySpeedFactors(); })
        .AddTo(*this);
    // Regeneration changes the value on many physics steps, so only a crossing of the threshold is
    // passed on. Going from 0.31 to 0.29 reports tired once, a further drop to 0.25 reports
    // nothing, and exactly the threshold is not tired.
    movePointValue
        .Subscribe([this](const float& value) {
            const bool tired = value < tiredMovePointValue;
            if (tired != wasTired_) {
                wasTired_ = tired;
                OnTiredChanged(tired);
            }
        })
        .AddTo(*this);
    Rx::EveryFixedUpdate()
        .Subscribe([this](const std::int64_t&) { RegenerateStamina(); })
        .AddTo(*this);
    // Runs after the rank subscription, so a rank read from the network here reaches OnRankChanged
    // and sets the mass.
    OnNetworkStart();
}

// Another client's copy only listens for the rank and returns early, so it gets neither a running
// tree nor a marker here. The owner's copy gets the marker, and its tree as well on a headless
// client. Offline, just the player's own character gets a marker.
void Character2::OnNetworkStart() {
    if (IsOnline()) {
        RegisterRemoteCalls();
        const engine::NetworkView* view = View();
        if (!IsMine()) {
            if (view) {
                // The data handler keeps a weak reference, so a call that comes after the
                // character is gone does nothing.
                engine::Ref<Character2> self(this);
                auto readRank = [self] {
                    Character2* chara = self.Get();
                    if (!chara) {
                        return;
                    }
                    const engine::NetworkView* v = chara->View();
                    const engine::RealtimeValue* rank =
                        v ? v->GetData(kPlayerRankDataKey) : nullptr;
                    // A rank of 0 means none has been set yet; it never overwrites a known one.
                    // Any other value is the peer's word and is brought onto the ladder.
                    const int value = rank ? rank->AsInt() : 0;
                    if (value <= 0) {
                        return;
                    }
                    const int clamped = RankLadder::Clamp(value);
                    if (clamped != value) {
                        engine::Debug::LogWarning(
                            "!! {0}: playerRank {1} is off the ladder, taken as {2}",
                            chara->GetGameObject().Name(), value, clamped);
                    }
                    // A change to any data key runs this, so a rank that is already known is left
                    // alone.
                    if (clamped != chara->playerRank.Value()) {
                        chara->playerRank.SetValue(clamped);
                    }
                };
                view->OnDataChanged(
                    [readRank](const std::string&, const engine::RealtimeValue&) { readRank(); });
                // A client that joins later finds the rank already set, with no change to hear.
                readRank();
            }
            return;
        }
        if (Game::IsHeadless() && behaviourTree) {
            behaviourTree->SetEnabled(true);
        }
        CreatePositionMarker();
        return;
    }
    if (IsOwnCharacter()) {
        CreatePositionMarker();
    }
}

void Character2::OnDestroy() {
    // Leaving the channel when the own character goes belongs to the room level, which
    // watches the own character's destruction.
}

// Copies owned elsewhere also arrive here when readRank sets their rank. They skip the write and
// update only the mass, so a received rank is not sent back.
void Character2::OnRankChanged(int rank) {
    if (IsOnline() && IsMine()) {
        if (const engine::NetworkView* view = View()) {
            view->SetData(kPlayerRankDataKey,
                          engine::RealtimeValue(static_cast<std::int32_t>(rank)));
        }
    }
    // The lowest rank has a mass of 1, and a rank two steps above it has 3.
    mass_ = RankLadder::StepsAboveLowest(rank) + 1.0f;
}

void Character2::OnTiredChanged(bool tired) {
    Emotion* emote = emotionInstance_.Get();
    if (tired) {
        speedFactors.Set(SpeedFactor::Tired, 0.5f);
        if (animator) {
            animator->SetSpeed(0.6f);
        }
        if (emote) {
            emote->ShowTired();
        }
        return;
    }
    speedFactors.Remove(SpeedFactor::Tired);
    if (animator) {
        animator->SetSpeed(1.0f);
    }
    // Another emote may have replaced the tired bubble in the meantime; that one stays.
    if (emote && emote->IsShowingTired()) {
        emote->Hide();
    }
}

// Idle or down regains the full 0.0005 a step, a scrum 0.00015 and anything else 0.00025; the
// scrum is tested first and wins over the state. The clamp also sets a floor: stamina spent down
// to 0.15 is back at 0.2 on the next step. Idle recovery from 0.2 to 0.3 takes about 200 steps.
void Character2::RegenerateStamina() {
    const float value = movePointValue.Value();
    if (value >= 1.0f) {
        return;
    }
    float rate = kBaseRegenPerStep * 0.5f;
    if (IsScrumming()) {
        rate = kBaseRegenPerStep * 0.3f;
    } else if (IsIdling() || IsDown()) {
        rate = kBaseRegenPerStep;
    }
    movePointValue.SetValue(std::clamp(value + rate, 0.2f, 1.0f));
}

// A base of 4 while holding (0.5) and tired (0.5) gives 1. A single factor of 0 stops the agent
// whatever the others are.
void Character2::ApplySpeedFactors() {
    float speed = 1.0f;
    for (const auto& [key, factor] : speedFactors) {
        speed *= factor;
    }
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetSpeed(speed);
    }
}

bool Character2::IsGrounded() const {
    return avatar && avatar->GetTransform().LocalPosition().y <= 0.0f;
}

bool Character2::HasMovingVelocity() const {
    const engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent) {
        return false;
    }
    const glm::vec3 v = agent->Velocity();
    // Compares the squared speed, so the character counts as moving above roughly 0.32 units per
    // second.
    return glm::dot(v, v) > 0.1f;
}

bool Character2::IsOwnCharacter() const {
    IUnitRegistry* units = UnitManager();
    return units && units->OwnChara() == this;
}

bool Character2::IsAutoPlay() const {
    return IsOnline() && Game::IsHeadless();
}

engine::NavMeshAgent* Character2::ScrumAgent() const {
    const Scrum* scrum = currentScrum.Value().Get();
    return scrum ? scrum->Agent() : nullptr;
}

void Character2::Activate(const std::string& nicknameArg, int flagId, bool fromRpc) {
    if (IsOnline() && !fromRpc) {
        if (!IsMine()) {
            return;
        }
        Send(CharaRpc::Activate, engine::RpcTarget::OthersSaved,
             {engine::RealtimeValue(nicknameArg), engine::RealtimeValue(std::int32_t{flagId}),
              engine::RealtimeValue(true)});
        // The call goes to the others only, so the owner has to leave Init by itself.
        SetIdleState();
        return;
    }
    WaitAndActivate(RoutineToken(), nicknameArg, flagId).Forget();
}

// The nickname is taken by value because the wait can outlast the caller's string. The registry is
// looked up again at each check, and a missing registry or own character simply prolongs the wait.
engine::Task<> Character2::WaitAndActivate(engine::CancellationToken token, std::string nicknameArg,
                                           int flagId) {
    co_await engine::Wait::Until([this] {
        const Character2* own = UnitManager() ? UnitManager()->OwnChara() : nullptr;
        return own && !own->isInit();
    });
    ActivateInternal(nicknameArg, flagId);
    // Contacts ignore a character in Init, so it becomes touchable only after its model and
    // nameplate are set up.
    SetIdleState();
}

void Character2::ActivateInternal(const std::string& nicknameArg, int flagId) {
    if (!nicknameArg.empty()) {
        nickname_ = nicknameArg;
    }
    RegisterNameplate();
    RegisterScorePopups();
    GetGameObject().SetActive(true);
    if (avatar) {
        avatar->SetActive(true);
    }
    PrepareRunningSmoke();
    CharaPresentation::PrepareFlag(*this, flagId);
    // Online the tree is left alone here; OnNetworkStart enables it for a headless client's own
    // character.
    if (!IsOnline() && !IsOwnCharacter() && behaviourTree) {
        behaviourTree->SetEnabled(true);
    }
}

void Character2::SetTrigger(const char* name) {
    if (animator) {
        animator->SetTrigger(name);
    }
}

void Character2::ResetTrigger(const char* name) {
    if (animator) {
        animator->ResetTrigger(name);
    }
}

}  // namespace game

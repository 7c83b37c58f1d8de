#pragma once

#include "game/battle/character/CharaRpc.h"
#include "game/battle/character/CharaState.h"
#include "game/battle/character/Throwable.h"
#include "game/battle/grapple/Scrum.h"

#include "engine/anim/AnimComponents.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/realtime/NetworkObject.h"
#include "engine/physics/Colliders.h"
#include "engine/rx/Rx.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class NetworkView;
}

namespace game {

class CharaBehaviourTree;
class Emotion;
class Kibidango;
class IUnitRegistry;

// The battle character: the player's own, a CPU opponent driven by its behaviour tree, or a
// headless client's bot. It is a networked object: one client owns it, and every
// state-changing operation takes a trailing `fromRpc`. Offline, or with `fromRpc` set, the
// operation acts here; online without it, only the owner acts, by sending the operation's
// remote call.
//
// Outside a battle scene (the title's preview models) the component switches itself off at
// creation and stays inert.
class Character2 : public engine::Component,
                   public IThrowable,
                   public IThrower,
                   public engine::TriggerHandler {
public:
    static constexpr float tiredMovePointValue = 0.3f;
    // Stamina regained per physics step while below full, before the state's factor.
    static constexpr float kBaseRegenPerStep = 0.0005f;

    // Serialized fields (the character templates set them).
    engine::Ref<engine::AnimatorComponent> animator;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::BoxCollider> collider;  // the contact trigger
    engine::Ref<engine::GameObject> avatar;     // the visible model; its local height is the hop
    engine::Ref<engine::GameObject> bodyRenderer;
    std::string charaMaterials;               // resource path of the model's material set
    std::shared_ptr<engine::Prefab> emotion;  // the emote bubble template
    engine::Ref<CharaBehaviourTree> behaviourTree;
    // The component that holds the tree's variables; the character's own code leaves it alone.
    engine::Ref<CharaBehaviourTree> blackboard;
    float jumpForce = 7.0f;
    // Throw strength; also how far a point may lie from the walkable mesh and still snap to it.
    float throwForce = 6.0f;

    // Observable state: other parts of the battle watch these and the character's own
    // operations change them.
    engine::ReactiveProperty<engine::Ref<Scrum>> currentScrum;
    engine::ReactiveProperty<int> banzuke{0};
    engine::ReactiveProperty<int> playerRank{0};
    engine::ReactiveProperty<float> movePointValue{1.0f};
    engine::ReactiveProperty<CharaState> stateProperty{CharaState::Init};
    engine::ReactiveDictionary<SpeedFactor, float> speedFactors;
    engine::Subject<Character2*> onOutStageArea;
    engine::Subject<bool> onScrum;
    engine::Subject<engine::Unit> onDowned;
    engine::Subject<float> onUseKibidango;

    // What the character's presentation keeps on it (CharaPresentation); none of it is game
    // state.
    struct LookState {
        engine::Ref<engine::GameObject> nameLabel;
        engine::Ref<engine::GameObject> positionMarker;
        engine::Ref<engine::GameObject> carriedFlag;
        glm::vec3 markerDefaultScale{0.0f};
        engine::Ref<engine::GameObject> aseFx;
        bool isMunchFxShown = false;
        int bestScreenshotScore = 0;
    };
    LookState& Look() { return look_; }
    const LookState& Look() const { return look_; }

    float Mass() const { return mass_; }
    float Gravity() const { return gravity_; }
    const glm::vec3& NextMovePos() const { return nextMovePos_; }
    const std::string& Nickname() const { return nickname_; }
    int WinCount() const { return winCount_; }
    void AddWin() { ++winCount_; }
    float DefaultAcceleration() const { return defaultAcceleration_; }
    int DefaultAvoidancePriority() const { return defaultAvoidancePriority_; }
    // What the character holds; none once that is destroyed.
    IThrowable* HoldingObject() const { return holdingObject_.Get(); }
    // Holds `held` without the contact that normally leads to it (a scrum's start does it).
    void SetHoldingObject(IThrowable* held) { holdingObject_ = ThrowableRef(held); }
    // Who threw this character, for the credit of its ring-out; none once it is down.
    void SetThrower(Character2* by) { thrower_ = by; }

    // Lifecycle: creation, first frame (which also runs the network start).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // State queries.
    CharaState State() const { return stateProperty.Value(); }
    bool isInit() const { return State() == CharaState::Init; }
    bool IsIdling() const { return State() == CharaState::Idle; }
    bool IsMoving() const { return State() == CharaState::Move; }
    bool IsMovable() const { return IsIdling() || IsMoving(); }
    bool IsJumping() const { return State() == CharaState::Jump; }
    bool IsDown() const { return State() == CharaState::Down; }
    bool IsNage() const { return State() == CharaState::Nage; }
    bool IsNageOrKuzure() const { return IsNage() || State() == CharaState::Kuzure; }
    bool IsLose() const { return State() == CharaState::Lose; }
    bool IsKick() const { return State() == CharaState::Kick; }
    bool IsBackAttacked() const { return State() == CharaState::BackAttacked; }
    bool IsHolding() const { return static_cast<bool>(holdingObject_); }
    bool IsScrumming() const { return currentScrum.Value().Get() != nullptr; }
    bool IsTired() const { return movePointValue.Value() < tiredMovePointValue; }
    bool IsGrounded() const;
    bool HasMovingVelocity() const;
    bool IsOwnCharacter() const;
    bool IsAutoPlay() const;
    bool IsNoNextMovePosition() const { return nextMovePos_ == glm::vec3(0.0f); }
    engine::NavMeshAgent* ScrumAgent() const;
    Character2* GetThrowerChara() const { return thrower_.Get(); }

    // Activation moves the character from Init to Idle.
    void Activate(const std::string& nicknameArg, int flagId, bool fromRpc);
    void ActivateInternal(const std::string& nicknameArg, int flagId);
    void SetIdleState() { stateProperty.SetValue(CharaState::Idle); }

    // Throwable operations. A character does nothing when it is grabbed.
    void Grabbed(engine::Transform&) override {}
    void ThrownStart(IThrower* by, bool fromRpc) override;
    void Thrown(const glm::vec3& velocity, bool fromRpc) override;

    // Contact, holding and scrum entry. Another collider entering the contact trigger may
    // request a scrum, knock a character flying, pick up a throwable, kick a scrum or scatter
    // its members.
    void OnTriggerEnter(engine::Collider& other) override;
    void RequestScrum(glm::vec3 position, Character2& target, bool fromRpc);
    // The remote-call forms name characters by their owner; an owner without one is ignored.
    void SendScrumRequest(glm::vec3 position, std::int32_t targetOwnerId);
    void HoldObject(std::int32_t targetOwnerId);
    void HoldObject(engine::Transform& target, bool fromRpc);
    void StartScrum(Scrum& scrum, glm::vec3 position);
    void EndScrumAndRepelled(bool repel, bool fromRpc);
    // The character of owner `ownerId` among the registry's units; none when there is none.
    Character2* FindCharaOfOwner(std::int32_t ownerId) const;
    // The angle in degrees, seen from above, between `facing` and the way from `from` to
    // `to`; 0 when the two points coincide.
    static float DirAngle(const glm::vec3& facing, const glm::vec3& from, const glm::vec3& to);
    static constexpr float kBackAttackAngle = 120.0f;
    static constexpr float kScrumStaminaCost = 0.05f;
    static constexpr float kColliderRestoreDelay = 1.0f;

    // Movement.
    void SetNextMovePosition(glm::vec3 position, float speed, bool lookAt, bool fromRpc);
    void Warp(glm::vec3 position, bool fromRpc);
    void SendOwnPositionToOthers(glm::vec3 position, bool fromRpc);
    void Hop(float height);
    float HopHeight(float t, float force) const;
    void UpdateLocomotionState();
    void ResetMoveTriggers();
    float SqrDistanceToNextMovePos() const;
    // The speed of a thrown character's flight, the fastest move the character makes.
    static constexpr float kFlightSpeed = 15.0f;
    // The fastest a move may set the character going: its flight, or its own walk if faster.
    float MaxMoveSpeed() const;
    // The nearest walkable point within `throwForce`; none when there is no such point.
    std::optional<glm::vec3> SnapToMesh(const glm::vec3& point) const;

    // The behaviour tree's hooks: reading gives the empty string; writing runs the named
    // action, and names it does not know do nothing.
    std::string InvokeMethodName() const { return {}; }
    void SetInvokeMethodName(const std::string& name);
    void SearchTargetPoint();
    // Throws what the character holds, or pushes its scrum away, as the tree's hook decides.
    void ThrowOrThrown();

    // Throwing and being thrown (Character2Throw.cpp). A zero direction throws forward.
    void ThrowHoldingObject(glm::vec3 direction, bool fromRpc);
    // The remote-call form: the thrower named by its owner; an unknown owner throws nobody's.
    void ThrownStart(std::int32_t throwerOwnerId);
    // The throw's velocity for this character's stamina and rank, before any bound.
    glm::vec3 ThrowVelocity(const glm::vec3& dir) const;
    // The fastest throw a character of `force` can make: (unit + (0, 1, 0)) x force x 1.5.
    static float MaxThrowSpeed(float force) { return 2.0f * force * 1.5f; }
    static constexpr float kThrowStaminaCost = 0.3f;

    // Pushing, kicking, knock-back and damage (Character2Push.cpp). The remote-call forms
    // name the scrum by the owners of its first two members; no such scrum, no effect.
    void PushScrumAway(Scrum& scrum, float power, bool fromRpc);
    void PushScrum(std::int32_t ownerId1, std::int32_t ownerId2, float power);
    void PushAndRepelled(bool fromRpc);
    void KickScrum(Scrum& scrum, bool fromRpc);
    void PushDirectAndRepelled(std::int32_t ownerId1, std::int32_t ownerId2);
    void Repelled(float power, bool fromRpc);
    void Damaged(bool fromRpc);
    // The first scrum of the registry whose first two members belong to the two owners.
    Scrum* FindScrumOfOwners(std::int32_t ownerId1, std::int32_t ownerId2) const;

    // Ring-out and pickups (Character2RingOut.cpp).
    void Lose(bool fromRpc);
    Character2* GetDefeater() const;
    void GetKibidango(std::int32_t itemId, bool fromRpc);
    // A sparkle trail from `item` toward the stamina gauge.
    void ShowGaugeTrailFx(const Kibidango& item);
    static constexpr float kKibidangoStamina = 0.1f;
    static constexpr float kDokudangoStamina = -0.06f;

    // The character's action sequences: throwing, flying, the knock-back, the kick's pending
    // push, the return from damage and a pickup's pending stamina change. A knock-back stops
    // them all at once. Not among them, so a knock-back leaves them running: the contact
    // trigger's restore after a scrum, the position marker's blink, the flick guide and the
    // sweat drops' clearing, which keep their own timers. Disabling or destroying the
    // character ends the actions too.
    engine::CancellationToken ActionToken();
    void StopActionSequences();

    // The owner id of this character's networked object; 0 without one.
    std::int32_t OwnerId() const;
    // Installs the receiver of every character call on this copy, taking calls only from the
    // character's owner. Run when the networked object is attached (saved calls follow its
    // creation at once) and again at network start; a second run replaces the first.
    void RegisterRemoteCalls();

    // The scene's unit registry taken at creation, while it still exists.
    IUnitRegistry* UnitManager() const { return unitManagerHandle_ ? unitManager_ : nullptr; }
    // Whether this client decides for the character (always, offline).
    bool IsMine() const;
    // The emote bubble made from the `emotion` template at creation; none without a template.
    Emotion* EmotionInstance() const { return emotionInstance_.Get(); }

private:
    static bool IsOnline();
    engine::NetworkView* View() const;
    bool Send(CharaRpc id, engine::RpcTarget target, engine::RealtimeValues args) const;

    void OnNetworkStart();
    bool AcceptsCallFrom(CharaRpc id, const engine::RpcInfo& info) const;
    void Receive(CharaRpc id, const engine::RealtimeValues& args);

    void OnRankChanged(int rank);
    void OnTiredChanged(bool tired);
    void RegenerateStamina();
    void ApplySpeedFactors();
    void BindLocomotion();
    void SetWalkOrRun();
    void SetTrigger(const char* name);
    void ResetTrigger(const char* name);
    void PunchScale(float strength, float duration, int vibrato);
    void FaceTowards(const glm::vec3& point);
    engine::NavMeshAgent* MovingAgent() const;
    void KnockFlying(Character2& other);
    void ScatterScrum(Scrum& scrum);
    void LeaveScrum();
    void RestoreColliderLater();
    engine::Task<> WaitAndActivate(engine::CancellationToken token, std::string nicknameArg,
                                   int flagId);

    // Presentation that arrives with the character's look: nameplate, score pop-ups, running
    // smoke, position marker, perspective scaling, sweat drops.
    void RegisterNameplate();
    void RegisterScorePopups();
    void PrepareRunningSmoke();
    void CreatePositionMarker();
    void BindPerspectiveScaling();
    void ShowSweatFx();

    engine::Task<> ThrowSequence(engine::CancellationToken token, glm::vec3 dir);
    engine::Task<> FlightSequence(engine::CancellationToken token, glm::vec3 velocity);
    engine::Task<> KnockBackSequence(engine::CancellationToken token, float power);
    // Ends a slide of the own agent at `target` instead of letting it coast on past.
    engine::Task<> EndSlideAt(engine::CancellationToken token, glm::vec3 target);
    engine::Task<> LoseSequence(engine::CancellationToken token);
    // Runs `action` after `seconds` as one of the action sequences.
    void DelayAction(float seconds, std::function<void()> action);
    void PlaySE(const char* name, bool onCharacter);
    void ApplyPickupStamina(bool poison);
    void ShowMunchFx();

    float mass_ = 1.0f;
    float gravity_ = 60.0f;
    glm::vec3 nextMovePos_{0.0f};
    // Weak: the held partner may be destroyed (its player left) before the throw releases it.
    ThrowableRef holdingObject_;
    // Weak: the thrower may leave the match while its throw is still in the air.
    engine::Ref<Character2> thrower_;
    std::string nickname_;
    int winCount_ = 0;
    IUnitRegistry* unitManager_ = nullptr;  // read through UnitManager(), which checks it is alive
    float defaultAcceleration_ = 0.0f;
    int defaultAvoidancePriority_ = 0;
    glm::vec3 defaultScale_{1.0f};
    LookState look_;
    engine::Ref<Emotion> emotionInstance_;
    std::optional<engine::CancellationTokenSource> actions_;
    engine::Disposable actionsLink_;
    engine::SerialDisposable colliderRestore_;
    engine::Ref<engine::Component> unitManagerHandle_;
    bool inBattle_ = false;
    bool wasTired_ = false;
    // Counts the moves given to the own agent, so a slide sees when a later move takes over.
    std::uint32_t moveCount_ = 0;
};

}  // namespace game

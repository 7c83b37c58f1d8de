#pragma once

#include "battle/CharaRpc.h"
#include "battle/CharaState.h"
#include "battle/Scrum.h"
#include "battle/Throwable.h"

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

#include <optional>
#include <string>

namespace engine {
class NetworkView;
}

namespace game {

class CharaBehaviourTree;
class Emotion;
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

    // Runtime state, in declaration order.
    engine::ReactiveProperty<engine::Ref<Scrum>> currentScrum;
    float mass = 1.0f;
    float gravity = 60.0f;
    glm::vec3 nextMovePos{0.0f};
    IThrowable* holdingObject = nullptr;
    IThrower* thrower = nullptr;
    std::string nickname;
    engine::ReactiveProperty<int> banzuke{0};
    engine::ReactiveProperty<int> playerRank{0};
    int winCount = 0;
    engine::ReactiveProperty<float> movePointValue{1.0f};
    engine::ReactiveProperty<CharaState> stateProperty{CharaState::Init};
    CharaState _state = CharaState::Init;
    IUnitRegistry* unitManager = nullptr;  // read through UnitManager(), which checks it is alive
    float defaultAcceleration = 0.0f;
    engine::ReactiveDictionary<SpeedFactor, float> speedFactors;
    int defaultAvoidancePriority = 0;
    glm::vec3 defaultScale{1.0f};
    engine::Ref<engine::GameObject> nameLabel;
    engine::Ref<engine::GameObject> positionMarker;
    engine::Ref<engine::GameObject> carriedFlag;
    engine::Subject<Character2*> onOutStageArea;
    engine::Subject<bool> onScrum;
    engine::Subject<engine::Unit> onDowned;
    engine::Subject<float> onUseKibidango;
    glm::vec3 markerDefaultScale{0.0f};
    engine::Ref<engine::GameObject> aseFx;
    bool isMunchFxShown = false;
    int bestScreenshotScore = 0;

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
    bool IsHolding() const { return holdingObject != nullptr; }
    bool IsScrumming() const { return currentScrum.Value().Get() != nullptr; }
    bool IsTired() const { return movePointValue.Value() < tiredMovePointValue; }
    bool IsGrounded() const;
    bool HasMovingVelocity() const;
    bool IsOwnCharacter() const;
    bool IsAutoPlay() const;
    bool IsNoNextMovePosition() const { return nextMovePos == glm::vec3(0.0f); }
    engine::NavMeshAgent* ScrumAgent() const;
    Character2* GetThrowerChara() const { return dynamic_cast<Character2*>(thrower); }

    // Activation moves the character from Init to Idle.
    void Activate(const std::string& nicknameArg, int flagId, bool fromRpc);
    void ActivateInternal(const std::string& nicknameArg, int flagId);
    void SetIdleState() { stateProperty.SetValue(CharaState::Idle); }

    // Throwable operations. A character does nothing when it is grabbed; being thrown comes
    // with the throws.
    void Grabbed(engine::Transform&) override {}
    void ThrownStart(IThrower* throwerArg, bool fromRpc) override;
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
    // The angle in degrees between `forward` and the way from `from` to `to`; 0 when the
    // two points coincide.
    static float DirAngle(const glm::vec3& forward, const glm::vec3& from, const glm::vec3& to);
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
    // The nearest walkable point within `throwForce`; none when there is no such point.
    std::optional<glm::vec3> SnapToMesh(const glm::vec3& point) const;

    // The behaviour tree's hooks: reading gives the empty string; writing runs the named
    // action, and names it does not know do nothing.
    std::string InvokeMethodName() const { return {}; }
    void SetInvokeMethodName(const std::string& name);
    void SearchTargetPoint();
    // Throws what is held, or breaks free of a scrum by pushing it away.
    void ThrowOrThrown();
    void Repelled(float power, bool fromRpc);
    void KickScrum(Scrum& scrum, bool fromRpc);

    // Sending forms of the throws, pushes, ring-out and pickups: online without `fromRpc` the
    // owner sends the operation's remote call, and every form ends in the local one below.
    void ThrowHoldingObject(glm::vec3 direction, bool fromRpc);
    void Lose(bool fromRpc);
    void PushScrumAway(Scrum& scrum, float power, bool fromRpc);
    void PushAndRepelled(bool fromRpc);
    void Damaged(bool fromRpc);
    void GetKibidango(std::int32_t itemId, bool fromRpc);
    // Remote-call forms that name a thrower or a scrum by owner ids. A lookup that finds
    // nothing ends the call, except the thrown start, which then runs without a thrower.
    void ThrownStart(std::int32_t throwerOwnerId);
    void PushScrum(std::int32_t ownerId1, std::int32_t ownerId2, float power);
    void PushDirectAndRepelled(std::int32_t ownerId1, std::int32_t ownerId2);
    // The registry's first scrum whose first two members belong to the two owners.
    Scrum* FindScrumOfOwners(std::int32_t ownerId1, std::int32_t ownerId2) const;
    // The owner id of this character's networked object; 0 without one.
    std::int32_t OwnerId() const;

    // The scene's unit registry taken at creation, while it still exists.
    IUnitRegistry* UnitManager() const { return unitManagerHandle_ ? unitManager : nullptr; }
    // Whether this client decides for the character (always, offline).
    bool IsMine() const;
    // The emote bubble made from the `emotion` template at creation; none without a template.
    Emotion* EmotionInstance() const { return emotionInstance_.Get(); }

private:
    static bool IsOnline();
    engine::NetworkView* View() const;
    bool Send(CharaRpc id, engine::RpcTarget target, engine::RealtimeValues args) const;

    void OnNetworkStart();
    // Installs the receiver of every character call on this copy; calls are taken only from
    // the character's owner.
    void RegisterRemoteCalls();
    bool AcceptsCallFrom(CharaRpc id, const engine::RpcInfo& info) const;
    void Receive(CharaRpc id, const engine::RealtimeValues& args);

    // Local forms of the operations above, run offline or when a call arrives.
    void RepelledLocal(float power);
    void ThrownStartLocal(IThrower* throwerArg);
    void ThrownLocal(const glm::vec3& velocity);
    void ThrowHoldingObjectLocal(const glm::vec3& direction);
    void LoseLocal();
    void PushScrumAwayLocal(Scrum& scrum, float power);
    void PushAndRepelledLocal();
    void KickScrumLocal(Scrum& scrum);
    void DamagedLocal();
    void GetKibidangoLocal(std::int32_t itemId);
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
    // smoke and flag, position marker, perspective scaling, sweat drops.
    void RegisterNameplate();
    void RegisterScorePopups();
    void PrepareRunningSmokeAndFlag();
    void CreatePositionMarker();
    void BindPerspectiveScaling();
    void ShowSweatFx();

    engine::Ref<Emotion> emotionInstance_;
    engine::SerialDisposable colliderRestore_;
    engine::Ref<engine::Component> unitManagerHandle_;
    bool inBattle_ = false;
    bool wasTired_ = false;
};

}  // namespace game

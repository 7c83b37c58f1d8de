#pragma once

#include "game/legacy/character/CharacterStateOld.h"

#include "engine/anim/AnimComponents.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/realtime/NetworkObject.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class NetworkView;
}

namespace game {

class BomFx;
class Juusya;

// The networked character of the capture mode: one per player of the channel, steered by its
// owner's client and mirrored everywhere else. It grows a level (and a follower) with each ring
// it picks up and each character it captures, and loses levels, rings and followers when a bomb
// hits it. Operations named Send... act only on the owner's copy and send a remote call to every
// copy, the sender's included; the handler of the same name without Send applies the change.
// Without a networked object (a scene started by hand, tests) a call is applied at once on the
// one copy, as the server would hand it back to its sender.
class CharacterOld : public engine::Component {
public:
    // One ring: its id (the same on every client) and the points it flies between.
    struct LvupItemInfo {
        std::int32_t serialId = 0;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        bool operator==(const LvupItemInfo&) const = default;
    };

    // The remote calls, every one sent to all players and saved for nobody.
    static constexpr std::uint8_t kSetDestinationCall = 1;
    static constexpr std::uint8_t kStopMovingCall = 2;
    static constexpr std::uint8_t kThrowBomCall = 3;
    static constexpr std::uint8_t kAttackedCall = 4;
    static constexpr std::uint8_t kReviveCall = 5;
    static constexpr std::uint8_t kWarpCall = 6;
    static constexpr std::uint8_t kReadyBomCall = 7;
    static constexpr std::uint8_t kLevelUpCall = 8;
    static constexpr std::uint8_t kRollCall = 9;
    static constexpr std::uint8_t kCapturedCall = 10;
    static constexpr std::uint8_t kReleasedFromCaptureCall = 11;
    static constexpr std::uint8_t kScatterRingsCall = 12;

    static constexpr const char* kLevelDataKey = "level";
    static constexpr const char* kOpponentOwnerIdDataKey = "opponentOwnerId";

    // What a peer's call or data may carry before this copy uses it.
    static constexpr int kMaxLevel = 1000000;
    static constexpr float kWorldLimit = 10000.0f;
    static constexpr std::size_t kMaxRingsPerCall = 16;
    static constexpr std::int32_t kRingIdMin = -99999;  // ring ids are drawn from [min, end)
    static constexpr std::int32_t kRingIdEnd = 99999;

    static constexpr float kSampleDistance = 10.0f;
    static constexpr double kRingScatterSeconds = 16.0;

    // The local player's own character; empty when there is none.
    static inline engine::Ref<CharacterOld> owner;

    // Serialized fields (the character template sets them).
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::AnimatorComponent> animator;  // its object is flipped, shown and hidden
    engine::Ref<engine::GameObject> container;
    int bomMaxCount = 2;
    int bomCoolTime = 3;

    engine::ReactiveProperty<int> currentBomCoolTime{0};
    int bomSetCount = 0;
    float invincibleTime = 3.0f;
    CharacterStateOld state;
    ActionStateOld _actionState = ActionStateOld::None;
    MoveStateOld _moveState = MoveStateOld::Free;
    engine::ReactiveProperty<engine::Ref<CharacterOld>> target;
    engine::ReactiveProperty<int> level{0};
    engine::ReactiveProperty<int> capturedNum{0};
    engine::Ref<BomFx> holdingBom;
    engine::ReactiveProperty<int> bomLevel{0};
    int maxBomLevel = 3;
    engine::SerialDisposable holdBomStream;
    float baseSpeed = 0.0f;
    float levelSpeedRate = 1.0f;
    glm::vec3 prevDirection{0.0f, 0.0f, -1.0f};
    std::vector<std::int32_t> requestedRingIds;
    engine::Ref<engine::GameObject> juusyaGroup;
    float juusyaGroupRadius = 0.0f;
    std::vector<engine::Ref<Juusya>> juusyaList;
    int maxJuusyaCount = 10;
    engine::Ref<CharacterOld> capturedOpponent;
    engine::SerialDisposable stickStream;
    engine::SerialDisposable moveWatchStream;
    std::optional<engine::CancellationTokenSource> conflictRoutine;
    engine::SerialDisposable stateEnterStream;
    engine::Ref<engine::GameObject> dizzyStars;

    // Creation (registration, owner, the "level" data handler), network start, destruction.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsMine() const;
    // The owner id of the networked object; 0 without one.
    std::int32_t OwnerId() const;
    bool facingRight() const;
    bool facingLeft() const;
    // The speed rate of a level: 1 at level 1, 0.01 less per level, never below 0.3.
    static float LevelSpeedRate(int level);

    // Movement.
    void SendDirection(glm::vec3 direction);
    void SendDestinationPosition(glm::vec3 position);
    void SendStopMoving();
    void SendWarp(glm::vec3 position);
    void SetDestination(glm::vec3 destination);
    void StopMoving();
    void Warp(glm::vec3 position);
    // The nearest point of the "Walkable" area within `maxDistance`; the zero vector (logged)
    // when there is none.
    static glm::vec3 SampleWalkablePosition(glm::vec3 position, float maxDistance);

    // Bombs, hits and rings.
    bool coolTimeOk() const { return currentBomCoolTime.Value() == 0; }
    void SendReadyBom();
    void SendThrowBom(glm::vec3 target);
    void SendAttacked(std::int32_t attackerOwnerId, glm::vec3 direction);
    void SendRoll(glm::vec3 direction);
    void SendRevive();
    void SendScatterRings(int count, bool fromCharacter);
    void SendLevelUp(std::int32_t serialId);
    engine::Observable<MoveStateOld> OnDownedAsObservable() const;
    void ReadyBom();
    void ThrowBom(glm::vec3 target);
    void Attacked(std::int32_t attackerOwnerId, glm::vec3 direction,
                  const std::vector<LvupItemInfo>& rings);
    void Revive();
    void LevelUp(std::int32_t serialId);
    void Roll(glm::vec3 direction);
    void ScatterRings(const std::vector<LvupItemInfo>& rings);
    void ShowDizzyStars();
    void HideDizzyStars();
    // Levels a hit takes: all but the first, at most 5.
    static int LevelsLostOnHit(int level);

    // Capture.
    void SendCaptured(std::int32_t captorOwnerId);
    void Captured(std::int32_t captorOwnerId);
    void SendReleasedFromCapture(glm::vec3 position);
    void ReleasedFromCapture(glm::vec3 warpPosition, glm::vec3 rollTarget);
    void Conflict(glm::vec3 meetingPoint, glm::vec3 rollTarget, float seconds);
    // What a captor gains from a captive of `captiveLevel`: half of it, rounded up.
    static int CaptureGain(int captiveLevel);

    // Followers.
    void AddFollower();
    void RemoveJuusya(int n);
    void ResetFollowers(int n);
    void AddFollowersRoutine(int n);

    // The ring records as they travel: an array of [int serialId, vector3 from, vector3 to].
    static engine::RealtimeValue RingsToValue(const std::vector<LvupItemInfo>& rings);
    // None unless every record is well formed: at most kMaxRingsPerCall of them, ids in range,
    // finite points within kWorldLimit.
    static std::optional<std::vector<LvupItemInfo>> RingsFromValue(
        const engine::RealtimeValue& value);

private:
    engine::NetworkView* View() const;
    bool IsOnline() const;
    // Sends call `id` to every copy; applies it here at once without a networked object.
    void Send(std::uint8_t id, engine::RealtimeValues args);
    void RegisterRemoteCalls();
    bool AcceptsCallFrom(std::uint8_t id, std::int32_t sender) const;
    void Receive(std::uint8_t id, const engine::RealtimeValues& args);
    void OnLevelData(const engine::RealtimeValue& value);

    void BindLevelAndSpeed();
    void BindAnimations();
    void StartRingChecks();
    void CheckRingPickups();
    void SetTrigger(const char* name);
    bool AnimatorShown() const;
    void SetAnimatorShown(bool shown);
    // Moves the character over `seconds`; a point that was not found (the zero vector) moves
    // nothing.
    void MoveTo(glm::vec3 point, float seconds, engine::Ease ease);
    void StopAgentForRoll();

    void KeepBombAtHand();
    void LetGoOfBomb();
    void StartCoolTimeTicker();

    void WatchRollStates();
    void StickToCaptor(CharacterOld& captor);
    void StopSticking();
    void ReleaseAtStartPosition();
    void ReleaseRollRoutine(glm::vec3 rollTarget);
    engine::Task<> ReleaseRoll(engine::CancellationToken token, glm::vec3 rollTarget);
    engine::Task<> ConflictSequence(engine::CancellationToken token, glm::vec3 meetingPoint,
                                    glm::vec3 rollTarget, float seconds);
    std::vector<LvupItemInfo> MakeRings(int count, bool fromCharacter) const;

    void SetUpFollowerGroup();
    engine::Task<> AddFollowers(engine::CancellationToken token, int n);

    engine::TweenPtr moveTween_;
    engine::CompositeDisposable coolTimeTickers_;
    engine::SerialDisposable captorWatch_;
    std::optional<engine::CancellationTokenSource> releaseRoll_;
    bool started_ = false;
};

}  // namespace game

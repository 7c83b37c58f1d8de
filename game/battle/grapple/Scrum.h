#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Rx.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class Character2;
class IEffectPools;
class ISoundEffects;

enum class ScrumState : int {
    Ready = 0,       // free and inactive, in its pool
    Requesting = 1,  // free; nothing sets it
    Scrumming = 2,   // in use
};

// The grapple two characters share. It stands at their midpoint and both become its children,
// so turning it swings the pair around that point; its own agent moves the pair. Scrums are
// pooled by the unit registry and go back by being deactivated once no living member is left.
class Scrum : public engine::Component {
public:
    static constexpr const char* kSmokePool = "Smoke Scrumming CFXM4 SmokePuff Ground B";
    static constexpr const char* kFocusPool = "FocusFx";
    static constexpr const char* kStartSplashPool = "Scrum Start CFXM4 Splash Big";
    static constexpr const char* kGiongoPool = "Giongo_bashi";
    static constexpr const char* kGrabSound = "sfx_grab";
    static constexpr float kSmokeReturnDelay = 0.6f;

    // Serialized fields (the scrum template sets them).
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    double rotateTime = 0.5;       // how long one turn may run, seconds
    float rotationSpeed = 180.0f;  // base turning speed, degrees per second

    // Runtime state, in declaration order. Members are weak: one that is destroyed reads as
    // empty and counts as gone.
    std::vector<engine::Ref<Character2>> members;
    float releaseTime = 3.0f;
    ScrumState state = ScrumState::Ready;
    engine::SerialDisposable rotateSubscription;

    void Awake() override;

    engine::NavMeshAgent* Agent() const { return navMeshAgent.Get(); }
    bool IsReady() const { return state == ScrumState::Ready; }
    bool IsRequesting() const { return state == ScrumState::Requesting; }
    bool IsScrumming() const { return state == ScrumState::Scrumming; }

    // Places the scrum at `position` with no rotation, activates it, starts its smoke and plays
    // the grab sound.
    void StartScrum(const glm::vec3& position);
    // The start effects, shown when this client's own character is in the pair.
    void ShowStartFx();
    // Called by a character at the end of its scrum entry. The first two members are watched:
    // one destroyed releases the others, one whose scrum changes leaves.
    void AddMember(Character2& chara);
    bool ContainsMember(const Character2& chara) const;
    // The living members, in joining order.
    std::vector<Character2*> Members() const;
    // At least two members, and the owners of the first two are `a` and `b` in either order.
    bool MatchWithOwnerId(std::uint32_t a, std::uint32_t b) const;
    // Starts a turn of the scrum toward `target`, as seen by `reference` (the steering
    // character); `speedFactor` scales the turning speed. A new call replaces the running turn.
    void RotateALittle(const glm::vec3& target, const engine::Transform& reference,
                       float speedFactor);
    // Ends the scrum for every living member but `except`, leaving those being thrown or
    // collapsing to their throw.
    void ReleaseAll(Character2* except, bool repel);
    // Squared distance of the first two members; 0 with fewer than two living ones.
    float GetSqrMagBetween2Chara() const;

    // Reads as empty; writing "ReleaseAll" releases every member with a knock-back.
    std::string InvokeMethodName() const { return {}; }
    void SetInvokeMethodName(const std::string& name);

    // The shortest signed turn from yaw `from` to yaw `to`, in (-180, 180] degrees.
    static float DeltaYaw(float from, float to);
    // The yaw (0 to 360 degrees) of a direction; none for a direction without a flat part.
    static bool YawOf(const glm::vec3& direction, float& yaw);

private:
    struct MemberWatch {
        engine::Ref<Character2> chara;
        engine::Disposable destroyWatch;
        engine::Disposable scrumWatch;
    };

    void PlayScrumSmoke();
    void RemoveMember(Character2* chara);
    void OnMemberDestroyed(Character2* chara);
    void FreeWhenNobodyIsLeft();
    void RotateStep(float targetYaw, float speedFactor);
    void DropWatch(Character2* chara);
    IEffectPools* Pools();
    ISoundEffects* Sounds();

    IEffectPools* pools_ = nullptr;
    engine::Ref<engine::Component> poolsHandle_;
    ISoundEffects* sounds_ = nullptr;
    engine::Ref<engine::Component> soundsHandle_;
    std::vector<MemberWatch> watches_;
    float currentYaw_ = 0.0f;
};

}  // namespace game

/*
 * Keeps a follower walking after its character's group point and animates its avatar from the
 * follower's own speed. Start watches the agent's velocity to begin or end the hop and to mirror
 * the avatar. SetFollower installs a frame watch that, while the character moves, runs FollowStep
 * on one frame in six; that step computes a destination, looks for a walkable point near it and
 * hands it to the agent. FollowStep, Warp and PathInvalid share askedForPath_, which tells a
 * failed path from one not yet requested.
 */
#include "game/legacy/field/Juusya.h"

#include "game/legacy/character/CharacterOld.h"

#include "game/core/CommonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Lifetime.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <random>

namespace game {

using engine::Debug;
using engine::Rx;

void Juusya::Start() {
    engine::Ref<engine::NavMeshAgent> agent = navMeshAgent;
    auto velocity = [agent] { return agent ? agent->Velocity() : glm::vec3(0.0f); };
    Rx::ObserveEveryValueChanged([velocity] {
        const glm::vec3 v = velocity();
        return glm::dot(v, v) > 0.0f;
    })
        .Subscribe([this](const bool& moving) {
            if (hop_) {
                hop_->Kill();
                hop_ = nullptr;
            }
            if (moving) {
                StartHop();
            }
        })
        .AddTo(*this);
    if (avatarTransform) {
        engine::Ref<engine::GameObject> avatar = avatarTransform;
        // The scale is read once, before the first flip, so both directions derive from the same
        // value: with scale.x 2, right gives 2 and left gives -2, however often it turns. A zero x
        // velocity is filtered out, so a follower that stops keeps its last facing.
        const glm::vec3 scale = avatar->GetTransform().LocalScale();
        Rx::EveryUpdate()
            .Select([velocity](const std::int64_t&) { return velocity().x; })
            .Where([](const float& x) { return x != 0.0f; })
            .Select([](const float& x) { return x > 0.0f; })
            .DistinctUntilChanged()
            .Subscribe([avatar, scale](const bool& right) {
                if (avatar) {
                    avatar->GetTransform().SetLocalScale(
                        {right ? scale.x : -scale.x, scale.y, scale.z});
                }
            })
            .AddTo(*this);
    }
}

void Juusya::StartHop() {
    if (!avatarImage) {
        return;
    }
    engine::Ref<engine::Renderer> image = avatarImage;
    auto jump = engine::Tweens::Jump(
        [image] { return image ? image->GetTransform().LocalPosition() : glm::vec3(0.0f); },
        [image](const glm::vec3& p) {
            if (image) {
                image->GetTransform().SetLocalPosition(p);
            }
        },
        glm::vec3(0.0f), 0.4f, 1, 0.24f);
    // The hop loops without end, so it stops when Start kills it on standstill or when the image
    // is gone.
    jump->SetLoops(-1).SetLink([image] { return static_cast<bool>(image); });
    hop_ = jump;
}

void Juusya::Warp(glm::vec3 position) {
    const glm::vec3 point =
        CharacterOld::SampleWalkablePosition(position, CharacterOld::kSampleDistance);
    // A zero vector means no walkable point was found, and the follower stays put. Clearing the
    // flag keeps the path state from before the jump from blocking the next step.
    if (point != glm::vec3(0.0f) && navMeshAgent) {
        navMeshAgent->Warp(point);
        askedForPath_ = false;
    }
}

void Juusya::SetFollower(engine::Transform& group, CharacterOld& character) {
    if (follower) {
        Debug::LogError("following already.");
        return;
    }
    follower = engine::Ref<engine::GameObject>(&group.GetGameObject());
    // Spreads the path requests of a crowd over several frames: phase 3 re-targets on frames 3, 9,
    // 15 and so on.
    phase_ = std::uniform_int_distribution<int>(0, 4)(CommonExtensions::Random());
    if (navMeshAgent) {
        navMeshAgent->SetAvoidancePriority(99);
    }
    engine::Ref<Juusya> self(this);
    engine::Ref<CharacterOld> chara(&character);
    engine::Ref<engine::GameObject> point = follower;
    follow_.Set(engine::TakeUntilDestroy(Rx::EveryUpdate(), GetLifetime())
                    .Subscribe([self, chara, point](const std::int64_t& frame) {
                        Juusya* j = self.Get();
                        if (!j) {
                            return;
                        }
                        if (!point) {
                            // Replacing the subscription with an empty one ends this watch from
                            // inside its own callback.
                            j->follow_.Set(engine::Disposable{});
                            return;
                        }
                        if (frame % kStepPeriod != j->phase_ || !chara) {
                            return;
                        }
                        const engine::NavMeshAgent* leader = chara->navMeshAgent.Get();
                        const glm::vec3 v = leader ? leader->Velocity() : glm::vec3(0.0f);
                        // The agent test must come before PathInvalid, which uses the agent
                        // unchecked. While the character stands still, the follower keeps its last
                        // destination.
                        if (glm::dot(v, v) <= 0.0f || !j->navMeshAgent || j->PathInvalid()) {
                            return;
                        }
                        try {
                            j->FollowStep(*chara);
                        } catch (const std::exception& e) {
                            Debug::LogException(e.what());
                            j->follow_.Set(engine::Disposable{});
                        }
                    }));
}

bool Juusya::PathInvalid() const {
    // An agent that has not asked for a path yet reads "invalid" too; only a path it asked
    // for and could not get holds it back.
    return askedForPath_ && navMeshAgent->PathStatus() == engine::NavPathStatus::Invalid;
}

// The stretch follows the turn, so it acts on the world axes: x by 1.2 and z by 0.8. Offset (1, 0,
// 0) lands 1.2 ahead when walking toward +x and 0.8 ahead when walking toward +z. The offset's y
// is dropped.
glm::vec3 Juusya::StepDestination(const glm::vec3& group, const glm::vec3& offset,
                                  const glm::vec3& v) {
    const float angle = glm::degrees(std::atan2(v.z, v.x));
    const glm::vec3 turned = engine::QuaternionFromEuler({0.0f, -angle, 0.0f}) * offset;
    return group + glm::vec3(1.2f * turned.x, 0.0f, 0.8f * turned.z);
}

// Uses the character's agent, the group point and the own agent unchecked; the watch in
// SetFollower tests them just before the call.
void Juusya::FollowStep(const CharacterOld& character) {
    const glm::vec3 v = character.navMeshAgent->Velocity();
    const glm::vec3 destination =
        StepDestination(follower->GetTransform().Position(), positionOffset, v);
    const glm::vec3 p =
        CharacterOld::SampleWalkablePosition(destination, CharacterOld::kSampleDistance);
    if (p != glm::vec3(0.0f)) {
        navMeshAgent->SetDestination(p);
        askedForPath_ = true;
    }
}

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace game {

class CharacterOld;

// A follower: a small avatar that trails its character's group point in a loose crowd, hops
// while it walks and faces the way it goes. Each client keeps its own followers.
class Juusya : public engine::Component {
public:
    static constexpr int kStepPeriod = 6;

    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::GameObject> avatarTransform;  // flipped by the walking direction
    engine::Ref<engine::Renderer> avatarImage;        // hops while walking
    engine::Ref<engine::GameObject> container;
    engine::Ref<CharacterOld> followCharacter;
    engine::Ref<engine::GameObject> follower;  // the group point it follows
    glm::vec3 positionOffset{0.0f};

    void Start() override;

    void Warp(glm::vec3 position);
    void SetFollower(engine::Transform& group, CharacterOld& character);
    // The frame of its watch on which this follower re-targets, from 0 to 4.
    int Phase() const { return phase_; }
    // The destination of one step toward the group point while the character moves with
    // velocity `v`: the offset turned to the walking direction, stretched 1.2 across and 0.8
    // along.
    static glm::vec3 StepDestination(const glm::vec3& group, const glm::vec3& offset,
                                     const glm::vec3& v);

private:
    void StartHop();
    void FollowStep(const CharacterOld& character);
    bool PathInvalid() const;

    engine::TweenPtr hop_;
    engine::SerialDisposable follow_;
    int phase_ = 0;
    bool askedForPath_ = false;
};

}  // namespace game

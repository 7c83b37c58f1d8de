#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

// The grapple two characters share: its own agent moves the pair. Only what the character's
// steering needs lives here so far; the pairing, members and release come with the scrum
// itself.
class Scrum : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> navMeshAgent;

    engine::NavMeshAgent* Agent() const { return navMeshAgent.Get(); }
    // Turns the scrum a little toward `point`, steered by `steerer` with strength `d`.
    void RotationStep(const glm::vec3& point, const engine::Transform& steerer, float d);
};

}  // namespace game

// Movement by direction: the owner turns a direction into a destination a few units ahead and
// keeps pushing it on until it is told to stop; every copy walks to the destinations it hears.
#include "game/legacy/character/CharacterOld.h"

#include "game/core/CommonExtensions.h"
#include "game/online/RealtimeArgs.h"

#include "engine/data/Log.h"
#include "engine/nav/NavScene.h"

#include <memory>

namespace game {

using engine::Debug;
using engine::Rx;

// A zero vector stands for "nothing walkable within reach". SetDestination and Warp test for it
// and leave the agent alone, so a new caller has to make the same test.
glm::vec3 CharacterOld::SampleWalkablePosition(glm::vec3 position, float maxDistance) {
    const engine::NavScene& nav = engine::NavScene::Current();
    const std::uint32_t walkable = nav.Areas().MaskOf("Walkable");
    if (const auto hit = nav.SamplePosition(position, maxDistance, walkable)) {
        return hit->position;
    }
    Debug::LogError("NavMesh.SamplePosition returned False. pos : {0}",
                    fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", position.x, position.y, position.z));
    return glm::vec3(0.0f);
}

void CharacterOld::SendDirection(glm::vec3 direction) {
    if (!IsMine()) {
        return;
    }
    // The squared length is compared, so a direction shorter than about 0.71 means stop: (0.5, 0,
    // 0.4) gives 0.41 and stops. A character that is not free sends a stop as well.
    if (glm::dot(direction, direction) < 0.5f || !state.IsFree()) {
        SendStopMoving();
        return;
    }
    const glm::vec3 heading = glm::normalize(direction);
    // Held through a shared pointer because the watch below both reads the destination and moves
    // it on between calls.
    auto destination = std::make_shared<glm::vec3>(GetTransform().Position() + heading * 3.0f);
    Send(kSetDestinationCall, {RealtimeArgs::ToValue(*destination)});
    prevDirection = direction;

    engine::Ref<CharacterOld> self(this);
    moveWatchStream.Set(Rx::ObserveEveryValueChanged([self] {
                            return self ? self->GetTransform().Position() : glm::vec3(0.0f);
                        }).Subscribe([self, destination, heading](const glm::vec3& position) {
        // A new destination goes out once the squared distance left drops below 2, about 1.41
        // units. On a straight walk from 0 towards 3, position 1.6 leaves 1.4 (squared 1.96), so
        // the next destination is 6.6.
        const glm::vec3 toGo = *destination - position;
        if (!self || glm::dot(toGo, toGo) >= 2.0f) {
            return;
        }
        *destination = position + heading * 5.0f;
        self->Send(kSetDestinationCall, {RealtimeArgs::ToValue(*destination)});
    }));
}

void CharacterOld::SendDestinationPosition(glm::vec3 position) {
    // The offset's length matters only for the stop test in SendDirection; after that just its
    // heading counts.
    SendDirection(position - GetTransform().Position());
}

void CharacterOld::SendStopMoving() {
    if (IsMine()) {
        Send(kStopMovingCall, {});
    }
}

void CharacterOld::SendWarp(glm::vec3 position) {
    if (IsMine()) {
        Send(kWarpCall, {RealtimeArgs::ToValue(position)});
    }
}

void CharacterOld::SetDestination(glm::vec3 destination) {
    engine::NavMeshAgent* agent = navMeshAgent.Get();
    // The state is tested again on arrival, since a copy may have begun to roll or been captured
    // by the time the order is heard.
    if (!state.IsFree() || !agent || !agent->IsActiveAndEnabled()) {
        return;
    }
    const glm::vec3 point = SampleWalkablePosition(destination, kSampleDistance);
    if (point == glm::vec3(0.0f)) {
        return;
    }
    agent->SetStopped(false);
    agent->SetAvoidancePriority(99);
    agent->SetDestination(point);
}

void CharacterOld::StopMoving() {
    // The watch is dropped before anything else, even when there is no agent, so that it cannot
    // send a fresh destination after the stop.
    moveWatchStream.Set(engine::Disposable{});
    engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent) {
        return;
    }
    agent->SetAvoidancePriority(1);
    engine::Ref<engine::NavMeshAgent> ref(agent);
    // The agent is held by reference and tested in the callback, because it may be gone or
    // disabled by the time the callback is asked.
    CommonExtensions::StopOnPathChange(*agent, [ref] { return ref && ref->IsActiveAndEnabled(); });
}

void CharacterOld::Warp(glm::vec3 position) {
    // The target is moved to a walkable point first; if none is found the character stays where it
    // is.
    const glm::vec3 point = SampleWalkablePosition(position, kSampleDistance);
    if (point != glm::vec3(0.0f) && navMeshAgent) {
        navMeshAgent->Warp(point);
    }
}

}  // namespace game

#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace game {

// The capture mode's stage: where characters start and where a captive whose captor left is
// set free.
class StageManagerOld : public SceneSingleton<StageManagerOld> {
public:
    std::vector<engine::Ref<engine::GameObject>> startPosArr;

    // The position of start entry (a random number from 0 to 99) modulo the entries; none,
    // logged, when the stage has no start positions.
    std::optional<glm::vec3> RandomStartPosition() const;
    std::optional<glm::vec3> StartPosition(int draw) const;
};

}  // namespace game

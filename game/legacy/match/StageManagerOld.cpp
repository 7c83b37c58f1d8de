/*
 * Picks a start position by reducing a random draw to an index into the start list, and reports a
 * missing one as no value.
 */
#include "game/legacy/match/StageManagerOld.h"

#include "game/core/CommonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"

#include <random>

namespace game {

std::optional<glm::vec3> StageManagerOld::RandomStartPosition() const {
    return StartPosition(std::uniform_int_distribution<int>(0, 99)(CommonExtensions::Random()));
}

std::optional<glm::vec3> StageManagerOld::StartPosition(int draw) const {
    // Must come first: the modulo below would divide by zero on an empty list.
    if (startPosArr.empty()) {
        engine::Debug::LogError("!! StageManagerOld: the stage has no start positions");
        return std::nullopt;
    }
    // With 3 entries, draw 7 picks index 1. Draws 0 to 99 then hit index 0 34 times and the others
    // 33 times.
    const engine::GameObject* start =
        startPosArr[static_cast<std::size_t>(draw) % startPosArr.size()].Get();
    if (!start) {
        engine::Debug::LogError("!! StageManagerOld: start position {0} is missing",
                                static_cast<std::size_t>(draw) % startPosArr.size());
        return std::nullopt;
    }
    return start->GetTransform().Position();
}

}  // namespace game

#pragma once

#include "engine/bt/BehaviorNode.h"

#include <glm/glm.hpp>

#include <string>
#include <variant>

namespace game {

// A behaviour-tree condition that compares two vectors axis by axis: it holds when the
// comparison holds for x, y and z alike. Each side is a blackboard variable (by name) or a
// fixed vector of the tree document.
//
// In a document: {"type": "condition", "name": "CheckVector3", "args": {"valueA": "nextMovePos",
// "valueB": [0, 0, 0], "checkType": 0, "differenceThreshold": 0.1}}.
class CheckVector3 {
public:
    static constexpr const char* kConditionName = "CheckVector3";

    enum class CheckType : int {
        EqualWithinThreshold = 0,
        Greater = 1,
        Less = 2,
        GreaterOrEqual = 3,
        LessOrEqual = 4,
    };

    using Operand = std::variant<std::string, glm::vec3>;

    Operand valueA = glm::vec3(0.0f);
    Operand valueB = glm::vec3(0.0f);
    CheckType checkType = CheckType::EqualWithinThreshold;
    float differenceThreshold = 0.1f;

    // The leaf's arguments; a missing one keeps its default, one of the wrong kind throws
    // std::invalid_argument naming it.
    static CheckVector3 FromArgs(const nlohmann::json& args);
    static bool Compare(CheckType type, float a, float b, float threshold);

    bool Check(const glm::vec3& a, const glm::vec3& b) const;
    // Reads both sides (a variable the blackboard lacks or holds as another type throws).
    bool OnUpdate(const engine::Blackboard& blackboard) const;
    // "valueA", the comparison's symbol and "valueB", joined by spaces.
    std::string Description() const;
};

}  // namespace game

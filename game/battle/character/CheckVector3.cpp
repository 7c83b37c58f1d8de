/*
 * Evaluates a comparison of two vectors for a behaviour tree. The JSON arguments are checked once
 * and each side is stored as a name or a fixed vector. Each update then resolves both sides
 * against the blackboard and compares them axis by axis. A misspelt variable name therefore shows
 * up only on an update, not while the arguments are read.
 */
#include "game/battle/character/CheckVector3.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace game {
namespace {

CheckVector3::Operand ReadOperand(const nlohmann::json& args, const char* key,
                                  CheckVector3::Operand fallback) {
    // Only a missing key gives the default; a key present with null or with a two-number array
    // reaches the throw below.
    if (!args.contains(key)) {
        return fallback;
    }
    const nlohmann::json& v = args.at(key);
    if (v.is_string()) {
        return v.get<std::string>();
    }
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    throw std::invalid_argument(
        fmt::format("CheckVector3: \"{0}\" is neither a blackboard variable nor [x, y, z]", key));
}

glm::vec3 Resolve(const CheckVector3::Operand& operand, const engine::Blackboard& blackboard) {
    if (const auto* name = std::get_if<std::string>(&operand)) {
        return blackboard.Get<glm::vec3>(*name);
    }
    return std::get<glm::vec3>(operand);
}

std::string Describe(const CheckVector3::Operand& operand) {
    if (const auto* name = std::get_if<std::string>(&operand)) {
        return *name;
    }
    const glm::vec3& v = std::get<glm::vec3>(operand);
    return fmt::format("({0}, {1}, {2})", v.x, v.y, v.z);
}

}  // namespace

CheckVector3 CheckVector3::FromArgs(const nlohmann::json& args) {
    CheckVector3 check;
    // Null arguments leave the defaults, (0, 0, 0) against (0, 0, 0) within 0.1, and that check
    // holds.
    if (args.is_null()) {
        return check;
    }
    if (!args.is_object()) {
        throw std::invalid_argument("CheckVector3: the arguments are not an object");
    }
    check.valueA = ReadOperand(args, "valueA", check.valueA);
    check.valueB = ReadOperand(args, "valueB", check.valueB);
    if (args.contains("checkType")) {
        const nlohmann::json& type = args.at("checkType");
        // Anything but a JSON integer becomes -1 and fails the range test, so 2.0 is refused just
        // like "2". The upper bound is the last enumerator and has to move if a type is added
        // after it.
        const int value = type.is_number_integer() ? type.get<int>() : -1;
        if (value < 0 || value > static_cast<int>(CheckType::LessOrEqual)) {
            throw std::invalid_argument("CheckVector3: \"checkType\" is not one of 0 to 4");
        }
        check.checkType = static_cast<CheckType>(value);
    }
    if (args.contains("differenceThreshold")) {
        const nlohmann::json& threshold = args.at("differenceThreshold");
        if (!threshold.is_number()) {
            throw std::invalid_argument("CheckVector3: \"differenceThreshold\" is not a number");
        }
        check.differenceThreshold = threshold.get<float>();
    }
    return check;
}

// Only the equality uses the threshold. A NaN on either side makes each of these comparisons
// false.
bool CheckVector3::Compare(CheckType type, float a, float b, float threshold) {
    switch (type) {
        case CheckType::EqualWithinThreshold:
            return std::abs(a - b) <= threshold;
        case CheckType::Greater:
            return a > b;
        case CheckType::Less:
            return a < b;
        case CheckType::GreaterOrEqual:
            return a >= b;
        case CheckType::LessOrEqual:
            return a <= b;
    }
    return false;
}

// All three axes must pass, so Greater and LessOrEqual are not opposites: for (1, 5, 0) against
// (0, 0, 1), Greater fails on z and LessOrEqual on x, and both give false.
bool CheckVector3::Check(const glm::vec3& a, const glm::vec3& b) const {
    for (int i = 0; i < 3; ++i) {
        if (!Compare(checkType, a[i], b[i], differenceThreshold)) {
            return false;
        }
    }
    return true;
}

bool CheckVector3::OnUpdate(const engine::Blackboard& blackboard) const {
    return Check(Resolve(valueA, blackboard), Resolve(valueB, blackboard));
}

std::string CheckVector3::Description() const {
    // Indexed by the number of the CheckType, so the order must follow the enum.
    static constexpr const char* kSymbols[] = {"==", ">", "<", ">=", "<="};
    return Describe(valueA) + " " + kSymbols[static_cast<int>(checkType)] + " " + Describe(valueB);
}

}  // namespace game

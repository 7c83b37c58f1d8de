#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Raised when a controller document cannot be read; the message names the offending item.
class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    // Default value; bools and triggers use 0 or 1.
    double defaultValue = 0.0;
};

enum class ConditionMode { TriggerSet, BoolEquals, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    std::size_t parameter = 0;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::TriggerSet;
    double threshold = 0.0;  // compared value; for BoolEquals 0 or 1
};

struct AnimatorState {
    std::string name;
    double length = 1.0;  // clip length in seconds at speed 1
    bool loop = false;
    double speed = 1.0;  // state's own speed, multiplied by the animator's
};

struct AnimatorTransition {
    // Source state index; nullopt means the transition may start from any state.
    std::optional<std::size_t> from;
    std::size_t to = 0;
    std::vector<AnimatorCondition> conditions;
    // Normalised time of the source state at which the transition may start; nullopt when the
    // conditions alone decide.
    std::optional<double> exitTime;
    double duration = 0.0;  // seconds of blend, scaled by the animator speed
    // Only for any-state transitions: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

// An animator controller: parameters, states with clip lengths, and the transitions between
// them. Immutable once loaded; many animators share one.
class AnimatorController {
public:
    // Reads a document (see resources/Animations/Chara.json for the shape). Throws
    // AnimatorControllerError on malformed JSON, unknown types, missing states, undeclared
    // parameters, or conditions that do not fit their parameter's type.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text);
    static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& path);

    // The hash the animator uses for parameter and state names (stable across runs).
    static int StringToHash(std::string_view name);

    std::optional<std::size_t> FindState(std::string_view name) const;
    std::optional<std::size_t> FindParameter(std::string_view name) const;
    std::optional<std::size_t> FindParameter(int hash) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in document order
    std::size_t defaultState = 0;

private:
    std::unordered_map<std::string, std::size_t> stateByName_;
    std::unordered_map<int, std::size_t> parameterByHash_;
};

}  // namespace engine

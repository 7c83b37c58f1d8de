/*
 * Turns a JSON document into a checked controller and answers lookups by name or hash. Parse reads
 * parameters and states first, because the default state and the transitions refer to them by name
 * and are stored as indices. The reading helpers are given a description of the item at hand, so
 * that a refusal can name it, and refusals are thrown as one exception type. The finished
 * controller is handed out as const, with its indices pointing at existing entries.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/data/AtomicFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Marked as never returning, so callers can go straight on with a checked value, and ParseType can
// end on this call without a return.
[[noreturn]] void Fail(const std::string& message) {
    throw AnimatorControllerError("animator controller: " + message);
}

// The reference points into the parsed document, so it is valid only while that document lives.
const json& Member(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(fmt::format("{0} has no \"{1}\"", where, key));
    }
    return *it;
}

std::string String(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        Fail(fmt::format("\"{1}\" of {0} must be a non-empty string", where, key));
    }
    return value.get<std::string>();
}

double Number(const json& value, const std::string& what) {
    if (!value.is_number()) {
        Fail(fmt::format("{0} must be a number", what));
    }
    double number = value.get<double>();
    // NaN has to stop here: Parse checks ranges with comparisons such as length <= 0.0, which are
    // false for NaN and would let it through.
    if (!std::isfinite(number)) {
        Fail(fmt::format("{0} must be finite", what));
    }
    return number;
}

std::optional<double> OptionalNumber(const json& object, const char* key,
                                     const std::string& where) {
    auto it = object.find(key);
    // Only an absent key counts as not given. An explicit null is present, so it goes on to Number
    // and is refused.
    if (it == object.end()) {
        return std::nullopt;
    }
    return Number(*it, fmt::format("\"{1}\" of {0}", where, key));
}

bool OptionalBool(const json& object, const char* key, const std::string& where, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        Fail(fmt::format("\"{1}\" of {0} must be true or false", where, key));
    }
    return it->get<bool>();
}

const json& Array(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_array()) {
        Fail(fmt::format("\"{1}\" of {0} must be an array", where, key));
    }
    return value;
}

AnimatorParameterType ParseType(const std::string& type, const std::string& where) {
    if (type == "trigger")
        return AnimatorParameterType::Trigger;
    if (type == "bool")
        return AnimatorParameterType::Bool;
    if (type == "float")
        return AnimatorParameterType::Float;
    if (type == "int")
        return AnimatorParameterType::Int;
    Fail(fmt::format("{0} has unknown type \"{1}\"", where, type));
}

// A condition names its parameter under the key of the parameter's type ("trigger", "bool",
// "float", "int"), so a document that confuses the types is refused rather than misread.
AnimatorCondition ParseCondition(const json& node, const AnimatorController& controller,
                                 const std::string& where) {
    if (!node.is_object()) {
        Fail(where + " must be an object");
    }
    static const std::pair<const char*, AnimatorParameterType> kKinds[] = {
        {"trigger", AnimatorParameterType::Trigger},
        {"bool", AnimatorParameterType::Bool},
        {"float", AnimatorParameterType::Float},
        {"int", AnimatorParameterType::Int}};
    const char* kindKey = nullptr;
    AnimatorParameterType kind = AnimatorParameterType::Trigger;
    // The loop goes on after a match, so a node with both "bool" and "float" is refused instead of
    // being read as the first kind found.
    for (const auto& [key, type] : kKinds) {
        if (node.contains(key)) {
            if (kindKey != nullptr) {
                Fail(where + " names more than one parameter");
            }
            kindKey = key;
            kind = type;
        }
    }
    if (kindKey == nullptr) {
        Fail(where + " names no parameter (\"trigger\", \"bool\", \"float\" or \"int\")");
    }
    std::string name = String(node, kindKey, where);
    auto index = controller.FindParameter(name);
    if (!index) {
        Fail(fmt::format("{0} uses undeclared parameter \"{1}\"", where, name));
    }
    if (controller.parameters[*index].type != kind) {
        Fail(fmt::format("{0} uses \"{1}\" as a {2}, but it is declared otherwise", where, name,
                         kindKey));
    }
    AnimatorCondition condition;
    condition.parameter = *index;
    switch (kind) {
        case AnimatorParameterType::Trigger:
            condition.mode = ConditionMode::TriggerSet;
            break;
        case AnimatorParameterType::Bool: {
            condition.mode = ConditionMode::BoolEquals;
            const json& equals = Member(node, "equals", where);
            if (!equals.is_boolean()) {
                Fail(where + ": \"equals\" of a bool must be true or false");
            }
            // SetBool stores 1.0 and 0.0 as well, so ConditionsHold can compare with == and needs
            // no tolerance.
            condition.threshold = equals.get<bool>() ? 1.0 : 0.0;
            break;
        }
        case AnimatorParameterType::Float:
        case AnimatorParameterType::Int: {
            static const std::pair<const char*, ConditionMode> kModes[] = {
                {"greater", ConditionMode::Greater},
                {"less", ConditionMode::Less},
                {"equals", ConditionMode::Equals},
                {"notEquals", ConditionMode::NotEquals}};
            int found = 0;
            for (const auto& [key, mode] : kModes) {
                auto it = node.find(key);
                if (it == node.end()) {
                    continue;
                }
                // Equality on floats depends on rounding, so it is refused at load. Ints are
                // stored exactly and may use all four comparisons.
                bool equality = mode == ConditionMode::Equals || mode == ConditionMode::NotEquals;
                if (kind == AnimatorParameterType::Float && equality) {
                    Fail(fmt::format("{0}: a float can only be compared with greater or less",
                                     where));
                }
                condition.mode = mode;
                condition.threshold = Number(*it, fmt::format("\"{1}\" of {0}", where, key));
                ++found;
            }
            // "greater" 1 together with "less" 5 counts two and is refused. A range takes two
            // conditions on the same parameter, since all conditions of a transition must hold.
            if (found != 1) {
                Fail(where + " needs exactly one comparison");
            }
            break;
        }
    }
    return condition;
}

}  // namespace

int AnimatorController::StringToHash(std::string_view name) {
    // FNV-1a: cheap, stable, and good enough for a few dozen names per controller; collisions
    // within one controller are refused at load.
    std::uint32_t hash = 2166136261u;
    // Bytes are read as unsigned, so characters above 127 give the same hash whether or not plain
    // char is signed. The unsigned multiplication wraps modulo 2^32, and the cast to int can give
    // a negative result.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

std::optional<std::size_t> AnimatorController::FindState(std::string_view name) const {
    auto it = stateByName_.find(std::string(name));
    if (it == stateByName_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::size_t> AnimatorController::FindParameter(std::string_view name) const {
    // An undeclared name could share its hash with a declared one, so the stored name is compared
    // before the index is returned. StringToHash returns int, which selects the hash overload
    // here.
    auto index = FindParameter(StringToHash(name));
    if (index && parameters[*index].name != name) {
        return std::nullopt;
    }
    return index;
}

std::optional<std::size_t> AnimatorController::FindParameter(int hash) const {
    auto it = parameterByHash_.find(hash);
    if (it == parameterByHash_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text) {
    // Exceptions are switched off for the parser, so bad syntax comes back as a discarded value
    // and is reported through Fail like the other errors.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Fail("the document is not valid JSON");
    }
    if (!doc.is_object()) {
        Fail("the document must be an object");
    }
    auto controller = std::make_shared<AnimatorController>();

    auto parametersIt = doc.find("parameters");
    // Parameters may be left out; the transitions then depend on exit times alone.
    if (parametersIt != doc.end()) {
        if (!parametersIt->is_array()) {
            Fail("\"parameters\" must be an array");
        }
        for (std::size_t i = 0; i < parametersIt->size(); ++i) {
            const json& node = (*parametersIt)[i];
            std::string where = fmt::format("parameter {0}", i);
            if (!node.is_object()) {
                Fail(where + " must be an object");
            }
            AnimatorParameter parameter;
            parameter.name = String(node, "name", where);
            where = fmt::format("parameter \"{0}\"", parameter.name);
            parameter.type = ParseType(String(node, "type", where), where);
            parameter.hash = StringToHash(parameter.name);
            auto def = node.find("default");
            // Without a default the value stays 0: false for a bool, not set for a trigger. A
            // trigger whose default is true starts set, so a transition can use it before
            // SetTrigger is called.
            if (def != node.end()) {
                bool boolean = parameter.type == AnimatorParameterType::Bool ||
                               parameter.type == AnimatorParameterType::Trigger;
                if (boolean) {
                    if (!def->is_boolean()) {
                        Fail(where + ": \"default\" must be true or false");
                    }
                    parameter.defaultValue = def->get<bool>() ? 1.0 : 0.0;
                } else {
                    parameter.defaultValue = Number(*def, where + ": \"default\"");
                    // The value is held as a double, so wholeness is tested by hand: 2.0 passes
                    // and 2.5 does not. The size limit keeps it in the range that GetInteger can
                    // cast to int.
                    if (parameter.type == AnimatorParameterType::Int &&
                        (parameter.defaultValue != std::floor(parameter.defaultValue) ||
                         std::abs(parameter.defaultValue) > 2147483647.0)) {
                        Fail(where + ": \"default\" must be a whole number");
                    }
                }
            }
            // A repeated name has the same hash, so one test finds both duplicates and collisions.
            // Without it the later parameter would take over the map entry and the earlier one
            // could no longer be found.
            if (controller->parameterByHash_.count(parameter.hash) != 0) {
                Fail(fmt::format("{0} is declared twice (or its hash collides)", where));
            }
            // The size before the push is the index the parameter is about to get, so this line
            // must come before push_back.
            controller->parameterByHash_[parameter.hash] = controller->parameters.size();
            controller->parameters.push_back(std::move(parameter));
        }
    }

    const json& states = Array(doc, "states", "the document");
    if (states.empty()) {
        Fail("the document has no states");
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const json& node = states[i];
        std::string where = fmt::format("state {0}", i);
        if (!node.is_object()) {
            Fail(where + " must be an object");
        }
        AnimatorState state;
        state.name = String(node, "name", where);
        where = fmt::format("state \"{0}\"", state.name);
        state.length = Number(Member(node, "length", where), where + ": \"length\"");
        // NormalizedTime divides by the length, so 0 cannot be allowed.
        if (state.length <= 0.0) {
            Fail(where + ": \"length\" must be above 0");
        }
        state.loop = OptionalBool(node, "loop", where, false);
        state.speed = OptionalNumber(node, "speed", where).value_or(1.0);
        // A speed of 0 is accepted and holds the state's time still. A negative one would run it
        // backwards, while ExitTimeReached looks for a crossing from the earlier time up to the
        // later one.
        if (state.speed < 0.0) {
            Fail(where + ": \"speed\" must not be negative");
        }
        if (!controller->stateByName_.emplace(state.name, controller->states.size()).second) {
            Fail(where + " is declared twice");
        }
        controller->states.push_back(std::move(state));
    }

    // Required even when only one state is declared; the first state is not taken as a fallback.
    std::string defaultName = String(doc, "defaultState", "the document");
    auto defaultState = controller->FindState(defaultName);
    if (!defaultState) {
        Fail(fmt::format("the default state \"{0}\" is not declared", defaultName));
    }
    controller->defaultState = *defaultState;

    auto transitionsIt = doc.find("transitions");
    if (transitionsIt != doc.end()) {
        if (!transitionsIt->is_array()) {
            Fail("\"transitions\" must be an array");
        }
        for (std::size_t i = 0; i < transitionsIt->size(); ++i) {
            const json& node = (*transitionsIt)[i];
            std::string where = fmt::format("transition {0}", i);
            if (!node.is_object()) {
                Fail(where + " must be an object");
            }
            AnimatorTransition transition;
            std::string from = String(node, "from", where);
            std::string to = String(node, "to", where);
            where = fmt::format("transition {0} ({1} -> {2})", i, from, to);
            // The word "any" is reserved here: it leaves from empty and is not looked up, even if
            // a state has that name.
            if (from != "any") {
                transition.from = controller->FindState(from);
                if (!transition.from) {
                    Fail(fmt::format("{0} starts from unknown state \"{1}\"", where, from));
                }
            }
            auto target = controller->FindState(to);
            if (!target) {
                Fail(fmt::format("{0} leads to unknown state \"{1}\"", where, to));
            }
            transition.to = *target;
            auto conditions = node.find("conditions");
            if (conditions != node.end()) {
                if (!conditions->is_array()) {
                    Fail(where + ": \"conditions\" must be an array");
                }
                for (std::size_t c = 0; c < conditions->size(); ++c) {
                    transition.conditions.push_back(ParseCondition(
                        (*conditions)[c], *controller, fmt::format("{0} condition {1}", where, c)));
                }
            }
            transition.exitTime = OptionalNumber(node, "exitTime", where);
            if (transition.exitTime && *transition.exitTime < 0.0) {
                Fail(where + ": \"exitTime\" must not be negative");
            }
            // Without a duration the change is immediate, as Update starts a blend only for
            // durations above 0.
            transition.duration = OptionalNumber(node, "duration", where).value_or(0.0);
            if (transition.duration < 0.0) {
                Fail(where + ": \"duration\" must not be negative");
            }
            transition.canTransitionToSelf =
                OptionalBool(node, "canTransitionToSelf", where, false);
            if (transition.conditions.empty() && !transition.exitTime) {
                // It would fire on every frame; that is always a mistake in the document.
                Fail(where + " has neither conditions nor an exit time");
            }
            // An exit time is measured in the source state's clip, and an any-state transition has
            // no fixed source.
            if (!transition.from && transition.exitTime) {
                Fail(where + ": a transition from any state cannot have an exit time");
            }
            controller->transitions.push_back(std::move(transition));
        }
        // FindTransition takes the first match, so the order decides which transition wins. A ->
        // B, any -> C, B -> A, any -> D becomes any -> C, any -> D, A -> B, B -> A. An unstable
        // partition could change the order inside each group.
        std::stable_partition(controller->transitions.begin(), controller->transitions.end(),
                              [](const AnimatorTransition& t) { return !t.from.has_value(); });
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& path) {
    std::string error;
    const auto text = ReadWholeFile(path, error);
    if (!text) {
        // This message already holds the path, so it is thrown outside the try block below, which
        // would add the path again.
        Fail(fmt::format("cannot read \"{0}\": {1}", path.string(), error));
    }
    try {
        return Parse(*text);
    } catch (const AnimatorControllerError& error) {
        // Parse sees only the text, so the path is added here. The type stays the same, so callers
        // can catch one class for both unreadable files and refused documents.
        throw AnimatorControllerError(fmt::format("{0} ({1})", error.what(), path.string()));
    }
}

}  // namespace engine

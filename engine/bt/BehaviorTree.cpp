/*
 * Builds a behaviour tree from JSON text and drives it. Parse turns the "root" object into nodes
 * by recursion, looking leaf callbacks up in the registry, then reads the declared variables and
 * finally stores the ones the blackboard lacks. Bad input found on the way ends in Fail, which
 * throws BehaviorTreeError with the place in the document. The finished tree owns its nodes,
 * shares its blackboard and passes it to them in each Tick.
 */
#include "engine/bt/BehaviorTree.h"

#include "engine/data/AtomicFile.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Deeper documents are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 64;

// The noreturn attribute lets ParseNode and ParseVariable end in a call to this without returning
// a value.
[[noreturn]] void Fail(const std::string& message) {
    throw BehaviorTreeError("behaviour tree: " + message);
}

std::string NameOf(const json& node, const std::string& where) {
    auto it = node.find("name");
    if (it == node.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        Fail(where + " needs a \"name\" string");
    }
    return it->get<std::string>();
}

json ArgsOf(const json& node, const std::string& where) {
    auto it = node.find("args");
    if (it == node.end()) {
        // Leaves get an empty object rather than null, so a callback can look keys up in the same
        // way whether or not "args" was written.
        return json::object();
    }
    if (!it->is_object()) {
        Fail(where + ": \"args\" must be an object");
    }
    return *it;
}

bool ReactiveOf(const json& node, const std::string& where) {
    auto it = node.find("reactive");
    if (it == node.end()) {
        return false;
    }
    if (!it->is_boolean()) {
        Fail(where + ": \"reactive\" must be true or false");
    }
    return it->get<bool>();
}

// `where` is the path used in messages: the inverter's child under the root's second child is
// "root/1/child". Nodes are held by unique_ptr throughout, so a throw deep in the recursion frees
// those already built.
BehaviorNodePtr ParseNode(const json& node, const BehaviorRegistry& registry,
                          const std::string& where, int depth) {
    // The root has depth 0, so a node at depth 64 is accepted and one at 65 throws before its own
    // children are visited.
    if (depth > kMaxDepth) {
        Fail(fmt::format("{0} is nested deeper than {1} levels", where, kMaxDepth));
    }
    if (!node.is_object()) {
        Fail(where + " must be an object");
    }
    auto typeIt = node.find("type");
    if (typeIt == node.end() || !typeIt->is_string()) {
        Fail(where + " needs a \"type\" string");
    }
    const std::string& type = typeIt->get_ref<const std::string&>();
    if (type == "selector" || type == "sequence") {
        auto it = node.find("children");
        // An empty list is refused here; at run time such a sequence would succeed at once and
        // such a selector would fail at once.
        if (it == node.end() || !it->is_array() || it->empty()) {
            Fail(fmt::format("{0} ({1}) needs a non-empty \"children\" array", where, type));
        }
        std::vector<BehaviorNodePtr> children;
        for (std::size_t i = 0; i < it->size(); ++i) {
            children.push_back(
                ParseNode((*it)[i], registry, fmt::format("{0}/{1}", where, i), depth + 1));
        }
        bool reactive = ReactiveOf(node, where);
        if (type == "selector") {
            return std::make_unique<SelectorNode>(std::move(children), reactive);
        }
        return std::make_unique<SequenceNode>(std::move(children), reactive);
    }
    if (type == "inverter") {
        auto it = node.find("child");
        if (it == node.end()) {
            Fail(where + " (inverter) needs a \"child\"");
        }
        return std::make_unique<InverterNode>(
            ParseNode(*it, registry, where + "/child", depth + 1));
    }
    if (type == "wait") {
        auto it = node.find("seconds");
        // The type is tested before the value is read as a double. An infinite or NaN duration
        // could never be reached by the elapsed time, leaving the node running until reset.
        if (it == node.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
            it->get<double>() < 0.0) {
            Fail(where + " (wait) needs \"seconds\", a number of at least 0");
        }
        double random = 0.0;
        if (auto r = node.find("random"); r != node.end()) {
            if (!r->is_number() || !std::isfinite(r->get<double>()) || r->get<double>() < 0.0) {
                Fail(where + " (wait) \"random\" must be a number of at least 0");
            }
            random = r->get<double>();
        }
        return std::make_unique<WaitNode>(it->get<double>(), random);
    }
    if (type == "condition") {
        std::string name = NameOf(node, where);
        const ConditionCallback* callback = registry.FindCondition(name);
        if (callback == nullptr) {
            Fail(fmt::format("{0} names unknown condition \"{1}\"", where, name));
        }
        // The callback is copied out of the registry, so the node holds no pointer into it.
        return std::make_unique<ConditionNode>(*callback, ArgsOf(node, where));
    }
    if (type == "action") {
        std::string name = NameOf(node, where);
        const ActionCallback* callback = registry.FindAction(name);
        if (callback == nullptr) {
            Fail(fmt::format("{0} names unknown action \"{1}\"", where, name));
        }
        return std::make_unique<ActionNode>(*callback, ArgsOf(node, where));
    }
    Fail(fmt::format("{0} has unknown type \"{1}\"", where, type));
}

// Each branch returns the C++ type that matches the declared one, and that type settles the
// variant index Parse compares later. Without a "value", the variable starts as false, 0, an empty
// string or a zero vector.
Blackboard::Value ParseVariable(const std::string& name, const json& spec) {
    std::string where = fmt::format("blackboard variable \"{0}\"", name);
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
        Fail(where + " needs a \"type\" string");
    }
    const std::string& type = spec["type"].get_ref<const std::string&>();
    auto valueIt = spec.find("value");
    bool hasValue = valueIt != spec.end();
    // Throws through Fail, so the code after a call to it runs only for a value that passed the
    // check.
    auto bad = [&]() { Fail(fmt::format("{0}: \"value\" is not a {1}", where, type)); };
    if (type == "bool") {
        if (hasValue && !valueIt->is_boolean())
            bad();
        return hasValue && valueIt->get<bool>();
    }
    if (type == "int") {
        // A number written as 3.0 is not an integer here and is refused, while "float" accepts
        // both 3 and 3.0.
        if (hasValue && !valueIt->is_number_integer())
            bad();
        // Read as 64 bits first, so that 2147483648 is refused instead of wrapping to a negative
        // int.
        if (hasValue && (valueIt->get<std::int64_t>() > INT32_MAX ||
                         valueIt->get<std::int64_t>() < INT32_MIN)) {
            bad();
        }
        return hasValue ? static_cast<int>(valueIt->get<std::int64_t>()) : 0;
    }
    if (type == "float") {
        if (hasValue && !valueIt->is_number())
            bad();
        return hasValue ? valueIt->get<float>() : 0.0f;
    }
    if (type == "string") {
        if (hasValue && !valueIt->is_string())
            bad();
        return hasValue ? valueIt->get<std::string>() : std::string();
    }
    if (type == "vector3") {
        glm::vec3 v(0.0f);
        if (hasValue) {
            // The length is checked before indexing, and each element is checked before it is
            // read.
            if (!valueIt->is_array() || valueIt->size() != 3)
                bad();
            for (int i = 0; i < 3; ++i) {
                if (!(*valueIt)[i].is_number())
                    bad();
                v[i] = (*valueIt)[i].get<float>();
            }
        }
        return v;
    }
    Fail(fmt::format("{0} has unknown type \"{1}\"", where, type));
}

}  // namespace

// `root` must not be null, since Tick dereferences it unchecked. A null blackboard is replaced by
// a new one, so blackboard_ can be dereferenced everywhere else.
BehaviorTree::BehaviorTree(BehaviorNodePtr root, std::shared_ptr<Blackboard> blackboard)
    : root_(std::move(root)),
      blackboard_(blackboard ? std::move(blackboard) : std::make_shared<Blackboard>()) {}

std::unique_ptr<BehaviorTree> BehaviorTree::Parse(std::string_view text,
                                                  const BehaviorRegistry& registry,
                                                  std::shared_ptr<Blackboard> blackboard) {
    // The last argument turns exceptions off: a syntax error gives a discarded value, which
    // becomes a BehaviorTreeError like the other failures.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Fail("the document is not valid JSON");
    }
    if (!doc.is_object()) {
        Fail("the document must be an object");
    }
    auto rootIt = doc.find("root");
    if (rootIt == doc.end()) {
        Fail("the document has no \"root\"");
    }
    BehaviorNodePtr root = ParseNode(*rootIt, registry, "root", 0);

    // Variables are read fully before any is stored, so a refused document leaves a shared
    // blackboard untouched.
    std::vector<std::pair<std::string, Blackboard::Value>> variables;
    auto boardIt = doc.find("blackboard");
    if (boardIt != doc.end()) {
        if (!boardIt->is_object()) {
            Fail("\"blackboard\" must be an object");
        }
        for (const auto& [name, spec] : boardIt->items()) {
            variables.emplace_back(name, ParseVariable(name, spec));
        }
    }
    if (!blackboard) {
        blackboard = std::make_shared<Blackboard>();
    }
    // This pass runs to its end before the next one stores anything. It compares types only: a
    // declared int throws if the board holds a float under that name, but passes if it holds
    // another int.
    for (const auto& [name, value] : variables) {
        if (blackboard->Has(name) && blackboard->GetValue(name).index() != value.index()) {
            Fail(fmt::format("blackboard variable \"{0}\" already exists with another type", name));
        }
    }
    for (auto& [name, value] : variables) {
        // If the board holds 40 and this document declares 100, the variable stays 40, so loading
        // a second tree does not undo what the first has changed.
        if (!blackboard->Has(name)) {
            blackboard->SetValue(name, std::move(value));
        }
    }
    return std::make_unique<BehaviorTree>(std::move(root), std::move(blackboard));
}

std::unique_ptr<BehaviorTree> BehaviorTree::LoadFile(const std::filesystem::path& path,
                                                     const BehaviorRegistry& registry,
                                                     std::shared_ptr<Blackboard> blackboard) {
    std::string error;
    const auto text = ReadWholeFile(path, error);
    if (!text) {
        Fail(fmt::format("cannot read \"{0}\": {1}", path.string(), error));
    }
    // Adds the path to errors from Parse. The read failure above already names the path and is
    // thrown outside this block, so it does not get it twice.
    try {
        return Parse(*text, registry, std::move(blackboard));
    } catch (const BehaviorTreeError& error) {
        throw BehaviorTreeError(fmt::format("{0} ({1})", error.what(), path.string()));
    }
}

// An empty result means the tree was disabled, which callers can tell apart from the three
// statuses.
std::optional<BtStatus> BehaviorTree::Tick(double dt) {
    if (!enabled_) {
        return std::nullopt;
    }
    TickContext context{*blackboard_, dt};
    return root_->Tick(context);
}

void BehaviorTree::SetEnabled(bool enabled) {
    // Only the change from enabled to disabled resets the nodes; disabling twice or enabling again
    // leaves them as they are.
    if (enabled_ && !enabled) {
        root_->Reset();
    }
    enabled_ = enabled;
}

}  // namespace engine

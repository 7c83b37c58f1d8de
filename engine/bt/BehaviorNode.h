#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/bt/Blackboard.h"

namespace engine {

enum class BtStatus { Success, Failure, Running };

// What a leaf callback sees on each tick: the tree's blackboard, the frame time, and the
// leaf's own arguments from the document ("args", an object; empty when absent).
struct LeafContext {
    Blackboard& blackboard;
    double dt;
    const nlohmann::json& args;
};

using ConditionCallback = std::function<bool(LeafContext&)>;
using ActionCallback = std::function<BtStatus(LeafContext&)>;

struct TickContext {
    Blackboard& blackboard;
    double dt;
};

// One node of a tree. Composites with memory resume at their running child on the next tick;
// Reset abandons whatever is running below a node so the next tick starts it afresh.
class BehaviorNode {
public:
    virtual ~BehaviorNode() = default;

    BtStatus Tick(TickContext& context);
    void Reset();
    bool IsRunning() const { return running_; }
    // Conditions (and inverted conditions) are what a reactive composite re-checks.
    virtual bool IsCondition() const { return false; }

protected:
    virtual BtStatus OnTick(TickContext& context) = 0;
    virtual void OnReset() {}

private:
    bool running_ = false;
};

using BehaviorNodePtr = std::unique_ptr<BehaviorNode>;

// Shared by sequence and selector: ordered children, the index to resume at, and whether
// earlier children are looked at again while a later one runs.
class CompositeNode : public BehaviorNode {
public:
    CompositeNode(std::vector<BehaviorNodePtr> children, bool reactive)
        : children_(std::move(children)), reactive_(reactive) {}

protected:
    void OnReset() override;

    std::vector<BehaviorNodePtr> children_;
    bool reactive_;
    std::size_t current_ = 0;
};

// Ticks children in order until one fails. Reactive: while a later child runs, the condition
// children before it are checked again each tick, and the sequence fails as soon as one does.
class SequenceNode : public CompositeNode {
public:
    using CompositeNode::CompositeNode;

protected:
    BtStatus OnTick(TickContext& context) override;
};

// Ticks children in order until one does not fail. Reactive: the children before a running one
// are tried again each tick, and one that no longer fails takes over (the running one is reset).
class SelectorNode : public CompositeNode {
public:
    using CompositeNode::CompositeNode;

protected:
    BtStatus OnTick(TickContext& context) override;
};

class InverterNode : public BehaviorNode {
public:
    explicit InverterNode(BehaviorNodePtr child) : child_(std::move(child)) {}
    bool IsCondition() const override { return child_->IsCondition(); }

protected:
    BtStatus OnTick(TickContext& context) override;
    void OnReset() override { child_->Reset(); }

private:
    BehaviorNodePtr child_;
};

// Running for `seconds` of tick time counted from the tick after it starts, then success. With
// `random`, each start adds a uniform share of up to that much: trees that start together on
// several characters then don't act in step.
class WaitNode : public BehaviorNode {
public:
    explicit WaitNode(double seconds, double random = 0.0);

protected:
    BtStatus OnTick(TickContext& context) override;
    void OnReset() override { elapsed_ = -1.0; }

private:
    double seconds_;
    double random_;
    double duration_ = 0.0;
    double elapsed_ = -1.0;  // below 0 while not started
    std::minstd_rand generator_;
};

class ConditionNode : public BehaviorNode {
public:
    ConditionNode(ConditionCallback callback, nlohmann::json args)
        : callback_(std::move(callback)), args_(std::move(args)) {}
    bool IsCondition() const override { return true; }

protected:
    BtStatus OnTick(TickContext& context) override;

private:
    ConditionCallback callback_;
    nlohmann::json args_;
};

class ActionNode : public BehaviorNode {
public:
    ActionNode(ActionCallback callback, nlohmann::json args)
        : callback_(std::move(callback)), args_(std::move(args)) {}

protected:
    BtStatus OnTick(TickContext& context) override;

private:
    ActionCallback callback_;
    nlohmann::json args_;
};

}  // namespace engine

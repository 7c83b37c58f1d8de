/*
 * Runs a tree by recursion: Tick calls the node's OnTick and records whether it is still running,
 * composites tick their children, and leaves call their callbacks. A composite keeps the running
 * child's index in current_ between ticks and sets it back to 0 when it finishes. Reset goes down
 * the same tree.
 */
#include "engine/bt/BehaviorNode.h"

namespace engine {

BtStatus BehaviorNode::Tick(TickContext& context) {
    BtStatus status = OnTick(context);
    running_ = status == BtStatus::Running;
    return status;
}

void BehaviorNode::Reset() {
    OnReset();
    running_ = false;
}

BtStatus SequenceNode::OnTick(TickContext& context) {
    if (reactive_) {
        // Only conditions are ticked again; repeating a finished action would run its effects
        // twice.
        for (std::size_t i = 0; i < current_; ++i) {
            if (children_[i]->IsCondition() && children_[i]->Tick(context) != BtStatus::Success) {
                // Resets all children, including the one that was running at current_.
                OnReset();
                return BtStatus::Failure;
            }
        }
    }
    for (; current_ < children_.size(); ++current_) {
        BtStatus status = children_[current_]->Tick(context);
        if (status == BtStatus::Running) {
            return status;
        }
        if (status == BtStatus::Failure) {
            current_ = 0;
            return status;
        }
    }
    current_ = 0;
    return BtStatus::Success;
}

BtStatus SelectorNode::OnTick(TickContext& context) {
    std::size_t running = current_;
    for (std::size_t i = reactive_ ? 0 : current_; i < children_.size(); ++i) {
        BtStatus status = children_[i]->Tick(context);
        if (status == BtStatus::Failure) {
            continue;
        }
        // With child 1 running, a reactive tick tries child 0 first; if that succeeds, child 1 is
        // reset. The IsRunning test is needed because current_ may not point at a running child.
        if (i < running && children_[running]->IsRunning()) {
            children_[running]->Reset();  // a higher-priority child has taken over
        }
        current_ = status == BtStatus::Running ? i : 0;
        return status;
    }
    current_ = 0;
    return BtStatus::Failure;
}

void CompositeNode::OnReset() {
    for (auto& child : children_) {
        child->Reset();
    }
    current_ = 0;
}

BtStatus InverterNode::OnTick(TickContext& context) {
    switch (child_->Tick(context)) {
        case BtStatus::Success:
            return BtStatus::Failure;
        case BtStatus::Failure:
            return BtStatus::Success;
        case BtStatus::Running:
            break;
    }
    return BtStatus::Running;
}

WaitNode::WaitNode(double seconds, double random)
    : seconds_(seconds), random_(random), generator_(std::random_device{}()) {}

BtStatus WaitNode::OnTick(TickContext& context) {
    // The starting tick sets elapsed_ to 0 and ignores its dt. With 1 second and a dt of 0.5, the
    // third tick succeeds; with 0 seconds, the first does.
    if (elapsed_ < 0.0) {
        elapsed_ = 0.0;
        duration_ = seconds_;
        if (random_ > 0.0) {
            duration_ += std::uniform_real_distribution<double>(0.0, random_)(generator_);
        }
    } else {
        elapsed_ += context.dt;
    }
    if (elapsed_ >= duration_) {
        elapsed_ = -1.0;
        return BtStatus::Success;
    }
    return BtStatus::Running;
}

BtStatus ConditionNode::OnTick(TickContext& context) {
    LeafContext leaf{context.blackboard, context.dt, args_};
    return callback_(leaf) ? BtStatus::Success : BtStatus::Failure;
}

BtStatus ActionNode::OnTick(TickContext& context) {
    LeafContext leaf{context.blackboard, context.dt, args_};
    return callback_(leaf);
}

}  // namespace engine

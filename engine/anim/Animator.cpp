/*
 * Runs a controller's state machine against a clock, with one double stored per parameter and an
 * index for the current state. Game code writes parameters through the typed setters, and Update
 * reads them to choose a transition; Play and Rebind change the state directly. State changes are
 * queued as notices before listeners hear of them, so a listener may call Play or a setter while a
 * notice is being delivered. Indices from the shared, read-only controller are used without range
 * checks.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Log.h"

namespace engine {

// The key only views the caller's text, so it must be used while that text lives. A lookup by name
// also compares the name; a lookup by hash does not.
std::optional<std::size_t> AnimatorParamKey::Resolve(const AnimatorController& controller) const {
    return byName_ ? controller.FindParameter(name_) : controller.FindParameter(hash_);
}

std::string AnimatorParamKey::Describe() const {
    return byName_ ? fmt::format("\"{0}\"", name_) : fmt::format("with hash {0}", hash_);
}

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "?";
}

}  // namespace

// values_ follows the order of the controller's parameters, so one index serves both lists. No
// enter notice is posted for the default state here; Rebind posts it.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)), state_(controller_->defaultState) {
    for (const auto& parameter : controller_->parameters) {
        values_.push_back(parameter.defaultValue);
    }
}

// Speed, listeners and notices still in the queue are kept. No exit notice is posted, so exit
// listeners do not hear about the state that was left.
void Animator::Rebind() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = controller_->parameters[i].defaultValue;
    }
    blend_.reset();
    state_ = controller_->defaultState;
    time_ = 0.0;
    notices_.push_back({true, state_});
    DeliverNotices();
}

// The type must match exactly, so SetBool on a trigger is refused although GetBool can read one. A
// refused call leaves the stored value unchanged.
bool Animator::SetValue(AnimatorParamKey key, AnimatorParameterType type, double value,
                        const char* op) {
    auto index = key.Resolve(*controller_);
    if (!index) {
        Debug::LogWarning("Animator.{0}: parameter {1} does not exist", op, key.Describe());
        return false;
    }
    if (controller_->parameters[*index].type != type) {
        Debug::LogWarning("Animator.{0}: parameter {1} is a {2}", op, key.Describe(),
                          TypeName(controller_->parameters[*index].type));
        return false;
    }
    values_[*index] = value;
    return true;
}

std::optional<double> Animator::GetValue(AnimatorParamKey key, AnimatorParameterType type,
                                         const char* op) const {
    auto index = key.Resolve(*controller_);
    if (!index) {
        Debug::LogWarning("Animator.{0}: parameter {1} does not exist", op, key.Describe());
        return std::nullopt;
    }
    AnimatorParameterType actual = controller_->parameters[*index].type;
    bool boolLike = type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
    if (actual != type && !boolLike) {
        Debug::LogWarning("Animator.{0}: parameter {1} is a {2}", op, key.Describe(),
                          TypeName(actual));
        return std::nullopt;
    }
    return values_[*index];
}

bool Animator::SetTrigger(AnimatorParamKey key) {
    return SetValue(key, AnimatorParameterType::Trigger, 1.0, "SetTrigger");
}
bool Animator::ResetTrigger(AnimatorParamKey key) {
    return SetValue(key, AnimatorParameterType::Trigger, 0.0, "ResetTrigger");
}
bool Animator::SetBool(AnimatorParamKey key, bool value) {
    return SetValue(key, AnimatorParameterType::Bool, value ? 1.0 : 0.0, "SetBool");
}
bool Animator::SetFloat(AnimatorParamKey key, float value) {
    return SetValue(key, AnimatorParameterType::Float, value, "SetFloat");
}
// A double holds an int without rounding, so GetInteger returns the same number and Equals can
// compare it exactly.
bool Animator::SetInteger(AnimatorParamKey key, int value) {
    return SetValue(key, AnimatorParameterType::Int, value, "SetInteger");
}
bool Animator::GetBool(AnimatorParamKey key) const {
    return GetValue(key, AnimatorParameterType::Bool, "GetBool").value_or(0.0) != 0.0;
}
float Animator::GetFloat(AnimatorParamKey key) const {
    return static_cast<float>(GetValue(key, AnimatorParameterType::Float, "GetFloat").value_or(0));
}
int Animator::GetInteger(AnimatorParamKey key) const {
    return static_cast<int>(GetValue(key, AnimatorParameterType::Int, "GetInteger").value_or(0));
}

const std::string& Animator::CurrentStateName() const {
    return controller_->states[state_].name;
}

double Animator::CurrentStateLength() const {
    return controller_->states[state_].length;
}

double Animator::NormalizedTime() const {
    return time_ / CurrentStateLength();
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const auto& condition : transition.conditions) {
        double value = values_[condition.parameter];
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::TriggerSet:
                holds = value != 0.0;
                break;
            case ConditionMode::BoolEquals:
            case ConditionMode::Equals:
                holds = value == condition.threshold;
                break;
            case ConditionMode::NotEquals:
                holds = value != condition.threshold;
                break;
            case ConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = value < condition.threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, double before,
                               double now) const {
    if (!transition.exitTime) {
        return true;
    }
    double exit = *transition.exitTime;
    // With exit 0.75, a step from 0.7 to 0.8 gives floor(-0.05) = -1 and floor(0.05) = 0, so the
    // exit is offered; from 0.8 to 0.9 both are 0 and it is not. The next chance comes at 1.75.
    if (controller_->states[state_].loop && exit < 1.0) {
        // A looping state offers the exit once per loop, when its time passes loop + exit.
        return std::floor(before - exit) < std::floor(now - exit);
    }
    // This stays true once reached, so the transition can still start when its conditions come
    // true later. A looping state with an exit of 1 or more also ends here: 2.5 means halfway
    // through the third loop.
    return now >= exit;
}

const AnimatorTransition* Animator::FindTransition(double before, double now) const {
    for (const auto& transition : controller_->transitions) {
        // A transition bound to a state needs that state to be current. An any-state one is
        // skipped when it leads to the current state, unless it allows that; otherwise a condition
        // that stays true would keep restarting the state.
        if (transition.from ? *transition.from != state_
                            : (transition.to == state_ && !transition.canTransitionToSelf)) {
            continue;
        }
        if (ExitTimeReached(transition, before, now) && ConditionsHold(transition)) {
            return &transition;
        }
    }
    return nullptr;
}

void Animator::Update(double dt) {
    double step = dt * speed_;
    double before = NormalizedTime();
    time_ += step * controller_->states[state_].speed;
    double now = NormalizedTime();
    if (blend_) {
        // The blend runs on the animator's speed without the state's own. With a duration of 0.25
        // and steps of 0.1 it ends on the third update, which then goes on to look for a
        // transition.
        blend_->elapsed += step;
        if (blend_->elapsed < blend_->duration) {
            DeliverNotices();
            return;
        }
        blend_.reset();
    }
    if (const AnimatorTransition* transition = FindTransition(before, now)) {
        // Triggers are cleared before the notices go out, so one that a listener sets again is
        // kept for a later update.
        for (const auto& condition : transition->conditions) {
            if (condition.mode == ConditionMode::TriggerSet) {
                values_[condition.parameter] = 0.0;
            }
        }
        std::size_t from = state_;
        Enter(transition->to, 0.0);
        if (transition->duration > 0.0) {
            blend_ = Blend{from, 0.0, transition->duration};
        }
    }
    DeliverNotices();
}

bool Animator::Play(std::string_view stateName, double normalizedTime) {
    auto state = controller_->FindState(stateName);
    if (!state) {
        Debug::LogWarning("Animator.Play: state \"{0}\" does not exist", stateName);
        return false;
    }
    blend_.reset();
    // NaN or infinity would spread into time_ and the exit tests, so such a time becomes 0.
    Enter(*state, std::isfinite(normalizedTime) ? normalizedTime : 0.0);
    DeliverNotices();
    return true;
}

// Posts both notices but delivers neither; the caller does that after its own changes to blend_
// are complete.
void Animator::Enter(std::size_t state, double normalizedTime) {
    notices_.push_back({false, state_});
    state_ = state;
    time_ = normalizedTime * controller_->states[state].length;
    notices_.push_back({true, state_});
}

void Animator::DeliverNotices() {
    if (delivering_) {
        return;  // the outer delivery loop picks the new notices up in order
    }
    delivering_ = true;
    // The destructor clears the flag even when a callback throws. If it stayed set, later calls
    // would return early and no more notices would be delivered.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{delivering_};
    while (!notices_.empty()) {
        Notice notice = notices_.front();
        notices_.pop_front();
        const std::string& name = controller_->states[notice.state].name;
        // Callbacks may add or remove listeners, so the loop walks a copy. A listener added during
        // a notice is first considered for the next one; a removed one is skipped because it is
        // gone from the live list.
        auto listeners = listeners_;
        for (const auto& listener : listeners) {
            bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                          [&](const Listener& l) { return l.id == listener.id; });
            if (listener.enter == notice.enter && stillThere) {
                listener.callback(name);
            }
        }
    }
}

std::size_t Animator::AddStateEnterListener(StateListener listener) {
    // Enter and exit listeners draw their ids from one counter, so RemoveListener needs only the
    // id.
    listeners_.push_back({nextListenerId_, true, std::move(listener)});
    return nextListenerId_++;
}

std::size_t Animator::AddStateExitListener(StateListener listener) {
    listeners_.push_back({nextListenerId_, false, std::move(listener)});
    return nextListenerId_++;
}

void Animator::RemoveListener(std::size_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine

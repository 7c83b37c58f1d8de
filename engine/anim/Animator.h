#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Names a parameter either by name or by its hash (AnimatorController::StringToHash), so game
// code can keep hashed names in a constant table.
class AnimatorParamKey {
public:
    AnimatorParamKey(std::string_view name) : name_(name), hash_(0), byName_(true) {}
    AnimatorParamKey(const char* name) : AnimatorParamKey(std::string_view(name)) {}
    AnimatorParamKey(const std::string& name) : AnimatorParamKey(std::string_view(name)) {}
    AnimatorParamKey(int hash) : hash_(hash), byName_(false) {}

    std::optional<std::size_t> Resolve(const AnimatorController& controller) const;
    std::string Describe() const;

private:
    std::string_view name_;
    int hash_;
    bool byName_;
};

// Runs an animator controller on clip lengths alone: no poses are computed, so the same states
// and transitions happen with and without graphics. Advanced by Update with the frame's
// (scaled) delta time.
//
// Each Update: time advances by dt x speed x state speed; a running blend ends when its
// duration has passed; then, when no blend is running, the first transition whose conditions
// hold is taken (any-state transitions before the current state's, each group in document
// order). At most one transition starts per Update. Taking a transition resets the triggers
// its conditions used; a trigger stays set until then or until ResetTrigger.
//
// Notices: a state change makes the current state the target at once and posts "exit old" then
// "enter new". Notices posted from inside a listener are delivered after the ones before them,
// so the order stays exit, enter, exit, enter.
class Animator {
public:
    using StateListener = std::function<void(const std::string& stateName)>;

    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *controller_; }

    void Update(double dt);

    // Back to the default state at time 0 with every parameter at its default, then an enter
    // notice for the default state. Components call it when they are enabled.
    void Rebind();

    bool SetTrigger(AnimatorParamKey key);
    bool ResetTrigger(AnimatorParamKey key);
    bool SetBool(AnimatorParamKey key, bool value);
    bool SetFloat(AnimatorParamKey key, float value);
    bool SetInteger(AnimatorParamKey key, int value);
    // Triggers read as bools: true while set.
    bool GetBool(AnimatorParamKey key) const;
    float GetFloat(AnimatorParamKey key) const;
    int GetInteger(AnimatorParamKey key) const;

    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }

    // Jumps to the state at the normalised time (a replay when it is the current state) and
    // cancels a running blend. Unknown state: a warning and false.
    bool Play(std::string_view stateName, double normalizedTime = 0.0);

    const std::string& CurrentStateName() const;
    bool IsName(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // Seconds in the current state divided by its clip length; goes past 1 (a looping state
    // counts its loops, a finished one stays past its end).
    double NormalizedTime() const;
    double CurrentStateLength() const;
    bool IsInTransition() const { return blend_.has_value(); }

    std::size_t AddStateEnterListener(StateListener listener);
    std::size_t AddStateExitListener(StateListener listener);
    void RemoveListener(std::size_t id);

private:
    struct Blend {
        std::size_t from;
        double elapsed;
        double duration;
    };
    struct Listener {
        std::size_t id;
        bool enter;
        StateListener callback;
    };
    struct Notice {
        bool enter;
        std::size_t state;
    };

    bool SetValue(AnimatorParamKey key, AnimatorParameterType type, double value, const char* op);
    std::optional<double> GetValue(AnimatorParamKey key, AnimatorParameterType type,
                                   const char* op) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition, double before, double now) const;
    const AnimatorTransition* FindTransition(double before, double now) const;
    void Enter(std::size_t state, double normalizedTime);
    void DeliverNotices();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<double> values_;
    std::size_t state_;
    double time_ = 0.0;  // seconds in the current state, at its own speed
    std::optional<Blend> blend_;
    float speed_ = 1.0f;
    std::vector<Listener> listeners_;
    std::size_t nextListenerId_ = 1;
    std::deque<Notice> notices_;
    bool delivering_ = false;
};

}  // namespace engine

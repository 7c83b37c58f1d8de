#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The state of work that finishes in a later frame (a scene or resource load). Completion
// callbacks run on the main thread, once; one added after completion runs at once.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

    void OnCompleted(std::function<void(const AsyncOperation&)> callback) {
        if (done_) {
            callback(*this);
        } else {
            callbacks_.push_back(std::move(callback));
        }
    }

    void Complete() { Finish(false, {}); }
    void Fail(std::string error) { Finish(true, std::move(error)); }

private:
    void Finish(bool failed, std::string error) {
        if (done_) {
            return;
        }
        done_ = true;
        failed_ = failed;
        error_ = std::move(error);
        auto callbacks = std::move(callbacks_);
        for (auto& c : callbacks) {
            c(*this);
        }
    }

    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<std::function<void(const AsyncOperation&)>> callbacks_;
};

}  // namespace engine

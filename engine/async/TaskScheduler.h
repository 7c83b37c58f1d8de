#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class PromiseBase;

enum class TaskPhase { Update, EndOfFrame };

// Resumes tasks waiting on frames, time and conditions. The frame loop calls RunUpdate once
// per frame after the update streams, and RunEndOfFrame after rendering; tests call them with
// `Time::AdvanceFrame` in between. A wait registered during a run is first checked at the next
// run, so a task resumes at most once per phase per frame.
class TaskScheduler {
public:
    static void RunUpdate();
    static void RunEndOfFrame();
    static std::size_t PendingCount();
    // Ends every waiting task as cancelled (their frames are freed); for shutdown and tests.
    static void Reset();

    struct Wait {
        std::function<bool()> ready;
        PromiseBase* promise = nullptr;
        std::exception_ptr* error = nullptr;  // where a throwing condition's error goes
        bool alive = true;
    };
    // Used by the awaitables.
    static std::weak_ptr<Wait> Add(TaskPhase phase, std::function<bool()> ready,
                                   PromiseBase* promise, std::exception_ptr* error);
    static void Remove(const std::weak_ptr<Wait>& wait);
    static bool IsShuttingDown();
};

}  // namespace engine

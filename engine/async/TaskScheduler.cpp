/*
 * Polls waiting tasks, kept in one list per phase. Add appends an entry, Run resumes the tasks
 * whose condition holds, and Reset ends those that are left. Entries are marked dead first and
 * erased once no pass is active, because resumed tasks can add or remove waits while a list is
 * being walked.
 */
#include "engine/async/TaskScheduler.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/async/Task.h"

namespace engine {
namespace {

struct Scheduler {
    std::array<std::vector<std::shared_ptr<TaskScheduler::Wait>>, 2> waits;
    int depth = 0;
    bool shuttingDown = false;
};

Scheduler& TheScheduler() {
    static Scheduler scheduler;
    return scheduler;
}

void Compact() {
    for (auto& list : TheScheduler().waits) {
        std::erase_if(list, [](const auto& w) { return !w->alive; });
    }
}

void Run(TaskPhase phase) {
    auto& s = TheScheduler();
    auto& list = s.waits[static_cast<std::size_t>(phase)];
    ++s.depth;
    // The count is fixed here, so waits added by tasks resumed in this pass are left for a later
    // one.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy keeps the entry alive, and indexing survives a reallocation when a task adds a
        // wait.
        auto wait = list[i];
        if (!wait->alive) {
            continue;
        }
        bool ready = false;
        try {
            ready = wait->ready();
        } catch (...) {
            *wait->error = std::current_exception();
            // A condition that throws counts as ready, so the task is resumed with the exception
            // stored for it.
            ready = true;
        }
        if (!ready) {
            continue;
        }
        // Marked dead before resuming, so a nested pass does not resume it again.
        wait->alive = false;
        wait->promise->ResumeHandle().resume();
    }
    if (--s.depth == 0) {
        Compact();
    }
}

}  // namespace

void TaskScheduler::RunUpdate() {
    Run(TaskPhase::Update);
}
void TaskScheduler::RunEndOfFrame() {
    Run(TaskPhase::EndOfFrame);
}

std::size_t TaskScheduler::PendingCount() {
    std::size_t n = 0;
    for (const auto& list : TheScheduler().waits) {
        n += static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(), [](const auto& w) { return w->alive; }));
    }
    return n;
}

void TaskScheduler::Reset() {
    auto& s = TheScheduler();
    s.shuttingDown = true;
    ++s.depth;
    bool found = true;
    // Ending a task can run others that start new waits, so the sweeps repeat until one finds
    // nothing alive.
    while (found) {
        found = false;
        for (auto& list : s.waits) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto wait = list[i];
                if (wait->alive) {
                    found = true;
                    wait->alive = false;
                    wait->promise->Kill().resume();
                }
            }
        }
    }
    --s.depth;
    for (auto& list : s.waits) {
        list.clear();
    }
    s.shuttingDown = false;
}

std::weak_ptr<TaskScheduler::Wait> TaskScheduler::Add(TaskPhase phase, std::function<bool()> ready,
                                                      PromiseBase* promise,
                                                      std::exception_ptr* error) {
    // The promise and error pointers are not owned and are used while the entry is alive, so
    // Remove must come before either goes away.
    auto wait = std::make_shared<Wait>(Wait{std::move(ready), promise, error, true});
    TheScheduler().waits[static_cast<std::size_t>(phase)].push_back(wait);
    return wait;
}

void TaskScheduler::Remove(const std::weak_ptr<Wait>& wait) {
    auto w = wait.lock();
    if (!w || !w->alive) {
        return;
    }
    w->alive = false;
    if (TheScheduler().depth == 0) {
        Compact();
    }
}

bool TaskScheduler::IsShuttingDown() {
    return TheScheduler().shuttingDown;
}

}  // namespace engine

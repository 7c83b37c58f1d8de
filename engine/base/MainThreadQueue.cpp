/*
 * Passes closures from posting threads to whichever thread drains, through one process-wide list
 * whose mutex also guards the main thread's id.
 */
#include "engine/base/MainThreadQueue.h"

#include "engine/data/Log.h"

#include <exception>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    // Taken from the thread whose call first creates the queue, until SetMainThread replaces it.
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().items.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> items;
    {
        // Held only for the swap, so a running item can call Post without deadlocking.
        std::lock_guard lock(TheQueue().mutex);
        items.swap(TheQueue().items);
    }
    for (auto& item : items) {
        // A std::exception is logged and the later items still run; the failed one counts in the
        // result.
        try {
            item();
        } catch (const std::exception& e) {
            Debug::LogException(fmt::format("main-thread work failed: {}", e.what()));
        }
    }
    return items.size();
}

std::size_t MainThreadQueue::Pending() {
    std::lock_guard lock(TheQueue().mutex);
    return TheQueue().items.size();
}

bool MainThreadQueue::IsMainThread() {
    std::lock_guard lock(TheQueue().mutex);
    return TheQueue().mainThread == std::this_thread::get_id();
}

void MainThreadQueue::SetMainThread(std::thread::id id) {
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().mainThread = id;
}

}  // namespace engine

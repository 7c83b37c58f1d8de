#pragma once

#include "engine/base/MainThreadQueue.h"

#include <chrono>
#include <thread>

namespace engine::testing {

// Plays the frame loop for tests: drains the main-thread queue until `done` holds or the time
// runs out. Returns whether `done` held.
template <class Predicate>
bool DrainUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MainThreadQueue::Drain();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace engine::testing

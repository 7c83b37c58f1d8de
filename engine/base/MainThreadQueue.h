#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work that other threads (network, HTTP workers) hand to the main thread. The frame loop
// drains it once per frame, in the order posted; a test without a loop drains it by hand.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted before this call; work posted while draining waits for the next.
    // Returns how many items ran.
    static std::size_t Drain();
    static std::size_t Pending();
    // The thread that runs game logic: the one that started the process unless set.
    static bool IsMainThread();
    static void SetMainThread(std::thread::id id);
};

}  // namespace engine

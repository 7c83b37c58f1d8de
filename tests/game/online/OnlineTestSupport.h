/*
 * Lets tests run asynchronous requests to their end on the test thread against an HTTP server in
 * the same process. Waiting means playing frames, because tasks advance only while the queue and
 * the scheduler are run. The server answers on threads of its own, so its records are shared
 * between threads and sit behind one mutex, while the test's handler runs outside that mutex.
 */
#pragma once

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

// Plays frames (main-thread queue, then the task scheduler's update run) until `done` holds
// or five seconds pass. Returns whether `done` held.
inline bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        engine::MainThreadQueue::Drain();
        // Game time moves a thirtieth of a second per pass while the real sleep is about a
        // millisecond, so a wait of one game second takes 30 passes and far less real time.
        engine::Time::AdvanceFrame(1.0f / 30.0f);
        engine::TaskScheduler::RunUpdate();
        if (!done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

// Plays frames on the calling thread until the task completes, then hands out its result. A
// timeout becomes an exception, so GetResult is not reached on an unfinished task.
template <class T>
T Await(const engine::Task<T>& task) {
    if (!PumpUntil([&task] { return task.IsCompleted(); })) {
        throw std::runtime_error("the request did not finish in time");
    }
    return task.GetResult();
}

// A loopback HTTP server whose answers the test writes, recording what it was sent.
class ScriptedServer {
public:
    struct Seen {
        std::string method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        std::string Header(const char* name) const {
            auto it = headers.find(name);
            // An absent header and an empty one both give an empty string; HasHeader tells them
            // apart.
            return it == headers.end() ? std::string() : it->second;
        }
        bool HasHeader(const char* name) const { return headers.count(name) > 0; }
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit ScriptedServer(Handler handler) : handler_(std::move(handler)) {
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The lock ends before the handler runs. Held any longer, it would let requests
                // through one at a time and MostAtOnce could not exceed 1.
                std::lock_guard lock(mutex_);
                ++inside_;
                // Two overlapping requests take `inside_` to 2 and the maximum with it; when both
                // have left, `inside_` is 0 and the maximum stays 2.
                maxInside_ = std::max(maxInside_, inside_);
                seen_.push_back({request.method, request.path, request.headers, request.body});
            }
            handler_(request, response);
            std::lock_guard lock(mutex_);
            --inside_;
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        server_.Put(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so BaseUrl is usable as soon as the
        // constructor returns.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost, and the join would wait for ever.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~ScriptedServer() {
        // Stopping ends the listen loop the thread is in; without it the join would not return.
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Seen> SeenRequests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int MostAtOnce() const {
        std::lock_guard lock(mutex_);
        return maxInside_;
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    int inside_ = 0;
    int maxInside_ = 0;
};

}  // namespace game::testing

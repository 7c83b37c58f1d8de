#pragma once

#include "engine/net/http/HttpTypes.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Sends requests from a few worker threads and hands each reply to the main thread through
// MainThreadQueue, so completion callbacks run with the frame loop's other work. Requests
// issued together run side by side (up to the worker count); callers that need one at a time
// serialize them themselves.
//
// Destruction waits for the requests already running (each bounded by its time-out); the ones
// still queued complete with HttpError::Cancelled. Either way every callback is posted once.
class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    explicit HttpClient(std::size_t workers = 4);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Never throws for a bad request: a URL that can't be read completes with
    // HttpError::BadUrl like any other failure. `onComplete` may be empty.
    void Send(HttpRequest request, Callback onComplete);

    // Requests queued or running whose replies are not yet posted.
    std::size_t Outstanding() const;

private:
    struct Job {
        HttpRequest request;
        Callback onComplete;
    };

    void WorkerLoop();
    static void Deliver(Callback onComplete, HttpResponse response);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine

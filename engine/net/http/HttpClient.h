#pragma once

#include "engine/net/http/HttpTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Sends requests from a few worker threads and hands each reply to the main thread through
// MainThreadQueue, so completion callbacks run with the frame loop's other work. Requests
// issued together run side by side (up to the worker count); callers that need one at a time
// serialize them themselves.
//
// CancelAll, and destruction, end every request queued or running at once with
// HttpError::Cancelled; every callback is posted once either way.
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

    // Ends what is queued or running now; later requests run as usual.
    void CancelAll();

private:
    struct Job {
        HttpRequest request;
        Callback onComplete;
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    };

    void WorkerLoop();
    static void Deliver(Callback onComplete, HttpResponse response);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::shared_ptr<std::atomic<bool>>> running_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine

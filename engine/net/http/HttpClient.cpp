/*
 * Runs blocking transfers on a pool of threads and passes their results to the main thread. A job
 * moves from queue_ to a worker, which enters its cancel flag in running_, performs the transfer,
 * posts the reply and then drops the flag. mutex_ guards the queue, the running flags and
 * stopping_, and is not held during transfers or while replies are posted.
 */
#include "engine/net/http/HttpClient.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/net/http/HttpTransfer.h"

namespace engine {

HttpClient::HttpClient(std::size_t workers) {
    if (workers == 0) {
        workers = 1;
    }
    workers_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
    }
}

HttpClient::~HttpClient() {
    {
        // Set under the lock, so a worker about to wait either sees it or is already waiting when
        // the wake-up comes.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    CancelAll();
    wake_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

void HttpClient::CancelAll() {
    std::deque<Job> abandoned;
    {
        std::lock_guard lock(mutex_);
        abandoned.swap(queue_);
        for (auto& flag : running_) {
            flag->store(true);
        }
    }
    for (auto& job : abandoned) {
        HttpResponse response;
        response.networkError = true;
        response.error = HttpError::Cancelled;
        response.errorText = "the request was cancelled before it ran";
        Deliver(std::move(job.onComplete), std::move(response));
    }
}

void HttpClient::Send(HttpRequest request, Callback onComplete) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{std::move(request), std::move(onComplete)});
    }
    wake_.notify_one();
}

std::size_t HttpClient::Outstanding() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_.size();
}

void HttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue after the wait means stopping_ is set; jobs still queued would be run
            // first.
            if (queue_.empty()) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            // Done under the same lock as the pop, so CancelAll finds a job either queued or
            // running, not in between.
            running_.push_back(job.cancelled);
        }
        HttpResponse response = PerformBlocking(job.request, job.cancelled.get());
        Deliver(std::move(job.onComplete), std::move(response));
        std::lock_guard lock(mutex_);
        std::erase(running_, job.cancelled);
    }
}

void HttpClient::Deliver(Callback onComplete, HttpResponse response) {
    if (!onComplete) {
        return;
    }
    MainThreadQueue::Post(
        [onComplete = std::move(onComplete), response = std::move(response)]() mutable {
            onComplete(std::move(response));
        });
}

}  // namespace engine

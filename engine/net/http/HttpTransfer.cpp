/*
 * Carries out one request on the calling thread and turns the outcome into an HttpResponse.
 * PerformBlocking parses the URL, then reads a local file or sends over HTTP, with maxReplyBytes
 * as the limit for the body. During an HTTP exchange a second thread watches the deadline and the
 * cancel flag and stops the client when either calls for it. The sending thread joins that watcher
 * before it decides what to report.
 */
#include "engine/net/http/HttpTransfer.h"

#include "engine/net/http/Url.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace engine {
namespace {

HttpResponse Failure(HttpError error, std::string text, int status = 0) {
    HttpResponse response;
    response.status = status;
    // A missing file is answered like an HTTP 404, so it is the one error not marked as a network
    // error.
    response.networkError = error != HttpError::FileNotFound;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

HttpResponse ReadFile(const ParsedUrl& url, std::size_t cap) {
    std::ifstream file(url.filePath, std::ios::binary);
    if (!file) {
        return Failure(HttpError::FileNotFound, "cannot open " + url.filePath, 404);
    }
    std::error_code ec;
    if (auto size = std::filesystem::file_size(url.filePath, ec); !ec && size > cap) {
        return Failure(HttpError::TooLarge,
                       url.filePath + " is larger than " + std::to_string(cap) + " bytes");
    }
    std::ostringstream content;
    // An empty file sets the fail bit on content, not on file, so it still comes back as 200 with
    // an empty body.
    content << file.rdbuf();
    if (file.bad()) {
        return Failure(HttpError::FileNotFound, "cannot read " + url.filePath, 404);
    }
    HttpResponse response;
    response.status = 200;
    response.body = content.str();
    return response;
}

// Sorts the library's errors into the kinds callers see. Read covers both a time-out and a lost
// peer, so the time spent decides: with a 10 second limit, a failure after 9.95 seconds or more is
// TimedOut and one after 3 seconds is Transfer.
HttpError Classify(httplib::Error error, std::chrono::steady_clock::duration elapsed,
                   int timeoutSeconds) {
    switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::BindIPAddress:
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return HttpError::ConnectionFailed;
        case httplib::Error::ConnectionTimeout:
            return HttpError::TimedOut;
        case httplib::Error::Read:
            // A read that gave up after the whole allowance is the time-out; a shorter one
            // means the peer went away.
            if (elapsed >= std::chrono::seconds(timeoutSeconds) - std::chrono::milliseconds(50)) {
                return HttpError::TimedOut;
            }
            return HttpError::Transfer;
        default:
            return HttpError::Transfer;
    }
}

// Ends a transfer from outside when its deadline passes or it is cancelled: the library's
// own time-outs bound each read, not the exchange, so a peer that drips bytes would hold it.
class TransferWatch {
public:
    // The watching thread uses client and cancelled in place, so both must outlive this object;
    // cancelled may be null.
    TransferWatch(httplib::Client& client, std::chrono::steady_clock::time_point deadline,
                  const std::atomic<bool>* cancelled)
        : client_(client), deadline_(deadline), cancelled_(cancelled),
          thread_([this] { Watch(); }) {}
    ~TransferWatch() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    TransferWatch(const TransferWatch&) = delete;
    TransferWatch& operator=(const TransferWatch&) = delete;

    bool TimedOut() const { return timedOut_; }
    bool Cancelled() const { return cancelledNow_; }

private:
    static constexpr std::chrono::milliseconds kPoll{20};

    void Watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            // Releases the lock while waiting, so the destructor can set done_; its notify ends
            // the wait early, and a finished transfer isn't held up for a whole poll.
            wake_.wait_for(lock, kPoll);
            if (done_) {
                return;
            }
            if (cancelled_ != nullptr && cancelled_->load()) {
                cancelledNow_ = true;
            } else if (std::chrono::steady_clock::now() >= deadline_) {
                timedOut_ = true;
            } else {
                continue;
            }
            // Again at every poll until the transfer gives up: one stopped while it was still
            // connecting has no socket to shut yet.
            client_.stop();
        }
    }

    httplib::Client& client_;
    std::chrono::steady_clock::time_point deadline_;
    const std::atomic<bool>* cancelled_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> timedOut_ = false;
    std::atomic<bool> cancelledNow_ = false;
    // Declared last: the thread starts in the initializer list and uses the members above at once,
    // so they must be built already.
    std::thread thread_;
};

std::optional<std::uint64_t> ContentLength(const httplib::Response& response) {
    if (!response.has_header("Content-Length")) {
        return std::nullopt;
    }
    const std::string text = response.get_header_value("Content-Length");
    std::uint64_t length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole text must be a number that fits 64 bits. An empty value, "12a" or an overflow
    // counts as no declared length, which leaves the cap to the chunk check in SendHttp.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return length;
}

HttpResponse SendHttp(const HttpRequest& request, const ParsedUrl& url,
                      const std::atomic<bool>* cancelled) {
    httplib::Client client(url.Origin());
    // Zero or less becomes one second. The same number bounds connecting, each read and write, and
    // the whole exchange.
    int timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 1;
    client.set_connection_timeout(timeout, 0);
    client.set_read_timeout(timeout, 0);
    client.set_write_timeout(timeout, 0);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);

    httplib::Request out;
    out.path = url.target;
    std::string contentType;
    for (const auto& [name, value] : request.headers) {
        // If neither name sorts before the other, they are equal apart from case. Content-Type is
        // held back because Post and Put add their own and out.headers can hold repeats; Post
        // keeps to the form type, while Put prefers the caller's value.
        if (CaseInsensitiveLess{}(name, "Content-Type") ||
            CaseInsensitiveLess{}("Content-Type", name)) {
            out.headers.emplace(name, value);
        } else {
            contentType = value;
        }
    }
    switch (request.method) {
        case HttpMethod::Get:
            out.method = "GET";
            break;
        case HttpMethod::Post:
            out.method = "POST";
            out.body = EncodeForm(request.form);
            out.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
            break;
        case HttpMethod::Put:
            out.method = "PUT";
            out.body = request.body;
            out.headers.emplace("Content-Type",
                                contentType.empty() ? request.contentType : contentType);
            break;
    }

    // Nothing past the cap is kept or read: a declared length over it ends the exchange at the
    // headers, an undeclared one at the first chunk past it.
    const std::uint64_t cap = request.maxReplyBytes;
    bool tooLarge = false;
    std::string body;
    out.response_handler = [&](const httplib::Response& headers) {
        auto length = ContentLength(headers);
        // With a cap of 1000, a declared 1000 goes on and 1001 ends here; a reply without a usable
        // length goes on too.
        tooLarge = length && *length > cap;
        return !tooLarge;
    };
    out.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        // Tested before appending, so body never grows past cap: 900 bytes held and 200 arriving
        // end a transfer capped at 1000.
        if (body.size() + size > cap) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    };

    auto started = std::chrono::steady_clock::now();
    httplib::Response reply;
    httplib::Error error = httplib::Error::Success;
    bool sent = false;
    bool timedOut = false;
    bool stopped = false;
    {
        // Lives only as long as the send: leaving this block joins the watcher, so the client
        // isn't stopped or used by it afterwards.
        TransferWatch watch(client, started + std::chrono::seconds(timeout), cancelled);
        sent = client.send(out, reply, error);
        timedOut = watch.TimedOut();
        stopped = watch.Cancelled();
    }
    // Cancellation, size and deadline are tested before sent, since each of them can make send
    // fail as well, and Classify would then report a less exact error.
    if (stopped) {
        return Failure(HttpError::Cancelled, "the request was cancelled");
    }
    if (tooLarge) {
        return Failure(HttpError::TooLarge,
                       "the reply is larger than " + std::to_string(cap) + " bytes");
    }
    if (timedOut) {
        return Failure(HttpError::TimedOut, "no complete reply within " +
                                                std::to_string(timeout) + " s");
    }
    if (!sent) {
        HttpError kind = Classify(error, std::chrono::steady_clock::now() - started, timeout);
        return Failure(kind, httplib::to_string(error));
    }
    HttpResponse response;
    // Whatever status the server sends counts as a reply, 404 and 500 included.
    response.status = reply.status;
    response.body = std::move(body);
    for (const auto& [name, value] : reply.headers) {
        response.headers.emplace(name, value);  // the first of repeated headers wins
    }
    return response;
}

}  // namespace

// Blocks until the request is done. With a null cancelled it can't be stopped early, and a file
// read doesn't look at the flag.
HttpResponse PerformBlocking(const HttpRequest& request, const std::atomic<bool>* cancelled) {
    std::string whyNot;
    auto url = ParseUrl(request.url, &whyNot);
    if (!url) {
        return Failure(HttpError::BadUrl, whyNot);
    }
    // An exception that escaped a worker thread would end the program, so it becomes a Transfer
    // failure instead.
    try {
        if (url->IsFile()) {
            return ReadFile(*url, request.maxReplyBytes);
        }
        if (cancelled != nullptr && cancelled->load()) {
            return Failure(HttpError::Cancelled, "the request was cancelled");
        }
        return SendHttp(request, *url, cancelled);
    } catch (const std::exception& e) {
        return Failure(HttpError::Transfer, e.what());
    }
}

}  // namespace engine

#pragma once

#include "game/core/Singleton.h"
#include "game/online/RequestMethod.h"
#include "game/online/Responses.h"
#include "game/online/WebSettings.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/JsonRecord.h"
#include "engine/net/http/HttpTypes.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {
class HttpClient;
}

namespace game {

// Handed to a request's error callback when the service could not be reached or answered
// with a status outside 200..204; its text is the error record's `error`.
class ApiConnectionError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A reply that arrived but can't be read (a body that is not the record, a "CurVersion" that
// is not a version). The request's task faults with it.
class ApiReplyError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace api_detail {

struct Exchange {
    std::string path;
    int status = 0;
    bool networkError = false;
    std::string rawBody;
    // The body as the record reads it: "{}" for none, a bare array wrapped as "arr".
    std::string text;
    engine::HttpHeaders headers;

    bool Succeeded() const { return !networkError && status >= 200 && status <= 204; }
};

// What the client and its running requests share, so a request still in flight keeps it.
class Session {
public:
    Session();
    ~Session();

    WebSettings settings;
    int timeoutSeconds = 10;
    std::deque<std::string> ticketQueue;
    engine::Ref<engine::GameObject> loadingIndicator;
    std::string authToken;
    // Set by CancelAll: every request ends at once, unsent.
    bool cancelled = false;

    std::string BuildUrl(std::string_view path) const;
    std::string Enter();
    void Leave(const std::string& ticket);
    // Waits for the ticket's turn, sends, and returns the reply (logged, never thrown).
    static engine::Task<Exchange> Send(std::shared_ptr<Session> self, RequestMethod method,
                                       std::string url, std::string path, engine::FormFields form,
                                       std::string ticket);
    // The error text of a failed exchange; a long body is cut, its length said.
    static std::string ConnectionError(const Exchange& exchange);
    void CancelAll();
    [[noreturn]] static void Unreadable(const Exchange& exchange, const std::string& why);
    // Maintenance, new version and token from the reply headers; throws ApiReplyError.
    void ApplyHeaders(ReponseBase& record, const Exchange& exchange);

private:
    std::unique_ptr<engine::HttpClient> http_;
};

// Takes the ticket out of the queue however the request ends (also when it is cancelled).
class TicketHold {
public:
    TicketHold(std::shared_ptr<Session> session, std::string ticket)
        : session_(std::move(session)), ticket_(std::move(ticket)) {}
    ~TicketHold() { Release(); }
    TicketHold(const TicketHold&) = delete;
    TicketHold& operator=(const TicketHold&) = delete;
    void Release() {
        if (session_) {
            session_->Leave(ticket_);
            session_.reset();
        }
    }
    const std::string& Ticket() const { return ticket_; }

private:
    std::shared_ptr<Session> session_;
    std::string ticket_;
};

void LogError(std::exception_ptr error);

}  // namespace api_detail

// The game's one client of its web service. Every call goes through `Request`, which runs
// the requests strictly one at a time in the order they were issued, sends the token the
// service last gave back in "Authorization", and turns the reply into a record:
//
//   auto me = co_await ApiClient::I().Request<PlayerMeResponse>(RequestMethod::Get,
//                                                               ApiPaths::PlayersMe);
//   if (me.IsError()) ...          // no connection, or a status outside 200..204
//
// Service and transport failures come back as a record whose `error` says what happened;
// only a reply that can't be read makes the task fault. Either way the next request runs.
// Everything happens on the main thread; the blocking transfer runs on a worker.
class ApiClient : public Singleton<ApiClient> {
public:
    using Form = engine::FormFields;
    using ErrorCallback = std::function<void(std::exception_ptr)>;

    // Where the service is and what "players/auth" sends; set once at start-up.
    void Configure(WebSettings settings);
    const std::string& BaseUrl() const { return session_->settings.baseUrl; }
    const std::string& Magic() const { return session_->settings.magic; }
    // The game's web site, where the in-app pages are.
    const std::string& SiteUrl() const { return session_->settings.Site(); }
    // Longest nickname the service takes, in characters.
    int MaxNicknameLength() const { return session_->settings.maxNicknameLength; }
    // The absolute address of a path; in file mode the file that stands for it.
    std::string BuildUrl(std::string_view path) const { return session_->BuildUrl(path); }

    // Shown while a request runs; an object that has been destroyed counts as none.
    engine::GameObject* LoadingIndicator() const { return session_->loadingIndicator.Get(); }
    void SetLoadingIndicator(engine::GameObject* indicator) {
        session_->loadingIndicator = indicator;
    }

    int TimeoutSeconds() const { return session_->timeoutSeconds; }
    void SetTimeoutSeconds(int seconds) { session_->timeoutSeconds = seconds; }
    // Tickets of the requests waiting or running, oldest (the running one) first.
    const std::deque<std::string>& TicketQueue() const { return session_->ticketQueue; }
    bool HasAuthToken() const { return !session_->authToken.empty(); }

    // For quitting: the request under way and those waiting end at once as failed replies
    // (status 0), and later ones fail unsent.
    void CancelAll() { session_->CancelAll(); }

    // `onError` (a logger when absent) hears a connection error before the record comes back;
    // `onSuccess` gets every record that comes back, error records included.
    template <class T>
    engine::Task<T> Request(RequestMethod method, std::string path, Form form = {},
                            std::function<void(const T&)> onSuccess = {},
                            ErrorCallback onError = {}) {
        static_assert(std::is_base_of_v<ReponseBase, T>, "replies derive from ReponseBase");
        return Run<T>(session_, method, std::move(path), std::move(form), std::move(onSuccess),
                      std::move(onError));
    }

    // Request, with a fault logged instead of returned.
    template <class T>
    void RequestAndForget(RequestMethod method, std::string path, Form form = {},
                          std::function<void(const T&)> onSuccess = {},
                          ErrorCallback onError = {}) {
        Request<T>(method, std::move(path), std::move(form), std::move(onSuccess),
                   std::move(onError))
            .Forget();
    }

private:
    friend class Singleton<ApiClient>;
    ApiClient();

    template <class T>
    static engine::Task<T> Run(std::shared_ptr<api_detail::Session> session, RequestMethod method,
                               std::string path, Form form, std::function<void(const T&)> onSuccess,
                               ErrorCallback onError) {
        std::string url = session->BuildUrl(path);
        api_detail::TicketHold hold(session, session->Enter());
        // The task is held in a local rather than awaited as a temporary: GCC 12 can destroy
        // the temporaries of a co_await expression twice.
        auto sending = api_detail::Session::Send(session, method, std::move(url), path,
                                                 std::move(form), hold.Ticket());
        api_detail::Exchange exchange = co_await sending;
        T record{};
        if (exchange.Succeeded()) {
            auto read = engine::FromJson<T>(exchange.text);
            if (!read) {
                api_detail::Session::Unreadable(exchange, read.Error().ToString());
            }
            record = std::move(read).Value();
        } else {
            record.error = api_detail::Session::ConnectionError(exchange);
            auto error = std::make_exception_ptr(ApiConnectionError(record.error));
            onError ? onError(error) : api_detail::LogError(error);
        }
        session->ApplyHeaders(record, exchange);
        hold.Release();
        if (onSuccess) {
            onSuccess(record);
        }
        co_return record;
    }

    std::shared_ptr<api_detail::Session> session_;
};

}  // namespace game

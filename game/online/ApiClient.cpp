/*
 * Carries out web requests one after another, through state they share in a Session. A request
 * takes a ticket with Enter; Send waits until that ticket is at the front of the queue, sends with
 * the latest token, logs the reply and returns it as an Exchange. ApplyHeaders then takes
 * maintenance, version and token from the reply headers, before Leave lets the next request go.
 */
#include "game/online/ApiClient.h"

#include "game/core/Game.h"
#include "game/core/GameConstants.h"
#include "game/online/ApiPaths.h"
#include "game/online/DialogTexts.h"
#include "game/online/Nickname.h"
#include "game/online/VersionNumber.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Wait.h"
#include "engine/data/Json.h"
#include "engine/data/Log.h"
#include "engine/net/http/HttpClient.h"
#include "engine/data/Prefs.h"
#include "engine/net/http/Url.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace game {
namespace api_detail {
namespace {

constexpr std::string_view kRedacted = "[redacted]";
constexpr std::string_view kFileScheme = "file://";
// A logged reply is cut here; the log says how long it was.
constexpr std::size_t kLoggedReplyBytes = 4096;
// The service's refusal of a stored serial id it can't read.
constexpr std::string_view kMalformedSerialId = "serialId is not well formed";

// The authentication reply is the player's credentials, whole; elsewhere only these members.
bool IsSecretPath(std::string_view path) {
    return path == ApiPaths::PlayersAuth;
}
bool IsSecretMember(std::string_view name) {
    return name == "serialId" || name == "token";
}

bool RedactMembers(nlohmann::json& value) {
    bool changed = false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsSecretMember(it.key()) && !it->is_null()) {
                *it = kRedacted;
                changed = true;
            } else {
                // The recursive call stands first: with `changed` in front, the first hit would
                // short-circuit the rest and leave their secrets in.
                changed = RedactMembers(*it) || changed;
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            changed = RedactMembers(element) || changed;
        }
    }
    return changed;
}

std::string LoggableText(std::string_view path, const std::string& text) {
    if (IsSecretPath(path)) {
        return std::string(kRedacted);
    }
    auto parsed = engine::ParseJson(text);
    if (parsed && RedactMembers(parsed.Value())) {
        return engine::DumpJson(parsed.Value());
    }
    return text;
}

std::string CutForLog(std::string text) {
    if (text.size() <= kLoggedReplyBytes) {
        return text;
    }
    const std::size_t full = text.size();
    // A byte of the form 10xxxxxx continues a UTF-8 character. If a three-byte character starts at
    // 4095, byte 4096 is such a byte, so the cut goes back to 4095 and drops the character whole.
    std::size_t cut = kLoggedReplyBytes;
    // Not inside a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    return fmt::format("{0}... ({1} bytes in all)", text, full);
}

// A player whose stored serial id the service calls malformed would stay offline on every
// start; without it the next start registers afresh.
void ForgetRefusedSerialId(const Exchange& exchange) {
    // All three signs are needed: a lost connection or another kind of refusal leaves the stored
    // id in place.
    if (exchange.path != ApiPaths::PlayersAuth || exchange.status != 400 ||
        exchange.rawBody.find(kMalformedSerialId) == std::string::npos) {
        return;
    }
    const std::string key = GameConstants::SerialIdKey();
    if (engine::Prefs::HasKey(key)) {
        engine::Prefs::DeleteKey(key);
        engine::Prefs::Save();
        engine::Debug::LogWarning(
            "!! the web service refused the stored serial id as malformed; it is forgotten, and "
            "the next start registers afresh");
    }
}

// Two 64-bit numbers, zero-padded to 16 hex digits each, 32 in all. Send and Leave know a request
// by this text alone, so two queued requests must not share one.
std::string NewTicket() {
    static std::mt19937_64 random{std::random_device{}()};
    return fmt::format("{:016x}{:016x}", random(), random());
}

engine::HttpMethod ToHttp(RequestMethod method) {
    switch (method) {
        case RequestMethod::Post:
            return engine::HttpMethod::Post;
        case RequestMethod::Put:
            return engine::HttpMethod::Put;
        case RequestMethod::Get:
            break;
    }
    return engine::HttpMethod::Get;
}

}  // namespace

Session::Session() : http_(std::make_unique<engine::HttpClient>(1)) {}

Session::~Session() = default;

std::string Session::BuildUrl(std::string_view path) const {
    std::string url = fmt::format("{0}/{1}", settings.baseUrl, path);
    engine::Debug::Log("Sending url : {0}", url);
    if (settings.baseUrl.find(kFileScheme) != std::string::npos) {
        std::string file(path);
        std::replace(file.begin(), file.end(), '/', '_');
        url = fmt::format("{0}/{1}.json", settings.baseUrl, file);
        engine::Debug::Log(" => Converted : {0}", url);
    }
    return url;
}

std::string Session::Enter() {
    ticketQueue.push_back(NewTicket());
    return ticketQueue.back();
}

void Session::Leave(const std::string& ticket) {
    // A cancelled request may leave from the middle of the queue, so the ticket is searched for
    // instead of popping the front; one no longer there is ignored.
    auto it = std::find(ticketQueue.begin(), ticketQueue.end(), ticket);
    if (it != ticketQueue.end()) {
        ticketQueue.erase(it);
    }
}

// The arguments are taken by value because the coroutine goes on after the call; `self` keeps the
// session alive across the waits. The ticket must come from Enter and stay queued until this
// returns, or the first wait never ends.
engine::Task<Exchange> Session::Send(std::shared_ptr<Session> self, RequestMethod method,
                                     std::string url, std::string path, engine::FormFields form,
                                     std::string ticket) {
    co_await engine::Wait::Until([&self, &ticket] {
        return !self->ticketQueue.empty() && self->ticketQueue.front() == ticket;
    });

    // In file mode a Post or Put becomes a plain read, and its form fields are then not sent.
    if (self->settings.baseUrl.find(kFileScheme) != std::string::npos) {
        method = RequestMethod::Get;
    }
    if (path == ApiPaths::PlayersStart) {
        for (auto& [name, value] : form) {
            if (name != "nickname") {
                continue;
            }
            std::string fitted = FitNickname(value, self->settings.maxNicknameLength);
            if (fitted.size() != value.size()) {
                engine::Debug::LogWarning("!! nickname cut to the service's {0} characters",
                                          self->settings.maxNicknameLength);
                value = std::move(fitted);
            }
        }
    }
    engine::HttpRequest request;
    request.method = ToHttp(method);
    request.url = std::move(url);
    if (method == RequestMethod::Post) {
        request.form = std::move(form);
    } else if (method == RequestMethod::Put) {
        request.body = engine::EncodeForm(form);
        request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    }
    // Read only now that the turn has come, so a token from the reply just before is already used.
    if (!self->authToken.empty()) {
        request.headers["Authorization"] = self->authToken;
    }
    request.headers["Cache-Control"] = "no-cache";
    request.timeoutSeconds = self->timeoutSeconds;
    request.maxReplyBytes = self->settings.maxReplyBytes;

    if (auto* indicator = self->loadingIndicator.Get()) {
        indicator->SetActive(true);
    }
    engine::TaskCompletionSource<engine::HttpResponse> reply;
    // Tested after the wait, so requests that were queued when CancelAll ran each get their turn
    // and end here as a failed reply.
    if (self->cancelled) {
        engine::HttpResponse refused;
        refused.networkError = true;
        refused.error = engine::HttpError::Cancelled;
        refused.errorText = "the web client is shutting down";
        reply.TrySetResult(std::move(refused));
    } else {
        self->http_->Send(std::move(request), [reply](engine::HttpResponse response) {
            reply.TrySetResult(std::move(response));
        });
    }
    auto replied = reply.GetTask();
    engine::HttpResponse response = co_await replied;
    // Looked up again, since the object may have been destroyed or exchanged during the transfer.
    if (auto* indicator = self->loadingIndicator.Get()) {
        indicator->SetActive(false);
    }

    Exchange exchange;
    exchange.path = std::move(path);
    exchange.status = response.status;
    exchange.networkError = response.networkError;
    exchange.rawBody = std::move(response.body);
    exchange.headers = std::move(response.headers);
    // The record is read from an object, so a body of [1,2] becomes {"arr":[1,2]}. rawBody stays
    // as received for the error text and the serial id check.
    if (exchange.rawBody.empty()) {
        exchange.text = "{}";
    } else if (exchange.rawBody.front() == '[') {
        exchange.text = "{\"arr\":" + exchange.rawBody + "}";
    } else {
        exchange.text = exchange.rawBody;
    }
    if (response.error != engine::HttpError::None) {
        engine::Debug::LogWarning("!! {0} failed: {1}: {2}", exchange.path,
                                  engine::ToString(response.error), response.errorText);
    }
    // Redaction comes before the cut: JSON cut in the middle wouldn't parse, and its secrets would
    // be logged.
    engine::Debug::Log("responseCode: {0}, responseText: {1}", exchange.status,
                       CutForLog(LoggableText(exchange.path, exchange.text)));
    ForgetRefusedSerialId(exchange);
    co_return exchange;
}

std::string Session::ConnectionError(const Exchange& exchange) {
    // An empty body is shown as empty, so a failure without a reply can be told from a hidden one.
    const bool hide = IsSecretPath(exchange.path) && !exchange.rawBody.empty();
    return fmt::format("Api connection error : {0} : responseCode : {1} : {2}", exchange.path,
                       exchange.status,
                       hide ? std::string(kRedacted) : CutForLog(exchange.rawBody));
}

void Session::CancelAll() {
    // Set first, so that a request whose turn comes when the running one ends finds the flag and
    // isn't sent.
    cancelled = true;
    http_->CancelAll();
}

void Session::Unreadable(const Exchange& exchange, const std::string& why) {
    throw ApiReplyError(fmt::format("the reply of {0} (status {1}) can't be read: {2}",
                                    exchange.path, exchange.status, why));
}

// Runs for failed exchanges too, so maintenance is noticed on an error status. A missing header
// reads the same as an empty one. An unreadable version throws before the token is taken over,
// which leaves the old token in use.
void Session::ApplyHeaders(ReponseBase& record, const Exchange& exchange) {
    auto header = [&exchange](std::string_view name) {
        auto it = exchange.headers.find(name);
        return it == exchange.headers.end() ? std::string() : it->second;
    };
    if (!header("InMaintenance").empty()) {
        record.maintenance = DialogTexts::MaintenanceBody();
    }
    if (const std::string current = header("CurVersion"); !current.empty()) {
        auto theirs = VersionNumber::Parse(current);
        if (!theirs) {
            Unreadable(exchange, fmt::format("CurVersion '{0}' is not a version", current));
        }
        record.existsNewVersion = *theirs > *VersionNumber::Parse(Game::clientVersion);
    }
    if (std::string token = header("Authorization"); !token.empty()) {
        authToken = std::move(token);
    }
}

// An exception_ptr can't be looked into directly; rethrowing it is the way to reach its text. Used
// when a request has no onError of its own.
void LogError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e.what());
    } catch (...) {
        engine::Debug::LogException("unknown failure of a web request");
    }
}

}  // namespace api_detail

ApiClient::ApiClient() : session_(std::make_shared<api_detail::Session>()) {}

// A request builds its address before it queues but reads the limits at its turn, so a change in
// between would mix old and new settings; call this before the first request.
void ApiClient::Configure(WebSettings settings) {
    session_->settings = std::move(settings);
}

}  // namespace game

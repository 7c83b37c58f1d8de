/*
 * Answers the game's HTTP requests: sign-in, player data, flag purchases, battles and rankings.
 * Dispatch is the way in; it calls Answer, which finds the path in the route table built by the
 * constructor, checks method, maintenance and token, and passes the parsed fields to the route's
 * handler. Handlers check their input, call the player store and fill the reply. They refuse by
 * throwing ApiError, which Answer turns into a JSON error with its status; any other exception
 * becomes a plain 500 in Dispatch.
 */
#include "services/web/Api.h"

#include "services/web/ApiError.h"
#include "services/web/FormFields.h"
#include "services/web/LogText.h"
#include "services/web/PlayerJson.h"
#include "services/web/Secrets.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

namespace services::web {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

void SendError(HttpReply& reply, int status, const std::string& message) {
    reply.status = status;
    reply.SetContent(nlohmann::json{{"error", message}}.dump(), kJson);
}

// dump throws on text that is not valid UTF-8; Dispatch then replaces the half-filled reply with a
// 500.
void SendJson(HttpReply& reply, const nlohmann::json& body) {
    reply.status = 200;
    reply.SetContent(body.dump(), kJson);
}

// A form field that must be present, once.
const std::string& Required(const FormValues& fields, const char* name) {
    // Goes through all fields even after a match, so a repeated one is refused and neither value
    // is silently preferred. An empty value counts as present. The reference points into `fields`,
    // which Answer keeps until the handler returns.
    const std::string* found = nullptr;
    for (const auto& [key, value] : fields) {
        if (key == name) {
            if (found != nullptr) {
                throw ApiError(400, std::string("field ") + name + " is given more than once");
            }
            found = &value;
        }
    }
    if (found == nullptr) {
        throw ApiError(400, std::string("missing field ") + name);
    }
    return *found;
}

int RequiredInt(const FormValues& fields, const char* name) {
    auto value = ParseInt32(Required(fields, name));
    if (!value) {
        throw ApiError(400, std::string("field ") + name + " is not a whole number");
    }
    return *value;
}

// POST fields travel in a form body only, so secrets never stand in a URL; GET ones in the
// query.
FormValues FieldsOf(const HttpRequest& request) {
    // Fields in a POST's query are ignored.
    if (request.method == "GET" || request.method == "HEAD") {
        return ParseForm(request.query);
    }
    // A search, not a comparison, so a "; charset=" part after the type is accepted. With another
    // type the list is empty and Required reports the field as missing.
    if (request.Header("Content-Type").find("application/x-www-form-urlencoded") !=
        std::string::npos) {
        return ParseForm(request.body);
    }
    return {};
}

}  // namespace

Api::Api(const ServiceConfig& config, const FlagCatalogue& flags, PlayerStore& players)
    : config_(config), flags_(flags), players_(players) {
    // Each route lists its methods, whether Answer must check the token first, and its handler.
    // Handlers of routes marked false get playerId 0. The lambdas capture `this`, so the object
    // must stay in place while its routes are in use.
    routes_["/players/auth"] = {{"POST"}, false, [this](const Call& c, HttpReply& r) { Auth(c, r); }};
    // "players/me" checks its token itself, in the same look-up as the player.
    routes_["/players/me"] = {{"GET"}, false, [this](const Call& c, HttpReply& r) { Me(c, r); }};
    routes_["/players/all_flag"] = {{"GET"}, false, [this](const Call&, HttpReply& r) { AllFlags(r); }};
    routes_["/players/store_url"] = {
        {"GET"}, false, [this](const Call&, HttpReply& r) { StoreUrl(r); }};
    routes_["/players/purchase_flag"] = {
        {"POST"}, true, [this](const Call& c, HttpReply& r) { Purchase(c, r); }};
    routes_["/players/start"] = {{"POST"}, true, [this](const Call& c, HttpReply& r) { Start(c, r); }};
    routes_["/players/end"] = {{"POST"}, true, [this](const Call& c, HttpReply& r) { End(c, r); }};
    routes_["/ranking/top100"] = {
        {"GET", "POST"}, false, [this](const Call&, HttpReply& r) { Top100(r); }};
    routes_["/ranking/myscore"] = {
        {"GET", "POST"}, false, [this](const Call& c, HttpReply& r) { MyScore(c, r); }};
}

// Builds a whole error reply without a route. A status not named here keeps its number and gets
// the general text: 408 is sent as 408 with "bad request".
void Api::Refused(int status, HttpReply& reply) const {
    const char* message = status == 413   ? "request body too large"
                          : status == 431 ? "request headers too large"
                          : status == 500 ? "internal error"
                                          : "bad request";
    SendError(reply, status, message);
    AddServiceHeaders(reply);
}

// Added to errors as well as successes, so a client learns of maintenance or a new version from a
// refused call too.
void Api::AddServiceHeaders(HttpReply& reply) const {
    reply.SetHeader("Cache-Control", "no-store");
    if (config_.maintenance) {
        reply.SetHeader("InMaintenance", "1");
    }
    if (!config_.currentVersion.empty()) {
        reply.SetHeader("CurVersion", config_.currentVersion);
    }
}

void Api::Dispatch(const HttpRequest& request, HttpReply& reply) {
    try {
        Answer(request, reply);
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the client just sees "internal error".
        spdlog::error("web: {0} {1} failed: {2}", EscapeForLog(request.method),
                      EscapeForLog(request.path), EscapeForLog(e.what()));
        // Starts afresh, so nothing set before the failure goes out with the 500, such as the
        // Authorization header from Auth.
        reply = HttpReply{};
        Refused(500, reply);
    }
    // Paths only: queries and bodies may carry serial ids and tokens.
    if (config_.logRequests) {
        // Logged last, so the status is the one sent, a 500 included.
        spdlog::info("web: {0} {1} -> {2}", EscapeForLog(request.method),
                     EscapeForLog(request.path), reply.status);
    }
}

// Returns false when there is no page source, the method does not fit or the path has no page;
// Answer then goes on to its 404.
bool Api::AnswerPage(const HttpRequest& request, HttpReply& reply) const {
    if (!pages_ || (request.method != "GET" && request.method != "HEAD")) {
        return false;
    }
    auto page = pages_(request.path);
    if (!page) {
        return false;
    }
    reply.status = 200;
    reply.SetContent(std::move(page->body), std::move(page->contentType));
    return true;
}

void Api::Answer(const HttpRequest& request, HttpReply& reply) {
    auto it = routes_.find(request.path);
    try {
        // Asked only for paths outside the route table, so a page cannot hide a route. Pages leave
        // without the service headers.
        if (it == routes_.end() && AnswerPage(request, reply)) {
            return;
        }
        if (it == routes_.end()) {
            throw ApiError(404, "no such path");
        }
        const Route& route = it->second;
        // A HEAD is the GET without its body, which the server core drops.
        const std::string& method = request.method == "HEAD" ? "GET" : request.method;
        if (route.methods.count(method) == 0) {
            std::string allowed;
            for (const auto& name : route.methods) {
                allowed += (allowed.empty() ? "" : ", ") + name;
            }
            // Stays on the reply after the throw, since the catch below changes only status and
            // content.
            reply.SetHeader("Allow", allowed);
            throw ApiError(405, "method not allowed; use " + allowed);
        }
        // Comes after the path and method checks, so 404 and 405 are still sent, and before the
        // token check, so an invalid token gets the same empty success.
        if (config_.maintenance) {
            // The client shows its maintenance notice only for a reply that is otherwise a
            // success; nothing is read or changed meanwhile.
            reply.status = 200;
            reply.SetContent("{}", kJson);
        } else {
            std::int64_t playerId = 0;
            if (route.needsToken) {
                // Checked before the fields are parsed, so a refused token is reported ahead of
                // any field error.
                playerId = players_.PlayerForToken(request.Header("Authorization"));
            }
            const FormValues fields = FieldsOf(request);
            route.handle(Call{request, fields, playerId}, reply);
        }
    } catch (const ApiError& e) {
        // Does not return: the error reply goes on to get the service headers.
        SendError(reply, e.Status(), e.what());
    }
    AddServiceHeaders(reply);
}

// Both fields are checked before the store is called. The token is sent twice, as a header and in
// the body, and the serialId sent back comes from the store's answer.
void Api::Auth(const Call& call, HttpReply& reply) {
    const std::string& serialId = Required(call.fields, "serialId");
    if (!ConstantTimeEquals(Required(call.fields, "magic"), config_.magic)) {
        throw ApiError(403, "this client is not genuine");
    }
    Credentials credentials = players_.Authenticate(serialId);
    reply.SetHeader("Authorization", credentials.token);
    SendJson(reply, {{"token", credentials.token}, {"serialId", credentials.serialId}});
}

void Api::Me(const Call& call, HttpReply& reply) {
    reply.status = 200;
    // Uses the header itself, as call.playerId is 0 on this route.
    reply.SetContent(PlayerJson(players_.MeForToken(call.request.Header("Authorization"))), kJson);
}

void Api::AllFlags(HttpReply& reply) {
    reply.status = 200;
    // ArrayJson is already JSON text and goes out as it is; SendJson would need it parsed first.
    reply.SetContent(flags_.ArrayJson(), kJson);
}

void Api::StoreUrl(HttpReply& reply) {
    SendJson(reply,
             {{"storeURLIOS", config_.storeUrlIos}, {"storeURLAndroid", config_.storeUrlAndroid}});
}

void Api::Purchase(const Call& call, HttpReply& reply) {
    int flagId = RequiredInt(call.fields, "flagId");
    reply.status = 200;
    reply.SetContent(PlayerJson(players_.PurchaseFlag(call.playerId, flagId)), kJson);
}

void Api::Start(const Call& call, HttpReply& reply) {
    const std::string& nickname = Required(call.fields, "nickname");
    int flagId = RequiredInt(call.fields, "flagId");
    // All checks come before StartBattle, so a refused request changes nothing.
    if (auto problem = NicknameProblem(nickname, config_.maxNicknameLength)) {
        throw ApiError(400, *problem);
    }
    players_.StartBattle(call.playerId, nickname, flagId);
    // 204 means success with no body, so no content is set.
    reply.status = 204;
}

void Api::End(const Call& call, HttpReply& reply) {
    int score = RequiredInt(call.fields, "score");
    // Both ends are allowed: with a maxScore of 1000, 0 and 1000 pass, while -1 and 1001 get a
    // 400.
    if (score < 0 || score > config_.maxScore) {
        throw ApiError(400, "score must be from 0 to " + std::to_string(config_.maxScore));
    }
    players_.EndBattle(call.playerId, score);
    reply.status = 204;
}

void Api::Top100(HttpReply& reply) {
    // Made an array explicitly: a default json value is null, and an empty ranking would go out as
    // null instead of [].
    nlohmann::json ranking = nlohmann::json::array();
    for (const auto& entry : players_.Top(100)) {
        ranking.push_back(
            {{"rank", entry.rank}, {"nickname", entry.nickname}, {"score", entry.score}});
    }
    SendJson(reply, {{"ranking", ranking}});
}

void Api::MyScore(const Call& call, HttpReply& reply) {
    // Finds the player by the serialId field, as this route asks for no token.
    RankingEntry entry = players_.ScoreOf(Required(call.fields, "serialId"));
    SendJson(reply,
             {{"rank", entry.rank}, {"nickname", entry.nickname}, {"score", entry.score}});
}

}  // namespace services::web

#include "services/web/Api.h"

#include "services/web/ApiError.h"
#include "services/web/FormFields.h"
#include "services/web/Pages.h"
#include "services/web/Secrets.h"

#include <spdlog/spdlog.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace services::web {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

void SendError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(nlohmann::json{{"error", message}}.dump(), kJson);
}

void SendJson(httplib::Response& response, const nlohmann::json& body) {
    response.status = 200;
    response.set_content(body.dump(), kJson);
}

// A form field that must be present; POST fields come from the body, GET ones from the query.
const std::string& Required(const httplib::Request& request, const char* name) {
    auto it = request.params.find(name);
    if (it == request.params.end()) {
        throw ApiError(400, std::string("missing field ") + name);
    }
    if (request.params.count(name) > 1) {
        throw ApiError(400, std::string("field ") + name + " is given more than once");
    }
    return it->second;
}

int RequiredInt(const httplib::Request& request, const char* name) {
    auto value = ParseInt32(Required(request, name));
    if (!value) {
        throw ApiError(400, std::string("field ") + name + " is not a whole number");
    }
    return *value;
}

nlohmann::json PlayerJson(const PlayerView& view) {
    nlohmann::json owned = nlohmann::json::array();
    for (int id : view.ownedFlagIds) {
        owned.push_back({{"flagId", id}});
    }
    return {{"player",
             {{"serialId", view.serialId},
              {"nickname", view.nickname},
              {"money", view.money},
              {"attachingFlagId", view.attachingFlagId}}},
            {"playerFlags", owned}};
}

}  // namespace

Api::Api(const ServiceConfig& config, const FlagCatalogue& flags, PlayerStore& players)
    : config_(config), flags_(flags), players_(players) {
    using Request = httplib::Request;
    using Response = httplib::Response;
    routes_["/players/auth"] = {
        {"POST"}, false, [this](const Request& q, Response& r, std::int64_t) { Auth(q, r); }};
    // "players/me" checks its token itself, in the same look-up as the player.
    routes_["/players/me"] = {
        {"GET"}, false, [this](const Request& q, Response& r, std::int64_t) { Me(q, r); }};
    routes_["/players/all_flag"] = {
        {"GET"}, false, [this](const Request&, Response& r, std::int64_t) { AllFlags(r); }};
    routes_["/players/store_url"] = {
        {"GET"}, false, [this](const Request&, Response& r, std::int64_t) { StoreUrl(r); }};
    routes_["/players/purchase_flag"] = {
        {"POST"}, true, [this](const Request& q, Response& r, std::int64_t id) {
            Purchase(q, r, id);
        }};
    routes_["/players/start"] = {
        {"POST"}, true, [this](const Request& q, Response& r, std::int64_t id) {
            Start(q, r, id);
        }};
    routes_["/players/end"] = {
        {"POST"}, true, [this](const Request& q, Response& r, std::int64_t id) { End(q, r, id); }};
    routes_["/ranking/top100"] = {
        {"GET", "POST"}, false, [this](const Request&, Response& r, std::int64_t) { Top100(r); }};
    routes_["/ranking/myscore"] = {
        {"GET", "POST"}, false, [this](const Request& q, Response& r, std::int64_t) {
            MyScore(q, r);
        }};
}

void Api::Register(httplib::Server& server) {
    auto dispatch = [this](const httplib::Request& q, httplib::Response& r) { Dispatch(q, r); };
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
    server.Put(".*", dispatch);
    server.Delete(".*", dispatch);
    server.Patch(".*", dispatch);
    server.Options(".*", dispatch);
    // Replies the server makes itself (oversized body, unreadable request) still get a JSON
    // error and the service headers.
    server.set_error_handler([this](const httplib::Request&, httplib::Response& r) {
        if (r.body.empty() && r.status != 204 && r.status != 205) {
            SendError(r, r.status, r.status == 413 ? "request body too large" : "bad request");
        }
        if (!r.has_header("Cache-Control")) {
            AddServiceHeaders(r);
        }
    });
    server.set_exception_handler(
        [this](const httplib::Request& q, httplib::Response& r, std::exception_ptr error) {
            std::string what = "unknown failure";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            spdlog::error("web: {0} {1} failed: {2}", q.method, q.path, what);
            SendError(r, 500, "internal error");
            AddServiceHeaders(r);
        });
}

void Api::AddServiceHeaders(httplib::Response& response) const {
    response.set_header("Cache-Control", "no-store");
    if (config_.maintenance) {
        response.set_header("InMaintenance", "1");
    }
    if (!config_.currentVersion.empty()) {
        response.set_header("CurVersion", config_.currentVersion);
    }
}

void Api::Dispatch(const httplib::Request& request, httplib::Response& response) {
    auto it = routes_.find(request.path);
    // The in-app pages: any GET that no API route takes.
    if (it == routes_.end() && request.method == "GET") {
        if (auto page = ServePage(config_.pagesFolder, request.path)) {
            response.set_content(std::move(page->body), page->contentType);
            return;
        }
    }
    try {
        if (it == routes_.end()) {
            throw ApiError(404, "no such path");
        }
        const Route& route = it->second;
        if (route.methods.count(request.method) == 0) {
            std::string allowed;
            for (const auto& method : route.methods) {
                allowed += (allowed.empty() ? "" : ", ") + method;
            }
            response.set_header("Allow", allowed);
            throw ApiError(405, "method not allowed; use " + allowed);
        }
        if (config_.maintenance) {
            // The client shows its maintenance notice only for a reply that is otherwise a
            // success; nothing is read or changed meanwhile.
            response.status = 200;
            response.set_content("{}", kJson);
        } else {
            std::int64_t playerId = 0;
            if (route.needsToken) {
                playerId = players_.PlayerForToken(request.get_header_value("Authorization"));
            }
            route.handle(request, response, playerId);
        }
    } catch (const ApiError& e) {
        SendError(response, e.Status(), e.what());
    }
    AddServiceHeaders(response);
    // Paths only: queries and bodies may carry serial ids and tokens.
    if (config_.logRequests) {
        spdlog::info("web: {0} {1} -> {2}", request.method, request.path, response.status);
    }
}

void Api::Auth(const httplib::Request& request, httplib::Response& response) {
    const std::string& serialId = Required(request, "serialId");
    if (!ConstantTimeEquals(Required(request, "magic"), config_.magic)) {
        throw ApiError(403, "this client is not genuine");
    }
    Credentials credentials = players_.Authenticate(serialId);
    response.set_header("Authorization", credentials.token);
    SendJson(response, {{"token", credentials.token}, {"serialId", credentials.serialId}});
}

void Api::Me(const httplib::Request& request, httplib::Response& response) {
    SendJson(response, PlayerJson(players_.MeForToken(request.get_header_value("Authorization"))));
}

void Api::AllFlags(httplib::Response& response) {
    response.status = 200;
    response.set_content(flags_.ArrayJson(), kJson);
}

void Api::StoreUrl(httplib::Response& response) {
    SendJson(response,
             {{"storeURLIOS", config_.storeUrlIos}, {"storeURLAndroid", config_.storeUrlAndroid}});
}

void Api::Purchase(const httplib::Request& request, httplib::Response& response,
                   std::int64_t playerId) {
    int flagId = RequiredInt(request, "flagId");
    SendJson(response, PlayerJson(players_.PurchaseFlag(playerId, flagId)));
}

void Api::Start(const httplib::Request& request, httplib::Response& response,
                std::int64_t playerId) {
    const std::string& nickname = Required(request, "nickname");
    int flagId = RequiredInt(request, "flagId");
    if (auto problem = NicknameProblem(nickname, config_.maxNicknameLength)) {
        throw ApiError(400, *problem);
    }
    players_.StartBattle(playerId, nickname, flagId);
    response.status = 204;
}

void Api::End(const httplib::Request& request, httplib::Response& response, std::int64_t playerId) {
    int score = RequiredInt(request, "score");
    if (score < 0 || score > config_.maxScore) {
        throw ApiError(400, "score must be from 0 to " + std::to_string(config_.maxScore));
    }
    players_.EndBattle(playerId, score);
    response.status = 204;
}

void Api::Top100(httplib::Response& response) {
    nlohmann::json ranking = nlohmann::json::array();
    for (const auto& entry : players_.Top(100)) {
        ranking.push_back(
            {{"rank", entry.rank}, {"nickname", entry.nickname}, {"score", entry.score}});
    }
    SendJson(response, {{"ranking", ranking}});
}

void Api::MyScore(const httplib::Request& request, httplib::Response& response) {
    RankingEntry entry = players_.ScoreOf(Required(request, "serialId"));
    SendJson(response,
             {{"rank", entry.rank}, {"nickname", entry.nickname}, {"score", entry.score}});
}

}  // namespace services::web

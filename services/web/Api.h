#pragma once

#include "services/web/FlagCatalogue.h"
#include "services/web/FormFields.h"
#include "services/web/HttpMessage.h"
#include "services/web/Pages.h"
#include "services/web/PlayerStore.h"
#include "services/web/ServiceConfig.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace services::web {

// Answers a GET of a path that is not part of the API (the in-app pages).
using PageSource = std::function<std::optional<Page>(std::string_view path)>;

// The game's HTTP API on top of PlayerStore: reads forms and the token, turns refusals into
// JSON errors, and adds the service headers to every reply. POST fields come from a form
// body only, GET ones from the query.
//
//   path                    method     fields                  reply
//   /players/auth           POST       serialId, magic         {token, serialId} + Authorization
//   /players/me             GET        -                       {player, playerFlags}
//   /players/all_flag       GET        -                       [flag, ...]
//   /players/store_url      GET        -                       {storeURLIOS, storeURLAndroid}
//   /players/purchase_flag  POST       flagId                  {player, playerFlags}
//   /players/start          POST       nickname, flagId        204
//   /players/end            POST       score                   204
//   /ranking/top100         GET, POST  (lang, ignored)         {ranking: [{rank, nickname, score}]}
//   /ranking/myscore        GET, POST  serialId                {rank, nickname, score}
class Api {
public:
    Api(const ServiceConfig& config, const FlagCatalogue& flags, PlayerStore& players);

    // Answers one request; never throws.
    void Dispatch(const HttpRequest& request, HttpReply& reply);
    // The reply to a request the server core refused (too large, unreadable, failed).
    void Refused(int status, HttpReply& reply) const;
    // GETs of paths outside the API go here; without a source they are 404 like any other.
    void SetPageSource(PageSource pages) { pages_ = std::move(pages); }

private:
    struct Call {
        const HttpRequest& request;
        const FormValues& fields;
        std::int64_t playerId;
    };
    struct Route {
        std::set<std::string> methods;
        bool needsToken = false;
        std::function<void(const Call&, HttpReply&)> handle;
    };

    void Answer(const HttpRequest& request, HttpReply& reply);
    bool AnswerPage(const HttpRequest& request, HttpReply& reply) const;
    void AddServiceHeaders(HttpReply& reply) const;

    void Auth(const Call& call, HttpReply& reply);
    void Me(const Call& call, HttpReply& reply);
    void AllFlags(HttpReply& reply);
    void StoreUrl(HttpReply& reply);
    void Purchase(const Call& call, HttpReply& reply);
    void Start(const Call& call, HttpReply& reply);
    void End(const Call& call, HttpReply& reply);
    void Top100(HttpReply& reply);
    void MyScore(const Call& call, HttpReply& reply);

    const ServiceConfig& config_;
    const FlagCatalogue& flags_;
    PlayerStore& players_;
    std::map<std::string, Route, std::less<>> routes_;
    PageSource pages_;
};

}  // namespace services::web

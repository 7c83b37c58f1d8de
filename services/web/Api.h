#pragma once

#include "services/web/FlagCatalogue.h"
#include "services/web/PlayerStore.h"
#include "services/web/ServiceConfig.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace services::web {

// The game's HTTP API on top of PlayerStore: reads forms and the token, turns refusals into
// JSON errors, and adds the service headers to every reply.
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

    void Register(httplib::Server& server);

private:
    struct Route {
        std::set<std::string> methods;
        bool needsToken = false;
        std::function<void(const httplib::Request&, httplib::Response&, std::int64_t)> handle;
    };

    void Dispatch(const httplib::Request& request, httplib::Response& response);
    void AddServiceHeaders(httplib::Response& response) const;

    void Auth(const httplib::Request& request, httplib::Response& response);
    void Me(const httplib::Request& request, httplib::Response& response);
    void AllFlags(httplib::Response& response);
    void StoreUrl(httplib::Response& response);
    void Purchase(const httplib::Request& request, httplib::Response& response,
                  std::int64_t playerId);
    void Start(const httplib::Request& request, httplib::Response& response, std::int64_t playerId);
    void End(const httplib::Request& request, httplib::Response& response, std::int64_t playerId);
    void Top100(httplib::Response& response);
    void MyScore(const httplib::Request& request, httplib::Response& response);

    const ServiceConfig& config_;
    const FlagCatalogue& flags_;
    PlayerStore& players_;
    std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace services::web

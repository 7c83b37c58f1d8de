#pragma once

#include "game/online/Records.h"

#include "engine/data/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// What every reply of the web service carries besides its own members. `error` is set by the
// client for a failed request; `maintenance` and `existsNewVersion` come from the reply
// headers, which win over members of the same name in the body.
struct ReponseBase {
    std::string error;
    std::string maintenance;
    bool existsNewVersion = false;

    bool IsError() const { return !error.empty(); }

    ENGINE_JSON_FIELDS(error, maintenance, existsNewVersion)
};

// The common members of a stored model; no request replies with it.
struct ModelResponseBase : ReponseBase {
    int id = 0;
    std::string createdAt;
    std::string updatedAt;
    bool deleted = false;

    ENGINE_JSON_FIELDS_WITH_BASE(ReponseBase, id, createdAt, updatedAt, deleted)
};

struct NoContentResponse : ReponseBase {};

// The service sends the token in the "Authorization" header too; the client uses the header.
struct PlayersAuthResponse : ReponseBase {
    std::string token;
    std::string serialId;

    ENGINE_JSON_FIELDS_WITH_BASE(ReponseBase, token, serialId)
};

struct PlayerMeResponse : ReponseBase {
    std::optional<Player> player;
    std::vector<PlayerFlag> playerFlags;

    ENGINE_JSON_FIELDS_WITH_BASE(ReponseBase, player, playerFlags)
};

struct StoreUrlResponse : ReponseBase {
    std::string storeURLIOS;
    std::string storeURLAndroid;

    ENGINE_JSON_FIELDS_WITH_BASE(ReponseBase, storeURLIOS, storeURLAndroid)
};

// The service replies with a bare array; the client reads it as the member "arr".
struct AllFlagResponse : ReponseBase {
    std::vector<MFlag> arr;

    ENGINE_JSON_FIELDS_WITH_BASE(ReponseBase, arr)
};

}  // namespace game

#pragma once

#include "services/web/PlayerStore.h"

#include <string>

namespace services::web {

// The reply of "players/me" and "players/purchase_flag":
// {"player":{"attachingFlagId":..,"money":..,"nickname":..,"serialId":..},"playerFlags":[{"flagId":..},..]}
// Written straight out: building it as a JSON tree first cost as much as the query behind it.
// The text is the same as that tree's dump (members in name order, no spaces).
std::string PlayerJson(const PlayerView& view);

}  // namespace services::web

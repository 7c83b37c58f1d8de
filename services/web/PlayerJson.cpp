#include "services/web/PlayerJson.h"

#include <nlohmann/json.hpp>

namespace services::web {

std::string PlayerJson(const PlayerView& view) {
    std::string out;
    out.reserve(128 + view.nickname.size() + 16 * view.ownedFlagIds.size());
    out += R"({"player":{"attachingFlagId":)";
    out += std::to_string(view.attachingFlagId);
    out += R"(,"money":)";
    out += std::to_string(view.money);
    out += R"(,"nickname":)";
    out += nlohmann::json(view.nickname).dump();  // quoted and escaped
    out += R"(,"serialId":)";
    out += nlohmann::json(view.serialId).dump();
    out += R"(},"playerFlags":[)";
    for (std::size_t i = 0; i < view.ownedFlagIds.size(); ++i) {
        out += i == 0 ? R"({"flagId":)" : R"(,{"flagId":)";
        out += std::to_string(view.ownedFlagIds[i]);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace services::web

/*
 * Builds the channel-data keys that host and guests must agree on, and checks template paths and
 * positions before they are used.
 */
#include "game/battle/match/RoomProtocol.h"

#include "game/online/RealtimeArgs.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace game {

// Prefix "ObstacleObjectsData" and index 0 give "ObstacleObjectsData/objName/0". The guest's
// reload filter relies on the prefix being part of the key.
std::string RoomProtocol::ObstacleNameKey(const std::string& prefix, int index) {
    return fmt::format("{0}/objName/{1}", prefix, index);
}

std::string RoomProtocol::ObstaclePositionKey(const std::string& prefix, int index) {
    return fmt::format("{0}/position/{1}", prefix, index);
}

bool RoomProtocol::IsCharacterTemplatePath(const std::string& path) {
    const std::string_view prefix = kCharaTemplatePrefix;
    // The size test also refuses the bare prefix, so at least one character of model name must
    // follow.
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // Only a bare model name may follow: no further folder, no "..", nothing to escape with.
    for (std::size_t i = prefix.size(); i < path.size(); ++i) {
        const char c = path[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// The largest finite float is passed as the limit, so no tighter range is asked for here.
std::optional<glm::vec3> RoomProtocol::FinitePosition(const engine::RealtimeValue& value) {
    return RealtimeArgs::Vector(value, std::numeric_limits<float>::max());
}

}  // namespace game

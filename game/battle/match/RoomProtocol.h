#pragma once

#include "engine/net/realtime/NetworkObject.h"

#include <glm/vec3.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// What the clients of one battle channel agree on at the room level: the object-creation
// calls that bring each client's character and room player into the channel, the client
// time-out, and the channel data that carries the obstacle layout.
struct RoomProtocol {
    static constexpr const char* kChannelName = "Battle2";
    static constexpr std::int32_t kMakeCharacterCall = 101;  // (material index, position)
    static constexpr std::int32_t kMakeCPlayerCall = 102;    // no arguments
    static constexpr std::chrono::milliseconds kClientTimeout{10000};
    static constexpr const char* kCharaTemplatePrefix = "Prefabs/Chara/";
    static constexpr const char* kObstacleDataPrefix = "ObstacleObjectsData";

    // "{prefix}/objName/{index}" and "{prefix}/position/{index}".
    static std::string ObstacleNameKey(const std::string& prefix, int index);
    static std::string ObstaclePositionKey(const std::string& prefix, int index);

    // Whether `path` names a character template by the one form the game sends: the
    // template folder followed by a single plain model name. Says nothing of whether the
    // model ships; the receiver loads it to find out.
    static bool IsCharacterTemplatePath(const std::string& path);

    // A position as sent by a peer: none unless it is three finite floats.
    static std::optional<glm::vec3> FinitePosition(const engine::RealtimeValue& value);
    static engine::RealtimeValue ToValue(const glm::vec3& v) {
        return engine::RealtimeValue(engine::RealtimeVec3{v.x, v.y, v.z});
    }
};

}  // namespace game

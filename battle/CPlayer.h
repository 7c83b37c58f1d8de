#pragma once

#include "engine/core/Component.h"
#include "engine/net/realtime/RealtimeClient.h"

#include <glm/vec3.hpp>

namespace game {

// A client's presence in the battle room, apart from its character: one per client of the
// channel, created by the room's second creation call. The field items it places and throws
// attach here.
class CPlayer : public engine::Component {
public:
    // Whether this client owns the room player (always, without a networked object).
    bool IsMine() const;
    // The owning client's id; 0 without a networked object.
    engine::PlayerId OwnerId() const;
    // Throws a cushion from `start` toward `target`; zero points let the room player choose.
    virtual void ThrowZabuton(glm::vec3 start, glm::vec3 target, bool mirrored, bool fromRpc);
};

}  // namespace game

#pragma once

#include "engine/core/FrameHook.h"

#include "engine/net/realtime/RealtimeClient.h"

#include <memory>

namespace engine {

class GameObject;
class NetworkView;

// The running engine's link to the real-time service: one client, whose channel joins load
// the channel's scene through the engine and whose held messages are let go once that scene
// has run its first frame.
class NetworkService {
public:
    NetworkService();
    ~NetworkService();

    static NetworkService& Current();

    RealtimeClient& Client() { return *client_; }

    // Puts a NetworkView on `object` for the networked object `network` (the object-creation
    // handlers call this after building the template). The object is destroyed when the
    // networked object goes.
    NetworkView& Attach(GameObject& object, NetworkObject network);

private:
    void AfterUpdate();

    std::unique_ptr<RealtimeClient> client_;
    bool releaseAfterFirstFrame_ = false;
    bool loadDone_ = false;
    FrameHook hook_{FramePhase::AfterUpdate, [this] { AfterUpdate(); }};
};

}  // namespace engine

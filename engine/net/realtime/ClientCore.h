/*
 * Holds the state behind a realtime client and its network objects. The core owns the objects
 * through shared pointers in a map, while each object refers back weakly, so the two cannot keep
 * each other alive in a cycle.
 */
#pragma once

#include "engine/net/realtime/Connection.h"
#include "engine/net/realtime/NetworkObject.h"
#include "engine/net/realtime/RealtimeClient.h"

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

namespace engine {

// The client's state. It lives on the main thread: the network thread only hands it decoded
// messages through the main-thread queue.
struct RealtimeClient::Core : std::enable_shared_from_this<RealtimeClient::Core> {
    std::unique_ptr<realtime_detail::Connection> connection;
    std::uint64_t generation = 0;
    bool connected = false;
    PlayerId player = 0;
    std::uint64_t udpToken = 0;
    std::optional<std::uint16_t> udpPort;
    std::chrono::milliseconds timeout{0};
    std::map<ChannelId, RealtimeChannel> channels;
    std::unordered_map<ObjectId, std::shared_ptr<NetworkObjectState>> objects;
    std::map<std::int32_t, CreationHandler> creators;
    std::map<std::size_t, RealtimeListener> listeners;
    std::size_t nextListener = 1;
    SceneLoader sceneLoader;
    bool running = true;
    std::deque<std::function<void()>> held;

    bool Send(const protocol::Message& message);
    void Handle(const protocol::Message& message);
    void Apply(const protocol::Message& message);
    void DropChannel(ChannelId id);
    void Reset();
    void RunHeld();
    void RaiseError(const std::string& message);
    // Calls `f` on a copy of the listeners, so a listener may add or remove listeners, itself
    // included, without upsetting the loop. One removed during the round is still called in it;
    // one added then waits for the next.
    template <class F>
    void Each(F&& f) {
        auto copy = listeners;
        for (auto& [id, l] : copy)
            f(l);
    }
};

struct NetworkObjectState {
    // Has to be locked before use: it yields null once the core is gone, even if something still
    // holds this object's state.
    std::weak_ptr<RealtimeClient::Core> core;
    bool alive = true;
    protocol::ObjectId id = 0;
    protocol::ChannelId channel = 0;
    protocol::PlayerId owner = 0;
    std::int32_t callId = 0;
    std::string resource;
    protocol::ValueMap data;
    std::map<std::int32_t, RpcHandler> rpcs;
    std::map<std::size_t, DataChangedHandler> dataListeners;
    std::size_t nextListener = 1;
    std::vector<std::function<void()>> destroyed;
};

}  // namespace engine

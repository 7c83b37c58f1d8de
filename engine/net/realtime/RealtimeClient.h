#pragma once

#include "engine/net/realtime/NetworkObject.h"
#include "engine/net/realtime/RealtimeIds.h"

#include "protocol/Messages.h"
#include "protocol/Value.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::uint16_t kRealtimeDefaultPort = 5127;

struct JoinOptions {
    std::string name;  // the channel name, which is also the scene it loads
    bool persistent = false;
    std::uint16_t playerLimit = 0;  // 0: no limit
    std::string password;
    bool leaveCurrent = true;
    std::int32_t buildNumber = 0;
};

// A channel this client is in, as last told by the server.
struct RealtimeChannel {
    ChannelId id = 0;
    std::string name;
    PlayerId host = 0;
    bool closed = false;
    bool persistent = false;
    std::uint16_t playerLimit = 0;
    std::vector<PlayerId> members;  // join order
    protocol::ValueMap data;
};

// Notifications, each delivered on the main thread. Any member may be left empty.
struct RealtimeListener {
    std::function<void(bool success, const std::string& message)> onConnect;
    std::function<void()> onDisconnect;
    std::function<void(ChannelId, bool success, const std::string& message)> onJoin;
    std::function<void(ChannelId)> onLeave;
    std::function<void(const std::string& message)> onError;
    std::function<void(ChannelId, const std::string& key, const RealtimeValue&)> onChannelData;
    // The server turned a request down (not the owner, not the host, no such object). Not an
    // error of the connection, so it is not reported through onError.
    std::function<void(const std::string& reason)> onRefused;
};

// The listener interface a local server binds: loopback unless the game asks for the
// any-address of a family (to host players of the local network).
enum class ListenerInterface { Loopback, AnyIPv4, AnyIPv6 };

// The game's link to the real-time service. Every method is for the main thread; network I/O
// runs on a thread of its own and reaches the game only through MainThreadQueue, so events
// arrive when the frame loop drains that queue.
class RealtimeClient {
public:
    using CreationHandler =
        std::function<void(NetworkObject, const std::string& resource, const RealtimeValues& args)>;
    using SceneLoader = std::function<void(const std::string& sceneName)>;

    RealtimeClient();
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    // Connection. onConnect follows (success once the server has welcomed us).
    void Connect(const std::string& host, std::uint16_t port = kRealtimeDefaultPort);
    // A server hosted by this process on `port`: loopback, over IPv6 when the default listener
    // interface is IPv6.
    void ConnectToLocalDefault(std::uint16_t port = kRealtimeDefaultPort);
    void Disconnect();
    bool IsConnected() const;
    PlayerId OwnPlayerId() const;
    // UDP carries pings from `localPort` (0: any; a port in use falls back to any); needs a
    // connection.
    bool StartUdp(std::uint16_t localPort);
    void StopUdp();
    bool IsUdpRunning() const;
    // How long the server waits for a silent client before dropping it.
    void SetTimeout(std::chrono::milliseconds timeout);

    // Channels.
    bool JoinRandomChannel(const JoinOptions& options);
    bool LeaveChannel(ChannelId channel);
    bool CloseChannel(ChannelId channel);  // host only
    bool IsInChannel(ChannelId channel) const;
    std::size_t ChannelCount() const;
    bool IsHosting(ChannelId channel) const;
    const RealtimeChannel* GetChannel(ChannelId channel) const;
    const RealtimeValue* GetChannelData(ChannelId channel, const std::string& key) const;
    bool SetChannelData(ChannelId channel, const std::string& key, RealtimeValue value);  // host

    // Networked objects. The handler registered for a call id runs on every member when that
    // call is delivered, late joiners included; it builds the object from the resource path.
    void RegisterCreation(std::int32_t callId, CreationHandler handler);
    bool CreateObject(ChannelId channel, std::int32_t callId, const std::string& resource,
                      bool persistent, RealtimeValues args = {});
    NetworkObject FindObject(ObjectId id) const;
    std::vector<NetworkObject> Objects(ChannelId channel) const;

    // Scene gate: with a loader set, a join asks it to load the channel's scene and holds
    // every later message (the join event first) until the game reports the scene started.
    void SetSceneLoader(SceneLoader loader);
    void SetMessageQueueRunning(bool running);
    void SceneStarted() { SetMessageQueueRunning(true); }
    bool IsMessageQueueRunning() const;

    std::size_t AddListener(RealtimeListener listener);
    void RemoveListener(std::size_t id);

    // The interface a server hosted by this client listens on; ConnectToLocalDefault follows it.
    void SetDefaultListenerInterface(ListenerInterface listener) { listenerInterface_ = listener; }
    ListenerInterface DefaultListenerInterface() const { return listenerInterface_; }

    struct Core;

private:
    std::shared_ptr<Core> core_;
    ListenerInterface listenerInterface_ = ListenerInterface::Loopback;
};

}  // namespace engine

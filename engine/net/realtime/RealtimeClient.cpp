/*
 * Turns server messages into client state and listener calls, and game requests into messages.
 * Connect makes the network callbacks post closures to the main-thread queue. There Core::Handle
 * deals with the welcome, errors and successful joins at once; other messages go to Apply, or are
 * parked in held while the queue is paused. Apply updates the channel and object tables and runs
 * the game's handlers, and RunHeld plays parked work back in order. The public methods mostly read
 * those tables or build a message for Core::Send.
 */
#include "engine/net/realtime/RealtimeClient.h"

#include "engine/net/realtime/ClientCore.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/data/Log.h"

#include <stdexcept>

namespace engine {

namespace rt = protocol;
namespace msg = protocol::msg;

// False means the message was not sent and onError listeners have been told why. Both conditions
// matter: Connect drops the connection before Reset clears connected, and object-destroyed
// handlers run in between.
bool RealtimeClient::Core::Send(const rt::Message& message) {
    if (!connection || !connected) {
        RaiseError(fmt::format("{} while not connected to the real-time server",
                               rt::NameOf(rt::TypeOf(message))));
        return false;
    }
    try {
        // A std::length_error becomes an ordinary failed send, so callers only have to check the
        // result.
        connection->Send(message);
    } catch (const std::length_error& e) {
        RaiseError(e.what());
        return false;
    }
    return true;
}

void RealtimeClient::Core::RaiseError(const std::string& message) {
    Debug::LogWarning("realtime: {}", message);
    Each([&](RealtimeListener& l) {
        if (l.onError)
            l.onError(message);
    });
}

void RealtimeClient::Core::Handle(const rt::Message& message) {
    if (auto* welcome = std::get_if<msg::Welcome>(&message)) {
        // Set before the listeners below run, since they may send at once and Send refuses while
        // connected is false.
        connected = true;
        player = welcome->player;
        udpToken = welcome->udpToken;
        // The timeout and the UDP port may have been chosen before there was a connection. Reset
        // leaves both alone, so they are applied again after each welcome.
        if (timeout.count() > 0) {
            connection->Send(msg::SetTimeout{static_cast<std::uint32_t>(timeout.count())});
        }
        if (udpPort)
            connection->StartUdp(*udpPort, player, udpToken);
        Each([&](RealtimeListener& l) {
            if (l.onConnect)
                l.onConnect(true, "connected");
        });
        return;
    }
    // Errors do not wait in held, so listeners hear of them even while a scene loads.
    if (auto* error = std::get_if<msg::Error>(&message)) {
        RaiseError(error->message);
        return;
    }
    // Only a successful join is taken here; a refused one goes on to Apply, in turn with the other
    // messages.
    if (auto* joined = std::get_if<msg::Joined>(&message); joined && joined->success) {
        // The channel counts as joined at once, so the loading scene can ask about it; the
        // join event and everything after it wait for the scene when a loader is set.
        RealtimeChannel c{joined->channel,    joined->name,        joined->host,    joined->closed,
                          joined->persistent, joined->playerLimit, joined->members, {}};
        for (const auto& [key, value] : joined->data)
            c.data[key] = value;
        channels[c.id] = std::move(c);
        // Holds the core weakly, so an event still parked when the client is destroyed does
        // nothing.
        auto notify = [self = weak_from_this(), id = joined->channel, text = joined->message] {
            if (auto core = self.lock()) {
                core->Each([&](RealtimeListener& l) {
                    if (l.onJoin)
                        l.onJoin(id, true, text);
                });
            }
        };
        if (!sceneLoader) {
            if (running) {
                notify();
            } else {
                // Paused without a loader: the join event takes its place behind the work already
                // parked.
                held.push_back(notify);
            }
            return;
        }
        // Pause and park the event before calling the loader. A loader that reports SceneStarted
        // from inside the call then finds the join event in held; pausing after it would undo that
        // report and leave the queue stopped.
        running = false;
        held.push_back(notify);
        sceneLoader(joined->name);
        return;
    }
    // Parked messages keep their order. If object 7 is created and then called during a load, held
    // contains the join event, the creation and the call, so on replay the call finds its object.
    if (!running) {
        held.push_back([self = weak_from_this(), message] {
            if (auto core = self.lock())
                core->Apply(message);
        });
        return;
    }
    Apply(message);
}

// Carries out one message whose turn has come, straight from Handle or out of held. Message types
// without a branch are ignored.
void RealtimeClient::Core::Apply(const rt::Message& message) {
    std::visit(
        [&](const auto& m) {
            using T = std::remove_cvref_t<decltype(m)>;
            // Handle keeps successful joins to itself, so a Joined message that gets here is a
            // refusal.
            if constexpr (std::is_same_v<T, msg::Joined>) {
                Debug::LogWarning("realtime: join refused: {}", m.message);
                Each([&](RealtimeListener& l) {
                    if (l.onJoin)
                        l.onJoin(m.channel, false, m.message);
                });
            } else if constexpr (std::is_same_v<T, msg::Left>) {
                // The channel goes first: when onLeave runs, IsInChannel is already false and the
                // destroyed handlers of its objects have run.
                DropChannel(m.channel);
                Each([&](RealtimeListener& l) {
                    if (l.onLeave)
                        l.onLeave(m.channel);
                });
            } else if constexpr (std::is_same_v<T, msg::MemberJoined>) {
                if (auto it = channels.find(m.channel); it != channels.end()) {
                    it->second.members.push_back(m.player);
                }
            } else if constexpr (std::is_same_v<T, msg::MemberLeft>) {
                if (auto it = channels.find(m.channel); it != channels.end()) {
                    std::erase(it->second.members, m.player);
                    // The player who left may have been the host, so the message names the host
                    // from now on. IsHosting can turn true for this client here.
                    it->second.host = m.host;
                }
            } else if constexpr (std::is_same_v<T, msg::ChannelClosed>) {
                if (auto it = channels.find(m.channel); it != channels.end())
                    it->second.closed = true;
            } else if constexpr (std::is_same_v<T, msg::ChannelDataChanged>) {
                auto it = channels.find(m.channel);
                if (it == channels.end())
                    return;
                it->second.data[m.key] = m.value;
                Each([&](RealtimeListener& l) {
                    if (l.onChannelData)
                        l.onChannelData(m.channel, m.key, m.value);
                });
            } else if constexpr (std::is_same_v<T, msg::ObjectCreated>) {
                // DropChannel finds objects through their channel, so one filed under an unknown
                // channel would be missed when channels are cleared.
                if (!channels.contains(m.channel))
                    return;
                auto state = std::make_shared<NetworkObjectState>();
                state->core = weak_from_this();
                state->id = m.object;
                state->channel = m.channel;
                state->owner = m.sender;
                state->callId = m.callId;
                state->resource = m.resource;
                for (const auto& [key, value] : m.data)
                    state->data[key] = value;
                // Entered before the creation handler runs, so FindObject works inside it. With no
                // handler registered the object stays in the table and still takes data changes
                // and its destruction.
                objects[m.object] = state;
                auto creator = creators.find(m.callId);
                if (creator == creators.end()) {
                    Debug::LogError("realtime: no handler for object-creation call {} ({})",
                                    m.callId, m.resource);
                    return;
                }
                // Run from a copy, so a handler that registers another one for its own call id
                // does not destroy itself while running.
                auto handler = creator->second;
                handler(NetworkObject(state), m.resource, m.args);
            } else if constexpr (std::is_same_v<T, msg::ObjectDestroyed>) {
                auto it = objects.find(m.object);
                if (it == objects.end())
                    return;
                // The local pointer keeps the state valid through the loop. The object is out of
                // the table and marked dead first, so its handlers see FindObject come back empty
                // and IsAlive false.
                auto state = it->second;
                objects.erase(it);
                state->alive = false;
                for (auto& handler : state->destroyed)
                    handler();
            } else if constexpr (std::is_same_v<T, msg::RpcCall>) {
                auto it = objects.find(m.object);
                if (it == objects.end()) {
                    Debug::LogWarning("realtime: call {} for unknown object {}", m.callId,
                                      m.object);
                    return;
                }
                auto state = it->second;
                auto handler = state->rpcs.find(m.callId);
                if (handler == state->rpcs.end()) {
                    Debug::LogWarning("realtime: no handler for call {} on object {} ({})",
                                      m.callId, m.object, state->resource);
                    return;
                }
                // Copied because the handler may replace itself through OnRpc.
                auto fn = handler->second;
                fn(RpcInfo{m.sender}, m.args);
            } else if constexpr (std::is_same_v<T, msg::ObjectDataChanged>) {
                auto it = objects.find(m.object);
                if (it == objects.end())
                    return;
                auto state = it->second;
                state->data[m.key] = m.value;
                // Listeners may add or remove listeners while they run, which would upset a loop
                // over the live table. One removed during the round still gets this change; one
                // added waits for the next.
                auto copy = state->dataListeners;
                for (auto& [id, fn] : copy)
                    fn(m.key, m.value);
            } else if constexpr (std::is_same_v<T, msg::Refused>) {
                Debug::LogWarning("realtime: the server refused {}: {}", rt::NameOf(m.request),
                                  m.reason);
                Each([&](RealtimeListener& l) {
                    if (l.onRefused)
                        l.onRefused(m.reason);
                });
            }
        },
        message);
}

void RealtimeClient::Core::DropChannel(ChannelId id) {
    channels.erase(id);
    // Works in two passes, because a destroyed handler may reach back into the client while the
    // table is being walked. With objects 3 and 4 in channel 1 and 5 in channel 2, dropping
    // channel 1 first leaves only 5 in the table, then runs the handlers of 3 and 4.
    std::vector<std::shared_ptr<NetworkObjectState>> gone;
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->second->channel == id) {
            gone.push_back(it->second);
            it = objects.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& state : gone) {
        state->alive = false;
        for (auto& handler : state->destroyed)
            handler();
    }
}

void RealtimeClient::Core::Reset() {
    // Walks a copy, since DropChannel erases from channels.
    auto ids = channels;
    for (auto& [id, c] : ids)
        DropChannel(id);
    connected = false;
    // Cleared only after the channels are dropped, so IsMine still answers correctly inside
    // destroyed handlers.
    player = 0;
    // Parked work belongs to the ended connection. The pause is lifted too, or a load cut short by
    // a disconnect would hold back the next connection's messages.
    held.clear();
    running = true;
}

void RealtimeClient::Core::RunHeld() {
    // Tested again before each step, because a handler may pause the queue; the rest then stays
    // parked until it is resumed.
    while (running && !held.empty()) {
        auto next = std::move(held.front());
        // Taken out before it runs: the step may call Reset, which clears held, or resume the
        // queue, which enters this loop again.
        held.pop_front();
        next();
    }
}

RealtimeClient::RealtimeClient() : core_(std::make_shared<Core>()) {}

RealtimeClient::~RealtimeClient() {
    // Closures still waiting in the main-thread queue hold the core weakly, so they do nothing
    // once it is gone.
    core_->connection.reset();
}

void RealtimeClient::Connect(const std::string& host, std::uint16_t port) {
    core_->connection.reset();
    core_->Reset();
    // If this is connection 2, a message posted under generation 1 no longer matches and is
    // dropped. That covers the old connection's close report as well, so reconnecting this way
    // raises no onDisconnect for it.
    const auto generation = ++core_->generation;
    std::weak_ptr<Core> weak = core_;
    // Work from an older connection is dropped when it finally runs.
    auto post = [weak, generation](auto fn) {
        MainThreadQueue::Post([weak, generation, fn = std::move(fn)]() mutable {
            auto core = weak.lock();
            if (core && core->generation == generation)
                fn(*core);
        });
    };
    realtime_detail::Connection::Callbacks callbacks;
    callbacks.onMessage = [post](rt::Message message) {
        post([message = std::move(message)](Core& core) { core.Handle(message); });
    };
    callbacks.onError = [post](std::string text) {
        post([text = std::move(text)](Core& core) { core.RaiseError(text); });
    };
    callbacks.onClosed = [post](bool everConnected, std::string reason) {
        post([everConnected, reason = std::move(reason)](Core& core) {
            // Read before Reset clears it, to tell a failed attempt from a lost connection below.
            const bool wasConnected = core.connected;
            core.Reset();
            // Neither side ever saw a connection, so this answers Connect with a failure;
            // otherwise the game gets onDisconnect.
            if (!wasConnected && !everConnected) {
                Debug::LogWarning("realtime: {}", reason);
                core.Each([&](RealtimeListener& l) {
                    if (l.onConnect)
                        l.onConnect(false, reason);
                });
                return;
            }
            Debug::Log("realtime: disconnected: {}", reason);
            core.Each([&](RealtimeListener& l) {
                if (l.onDisconnect)
                    l.onDisconnect();
            });
        });
    };
    core_->connection =
        std::make_unique<realtime_detail::Connection>(host, port, std::move(callbacks));
    if (core_->timeout.count() > 0)
        core_->connection->SetTimeout(core_->timeout);
}

void RealtimeClient::ConnectToLocalDefault(std::uint16_t port) {
    const bool v6 = listenerInterface_ == ListenerInterface::AnyIPv6;
    Connect(v6 ? "::1" : "127.0.0.1", port);
}

// IsConnected stays true and the channels stay in place until the close report has run on the main
// thread.
void RealtimeClient::Disconnect() {
    if (!core_->connection)
        return;
    // Closing is asynchronous; the disconnect event comes through the queue like any other.
    core_->connection->Close();
}

bool RealtimeClient::IsConnected() const {
    return core_->connected;
}
PlayerId RealtimeClient::OwnPlayerId() const {
    return core_->player;
}

// The port is remembered even when this returns false, and the next welcome starts UDP with it.
// True means only that the start was asked for; IsUdpRunning tells whether it runs.
bool RealtimeClient::StartUdp(std::uint16_t localPort) {
    core_->udpPort = localPort;
    if (!core_->connected)
        return false;
    core_->connection->StartUdp(localPort, core_->player, core_->udpToken);
    return true;
}

void RealtimeClient::StopUdp() {
    core_->udpPort.reset();
    if (core_->connection)
        core_->connection->StopUdp();
}

bool RealtimeClient::IsUdpRunning() const {
    return core_->connection && core_->connection->UdpRunning();
}

void RealtimeClient::SetTimeout(std::chrono::milliseconds timeout) {
    core_->timeout = timeout;
    if (!core_->connection)
        return;
    core_->connection->SetTimeout(timeout);
    if (core_->connected)
        core_->Send(msg::SetTimeout{static_cast<std::uint32_t>(timeout.count())});
}

bool RealtimeClient::JoinRandomChannel(const JoinOptions& o) {
    return core_->Send(msg::JoinRandom{o.name, o.persistent, o.playerLimit, o.password,
                                       o.leaveCurrent, o.buildNumber});
}

// Only asks. The channel and its objects stay until the server's Left message is applied.
bool RealtimeClient::LeaveChannel(ChannelId channel) {
    return core_->Send(msg::Leave{channel});
}
bool RealtimeClient::CloseChannel(ChannelId channel) {
    return core_->Send(msg::Close{channel});
}
bool RealtimeClient::IsInChannel(ChannelId channel) const {
    return core_->channels.contains(channel);
}
std::size_t RealtimeClient::ChannelCount() const {
    return core_->channels.size();
}

bool RealtimeClient::IsHosting(ChannelId channel) const {
    auto* c = GetChannel(channel);
    // Without the check for 0, a client with no player number would count as host of a channel
    // whose host is 0.
    return c && core_->player != 0 && c->host == core_->player;
}

// Points into the client's own table, so the result must not be kept after the channel is dropped.
const RealtimeChannel* RealtimeClient::GetChannel(ChannelId channel) const {
    auto it = core_->channels.find(channel);
    return it == core_->channels.end() ? nullptr : &it->second;
}

const RealtimeValue* RealtimeClient::GetChannelData(ChannelId channel,
                                                    const std::string& key) const {
    auto* c = GetChannel(channel);
    if (!c)
        return nullptr;
    auto it = c->data.find(key);
    return it == c->data.end() ? nullptr : &it->second;
}

bool RealtimeClient::SetChannelData(ChannelId channel, const std::string& key,
                                    RealtimeValue value) {
    auto it = core_->channels.find(channel);
    // Checked here before sending, so a caller that is not the host gets onError and no request
    // goes out.
    if (it == core_->channels.end() || it->second.host != core_->player) {
        core_->RaiseError(fmt::format(
            "channel data '{}' may only be written by the host of a joined channel", key));
        return false;
    }
    if (!core_->Send(msg::SetChannelData{channel, key, value}))
        return false;
    // The host sees its own value at once, without waiting for the server. A successful send runs
    // no listeners, so the iterator found above still holds.
    it->second.data[key] = std::move(value);
    return true;
}

void RealtimeClient::RegisterCreation(std::int32_t callId, CreationHandler handler) {
    core_->creators[callId] = std::move(handler);
}

// True means the request was sent. The object appears once the ObjectCreated message is applied,
// which runs the handler registered for callId.
bool RealtimeClient::CreateObject(ChannelId channel, std::int32_t callId,
                                  const std::string& resource, bool persistent,
                                  RealtimeValues args) {
    return core_->Send(msg::CreateObject{channel, callId, resource, persistent, std::move(args)});
}

NetworkObject RealtimeClient::FindObject(ObjectId id) const {
    auto it = core_->objects.find(id);
    return it == core_->objects.end() ? NetworkObject() : NetworkObject(it->second);
}

std::vector<NetworkObject> RealtimeClient::Objects(ChannelId channel) const {
    // Sorting by id makes the order independent of the object table: ids 12 and 5 come out as 5,
    // 12.
    std::map<ObjectId, NetworkObject> sorted;
    for (const auto& [id, state] : core_->objects) {
        if (state->channel == channel)
            sorted.emplace(id, NetworkObject(state));
    }
    std::vector<NetworkObject> out;
    for (auto& [id, o] : sorted)
        out.push_back(o);
    return out;
}

void RealtimeClient::SetSceneLoader(SceneLoader loader) {
    core_->sceneLoader = std::move(loader);
}

void RealtimeClient::SetMessageQueueRunning(bool running) {
    core_->running = running;
    // Parked work runs inside this call, so listeners and handlers may fire before it returns.
    if (running)
        core_->RunHeld();
}

bool RealtimeClient::IsMessageQueueRunning() const {
    return core_->running;
}

std::size_t RealtimeClient::AddListener(RealtimeListener listener) {
    const auto id = core_->nextListener++;
    core_->listeners.emplace(id, std::move(listener));
    return id;
}

void RealtimeClient::RemoveListener(std::size_t id) {
    core_->listeners.erase(id);
}

}  // namespace engine

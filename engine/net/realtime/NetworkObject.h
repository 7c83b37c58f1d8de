#pragma once

#include "protocol/Messages.h"
#include "protocol/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

using RealtimeValue = protocol::Value;
using RealtimeValues = protocol::ValueList;
using RealtimeVec3 = protocol::Vec3;
using RpcTarget = protocol::RpcTarget;

struct RpcInfo {
    protocol::PlayerId sender = 0;
};
using RpcHandler = std::function<void(const RpcInfo&, const RealtimeValues&)>;
using DataChangedHandler = std::function<void(const std::string& key, const RealtimeValue&)>;

struct NetworkObjectState;

// Handle to one networked object of a channel, as created by an object-creation call. Copies
// share the object; a handle to a destroyed object stays safe to use: IsAlive turns false,
// sends do nothing and return false, reads give defaults. Main thread only.
class NetworkObject {
public:
    NetworkObject() = default;
    explicit NetworkObject(std::shared_ptr<NetworkObjectState> state) : state_(std::move(state)) {}

    bool IsAlive() const;
    protocol::ObjectId Id() const;
    protocol::ChannelId ChannelId() const;
    protocol::PlayerId OwnerId() const;
    bool IsMine() const;
    std::int32_t CreationCallId() const;
    const std::string& ResourcePath() const;

    // Sends remote call `callId`: to all members (the sender's copy receives it too), to the
    // others, or to the others and saved for later joiners (replacing an earlier saved call
    // with the same id). Only the owner may send, unless the owner declared the id open.
    bool Rpc(std::int32_t callId, RpcTarget target, RealtimeValues args = {}) const;
    // Lets every member send `callId` on this object. Owner only.
    bool DeclareOpenCall(std::int32_t callId) const;
    // The handler this copy runs when call `callId` arrives; one per id.
    void OnRpc(std::int32_t callId, RpcHandler handler) const;

    // Object data: set by the owner (at once here, then on the other copies, which are told);
    // stored with the object, so copies created later start with it.
    const RealtimeValue* GetData(const std::string& key) const;
    bool SetData(const std::string& key, RealtimeValue value) const;
    std::size_t OnDataChanged(DataChangedHandler handler) const;
    void RemoveDataChanged(std::size_t id) const;
    // Runs when the object goes: its creator left, or this client left the channel.
    void OnDestroyed(std::function<void()> handler) const;

    bool operator==(const NetworkObject& other) const { return state_ == other.state_; }

private:
    std::shared_ptr<NetworkObjectState> state_;
};

}  // namespace engine

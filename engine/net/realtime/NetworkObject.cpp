/*
 * Answers questions about one networked object and sends requests for it, through a state block
 * that all copies of a handle share by pointer. Handlers and data are kept in that state, where
 * RealtimeClient::Core finds them when a message arrives. Requests go the other way through a weak
 * pointer to the core, so a handle left over in the game never keeps the client alive.
 */
#include "engine/net/realtime/NetworkObject.h"

#include "engine/net/realtime/ClientCore.h"

namespace engine {

namespace msg = protocol::msg;

namespace {

// Null for an empty handle, a destroyed object or a client that is gone. Otherwise the returned
// pointer keeps the core alive for the length of the call.
std::shared_ptr<RealtimeClient::Core> LiveCore(const std::shared_ptr<NetworkObjectState>& s) {
    if (!s || !s->alive)
        return nullptr;
    return s->core.lock();
}

}  // namespace

bool NetworkObject::IsAlive() const {
    return state_ && state_->alive;
}
protocol::ObjectId NetworkObject::Id() const {
    return state_ ? state_->id : 0;
}
protocol::ChannelId NetworkObject::ChannelId() const {
    return state_ ? state_->channel : 0;
}
protocol::PlayerId NetworkObject::OwnerId() const {
    return state_ ? state_->owner : 0;
}

bool NetworkObject::IsMine() const {
    auto core = state_ ? state_->core.lock() : nullptr;
    // The core's player is 0 until the server's welcome and after a reset, so 0 must not match an
    // owner of 0.
    return core && core->player != 0 && core->player == state_->owner;
}

std::int32_t NetworkObject::CreationCallId() const {
    return state_ ? state_->callId : 0;
}

const std::string& NetworkObject::ResourcePath() const {
    // The returned reference needs a string that outlives the call.
    static const std::string empty;
    return state_ ? state_->resource : empty;
}

bool NetworkObject::Rpc(std::int32_t callId, RpcTarget target, RealtimeValues args) const {
    auto core = LiveCore(state_);
    return core &&
           core->Send(msg::Rpc{state_->channel, state_->id, callId, target, std::move(args)});
}

bool NetworkObject::DeclareOpenCall(std::int32_t callId) const {
    auto core = LiveCore(state_);
    return core && core->Send(msg::OpenCall{state_->channel, state_->id, callId});
}

void NetworkObject::OnRpc(std::int32_t callId, RpcHandler handler) const {
    if (state_)
        state_->rpcs[callId] = std::move(handler);
}

const RealtimeValue* NetworkObject::GetData(const std::string& key) const {
    if (!state_)
        return nullptr;
    auto it = state_->data.find(key);
    return it == state_->data.end() ? nullptr : &it->second;
}

bool NetworkObject::SetData(const std::string& key, RealtimeValue value) const {
    auto core = LiveCore(state_);
    // The message takes a copy, so after a failed send the local data is unchanged, and after a
    // good one the value can still be moved below.
    if (!core || !core->Send(msg::SetObjectData{state_->channel, state_->id, key, value})) {
        return false;
    }
    state_->data[key] = std::move(value);
    return true;
}

std::size_t NetworkObject::OnDataChanged(DataChangedHandler handler) const {
    if (!state_)
        return 0;
    const auto id = state_->nextListener++;
    state_->dataListeners.emplace(id, std::move(handler));
    return id;
}

void NetworkObject::RemoveDataChanged(std::size_t id) const {
    if (state_)
        state_->dataListeners.erase(id);
}

void NetworkObject::OnDestroyed(std::function<void()> handler) const {
    if (state_)
        state_->destroyed.push_back(std::move(handler));
}

}  // namespace engine

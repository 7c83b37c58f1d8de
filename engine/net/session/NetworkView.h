#pragma once

#include "engine/core/Component.h"
#include "engine/net/realtime/NetworkObject.h"
#include "engine/net/realtime/RealtimeIds.h"

namespace engine {

// The networked side of a game object: its owner, its remote calls and its object data.
// With no networked object (an offline battle) it reads as owned by this client and every
// send does nothing.
class NetworkView : public Component {
public:
    void OnDestroy() override;

    const NetworkObject& Object() const { return network_; }
    bool IsOnline() const { return network_.IsAlive(); }
    bool IsMine() const { return !network_.IsAlive() || network_.IsMine(); }
    PlayerId OwnerId() const { return network_.IsAlive() ? network_.OwnerId() : 0; }

    bool Rpc(std::int32_t callId, RpcTarget target, RealtimeValues args = {}) const {
        return network_.IsAlive() && network_.Rpc(callId, target, std::move(args));
    }
    void OnRpc(std::int32_t callId, RpcHandler handler) const {
        if (network_.IsAlive()) {
            network_.OnRpc(callId, std::move(handler));
        }
    }
    const RealtimeValue* GetData(const std::string& key) const { return network_.GetData(key); }
    bool SetData(const std::string& key, RealtimeValue value) const {
        return network_.IsAlive() && network_.SetData(key, std::move(value));
    }
    std::size_t OnDataChanged(DataChangedHandler handler) const {
        return network_.IsAlive() ? network_.OnDataChanged(std::move(handler)) : 0;
    }

private:
    friend class NetworkService;
    NetworkObject network_;
};

}  // namespace engine

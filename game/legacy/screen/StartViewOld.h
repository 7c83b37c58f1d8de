#pragma once

#include "game/legacy/match/OldRoomProtocol.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <optional>
#include <string>

namespace game {

// The capture mode's start screen: it connects to the game server at the address of its scene
// data and joins a random "Battle" channel (the join loads the battle scene). A headless run
// connects at once; otherwise the start button does, then joins when already connected.
class StartViewOld : public engine::Component {
public:
    static constexpr int kClickFrames = 60;
    static constexpr int kUdpPortMin = 10000;
    static constexpr int kUdpPortEnd = 50000;
    static constexpr const char* kConnectingLabel = "接続中...";
    static constexpr const char* kStartSceneName = "Start";

    engine::Ref<engine::Text> ipText;
    std::string ip = "127.0.0.1";  // a host, optionally ":port"
    engine::Ref<engine::Button> gameStartButton;
    engine::Ref<engine::Text> gameStartLabel;
    int addressFamily = 0;  // 1: a local listener binds the IPv6 any-address, else IPv4
    std::string battleSceneName = OldRoomProtocol::kChannelName;

    // The address that wins over the scene's, set from the client's command line.
    static std::optional<std::string>& AddressOverride();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The address to connect to: the override when set, else `ip`.
    std::string Address() const;
    engine::JoinOptions JoinArguments() const;
    void ConnectOrJoin();
    void SetupStart();

    void OnConnect(bool success, const std::string& message);
    void OnJoinedChannel(engine::ChannelId id, bool success, const std::string& message);
    void OnLeftChannel(engine::ChannelId id);
    void OnDisconnected();

private:
    std::size_t listenerId_ = 0;
    bool listening_ = false;
};

}  // namespace game

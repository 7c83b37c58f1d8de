/*
 * Takes the player from the start screen into a battle channel. `Awake` registers the network
 * callbacks before `Start` can open a connection, so the answer finds its listener. From there
 * control passes through events: a click, or startup itself when headless, connects, and the
 * connect callback goes on to ask for a random channel. Leaving the last channel loads the start
 * scene again. The callbacks hold a checked reference to this object, and `OnDestroy` removes the
 * listener.
 */
#include "game/legacy/screen/StartViewOld.h"

#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/online/LocalGameServer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/realtime/NetworkAddresses.h"
#include "engine/net/session/NetworkService.h"
#include "engine/rx/Lifetime.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <random>

namespace game {
namespace {

using engine::Debug;

engine::RealtimeClient& Client() {
    return engine::NetworkService::Current().Client();
}

}  // namespace

// One value shared by all instances and handed out by reference, so a caller can set it. While it
// is set, `Address` prefers it to the object's own `ip`.
std::optional<std::string>& StartViewOld::AddressOverride() {
    static std::optional<std::string> address;
    return address;
}

std::string StartViewOld::Address() const {
    return AddressOverride().value_or(ip);
}

// Both ways into a channel, from `ConnectOrJoin` and from `OnConnect`, use these same options.
engine::JoinOptions StartViewOld::JoinArguments() const {
    engine::JoinOptions options;
    options.name = battleSceneName;
    options.persistent = false;
    options.playerLimit = OldRoomProtocol::kPlayerLimit;
    options.password = "";
    options.leaveCurrent = true;
    options.buildNumber = OldRoomProtocol::kBuildNumber;
    return options;
}

void StartViewOld::Awake() {
    // An `addressFamily` of 1 selects IPv6; every other value falls back to IPv4.
    Client().SetDefaultListenerInterface(addressFamily == 1 ? engine::ListenerInterface::AnyIPv6
                                                            : engine::ListenerInterface::AnyIPv4);
    engine::Ref<StartViewOld> self(this);
    engine::RealtimeListener events;
    events.onConnect = [self](bool success, const std::string& message) {
        if (self) {
            self->OnConnect(success, message);
        }
    };
    events.onJoin = [self](engine::ChannelId id, bool success, const std::string& message) {
        if (self) {
            self->OnJoinedChannel(id, success, message);
        }
    };
    events.onLeave = [self](engine::ChannelId id) {
        if (self) {
            self->OnLeftChannel(id);
        }
    };
    events.onDisconnect = [self] {
        if (self) {
            self->OnDisconnected();
        }
    };
    listenerId_ = Client().AddListener(std::move(events));
    listening_ = true;
}

void StartViewOld::OnDestroy() {
    // The flag is set only once `Awake` has stored a listener id, so an object that never got that
    // far does not remove a listener it does not own.
    if (listening_) {
        Client().RemoveListener(listenerId_);
        listening_ = false;
    }
}

void StartViewOld::Start() {
    const std::vector<std::string> addresses = engine::ResolveLocalAddresses();
    Debug::Log("== local addresses: {0}", fmt::join(addresses, ", "));
    // A desktop has no screen sleep to hold off; the window host keeps the display awake.
    SetupStart();
    if (SoundManager* sound = SoundManager::I()) {
        sound->PlayBGM();
    }
}

void StartViewOld::SetupStart() {
    // A headless client has no one to click, so it connects at once and leaves the address text
    // and button alone.
    if (Game::IsHeadless()) {
        ConnectOrJoin();
        return;
    }
    if (ipText) {
        ipText->SetText(Address());
    }
    if (!gameStartButton) {
        return;
    }
    // The first click, then none until 60 frames have passed since it.
    engine::TakeUntilDisable(gameStartButton->OnClickThrottled(kClickFrames - 1), GetLifetime())
        .Subscribe([this](const engine::Unit&) {
            ConnectOrJoin();
            if (gameStartLabel) {
                gameStartLabel->SetText(kConnectingLabel);
            }
        })
        .AddTo(*this);
}

// Does one step per call. Without a connection it only starts one and returns, and the join
// follows from `OnConnect`; with a connection already open it joins directly.
void StartViewOld::ConnectOrJoin() {
    if (!Client().IsConnected()) {
        const std::string address = Address();
        // An address without a port gets the default port. Text that cannot be parsed, or an
        // explicit port of 0, is logged and no connection is tried.
        const auto target = engine::ParseHostPort(address, engine::kRealtimeDefaultPort);
        if (!target || target->port == 0) {
            Debug::LogError("!! no server at '{0}': not a host with an optional port", address);
            return;
        }
        Debug::Log("== connecting to {0} port {1}", target->host, target->port);
        Client().Connect(target->host, target->port);
        return;
    }
    Debug::Log("== joining a random channel of {0}", battleSceneName);
    Client().JoinRandomChannel(JoinArguments());
}

void StartViewOld::OnConnect(bool success, const std::string& message) {
    Debug::Log("Connected: {0} {1} (Player ID #{2})", success, message, Client().OwnPlayerId());
    if (success && !LocalGameServer::IsRunning()) {
        // The distribution includes both of its bounds, hence the `- 1`: `kUdpPortEnd` itself is
        // never chosen. UDP is started only after a successful connect and when no local server
        // runs in this process.
        const int port = std::uniform_int_distribution<int>(
            kUdpPortMin, kUdpPortEnd - 1)(CommonExtensions::Random());
        Client().StartUdp(static_cast<std::uint16_t>(port));
    }
    Client().JoinRandomChannel(JoinArguments());
}

void StartViewOld::OnJoinedChannel(engine::ChannelId id, bool success, const std::string& message) {
    Debug::Log("Joined channel #{0} {1} {2}", id, success, message);
}

void StartViewOld::OnLeftChannel(engine::ChannelId id) {
    Debug::Log("Left channel #{0}", id);
    // The scene changes only when no channel is left, so leaving one of several keeps the current
    // scene.
    if (Client().ChannelCount() == 0) {
        engine::Engine::Current().LoadScene(kStartSceneName);
    }
}

void StartViewOld::OnDisconnected() {
    Debug::Log("Disconnected");
}

}  // namespace game

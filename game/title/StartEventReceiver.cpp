/*
 * Connects the title to the real-time server and joins a random channel. Joining takes two steps:
 * ConnectAndJoinChannel only starts the connection when there is none, and OnConnect then sends
 * the join. Disconnects and errors are passed on through `onDisconnect` and `onError`, which the
 * headless auto-join watch turns into retries. `isDisconnecting_` is the shared guard: it is set
 * before a disconnect begins here, and cleared by the disconnect notice or by the time limit in
 * WaitWhileDisconnecting.
 */
#include "game/title/StartEventReceiver.h"

#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"
#include "game/core/SceneManager.h"
#include "game/online/GamePlayerStatus.h"
#include "game/online/LocalGameServer.h"
#include "game/title/GameServerSettings.h"

#include "engine/async/LifetimeCancellation.h"
#include "engine/async/Wait.h"
#include "engine/base/Time.h"
#include "engine/core/Application.h"
#include "engine/data/Log.h"
#include "engine/net/realtime/NetworkAddresses.h"
#include "engine/net/session/NetworkService.h"
#include "engine/rx/ExceptionText.h"
#include "engine/rx/RxErrors.h"

#include <fmt/format.h>

#include <random>
#include <system_error>

namespace game {
namespace {

using engine::Debug;

// Network waits run on unscaled time: a battle's slow motion must not stretch them.
constexpr engine::TimeKind kClock = engine::TimeKind::Unscaled;

// Both ends are included, so RandomInt(0, 99) has 100 possible results.
int RandomInt(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(CommonExtensions::Random());
}

}  // namespace

engine::RealtimeClient& StartEventReceiver::Client() {
    return engine::NetworkService::Current().Client();
}

// Shared by both places that join, so a join on an existing connection and one right after
// connecting ask for the same channel settings.
engine::JoinOptions StartEventReceiver::JoinArguments() const {
    engine::JoinOptions options;
    options.name = battleSceneName;
    options.persistent = false;
    options.playerLimit = static_cast<std::uint16_t>(playerLimit);
    options.password = "";
    options.leaveCurrent = true;
    options.buildNumber = Game::buildNumber;
    return options;
}

void StartEventReceiver::Awake() {
    const GameServerSettings& settings = GameServerSettings::Current();
    // A server inside a client is for this machine unless its player asked to host others.
    engine::ListenerInterface listener = engine::ListenerInterface::Loopback;
    if (settings.localServerOnAllInterfaces) {
        // An `addressFamily` of 1 means IPv6; any other value means IPv4.
        listener = addressFamily == 1 ? engine::ListenerInterface::AnyIPv6
                                      : engine::ListenerInterface::AnyIPv4;
    }
    // Has to be set before Start runs, because StartLocalServer reads this interface back from the
    // client.
    Client().SetDefaultListenerInterface(listener);

    // The listeners capture this Ref and test it, so an event that arrives after destruction is
    // ignored.
    engine::Ref<StartEventReceiver> self(this);
    engine::RealtimeListener events;
    events.onConnect = [self](bool success, const std::string& message) {
        if (self) {
            self->OnConnect(success, message);
        }
    };
    events.onDisconnect = [self] {
        if (self) {
            self->OnDisconnect();
        }
    };
    events.onJoin = [self](engine::ChannelId id, bool success, const std::string& message) {
        if (self) {
            self->OnJoinChannel(id, success, message);
        }
    };
    events.onLeave = [self](engine::ChannelId id) {
        if (self) {
            self->OnLeaveChannel(id);
        }
    };
    events.onError = [self](const std::string& message) {
        if (self) {
            self->OnError(message);
        }
    };
    listenerId_ = Client().AddListener(std::move(events));
    // A separate flag records the registration, so OnDestroy needn't treat some listener id as
    // "none".
    listening_ = true;
    pauseListener_ = engine::Application::OnPause([self](bool isPaused) {
        if (self) {
            self->OnApplicationPause(isPaused);
        }
    });
    focusListener_ = engine::Application::OnFocus([self](bool focused) {
        if (self) {
            self->OnApplicationFocus(focused);
        }
    });
}

void StartEventReceiver::Start() {
    StartAsync(engine::CancelOnDestroy(GetLifetime())).Forget();
}

void StartEventReceiver::OnDestroy() {
    if (listening_) {
        Client().RemoveListener(listenerId_);
        listening_ = false;
    }
    for (int id : {pauseListener_, focusListener_}) {
        if (id != 0) {
            engine::Application::RemoveListener(id);
        }
    }
    // Ends the auto-join watch, so no delayed retry runs on a destroyed receiver.
    autoJoinWatch_.Dispose();
}

engine::Task<> StartEventReceiver::StartAsync(engine::CancellationToken token) {
    Debug::Log("== EventReceiver.Start.");
    const std::vector<std::string> addresses = engine::ResolveLocalAddresses();
    Debug::Log("== local addresses: {0}", fmt::join(addresses, ", "));
    // The server is started before the auto-join below, whose connect asks LocalGameServer for its
    // port.
    if (Game::isOnline && Game::useLocalServer) {
        StartLocalServer();
    }
    // A desktop has no screen sleep to hold off; the window host keeps the display awake.

    if (Client().IsConnected() && !Game::IsHeadless()) {
        // The connection of the last battle: close it before the start button works again.
        isDisconnecting_ = true;
        auto delay = engine::Wait::Seconds(kLeftoverDisconnectDelaySeconds, kClock);
        co_await delay;
        Disconnect();
    }
    const auto lastChannel = static_cast<engine::ChannelId>(Game::channelId);
    // 0 stands for no channel from an earlier battle.
    if (lastChannel != 0 && Client().IsInChannel(lastChannel)) {
        Client().LeaveChannel(lastChannel);
    }
    // Skip(1) passes over the first value, so only a later change counts. A change to false is a
    // return to the foreground, and a connection still up at that point is closed unless it is
    // closing already.
    paused.AsObservable()
        .DistinctUntilChanged()
        .Skip(1)
        .Subscribe([this](const bool& isPaused) {
            if (!isPaused && Client().IsConnected() && !isDisconnecting_) {
                DisconnectOnResume();
            }
        })
        .AddTo(*this);

    // Only an online run without a screen joins by itself.
    if (Game::isOnline && Game::IsHeadless()) {
        auto autoJoin = AutoJoinAsync(token);
        co_await autoJoin;
    }
}

void StartEventReceiver::StartLocalServer() {
    // A server that is already running is kept, so coming back to the title doesn't start a second
    // one.
    if (LocalGameServer::IsRunning()) {
        return;
    }
    const auto saveFile = engine::Application::PersistentDataPath() / kLocalServerSaveFile;
    try {
        const std::uint16_t port =
            LocalGameServer::Start(saveFile.string(), GameServerSettings::Current().localServerPort,
                                   Client().DefaultListenerInterface());
        Debug::Log("== local server on port {0}", port);
    } catch (const std::exception& e) {
        // The connect that follows fails and is reported like any other.
        Debug::LogError("!! the local server could not start: {0}", e.what());
    }
}

engine::Task<> StartEventReceiver::WaitWhileDisconnecting(engine::CancellationToken token) {
    (void)token;
    const double giveUpAt = engine::ClockNow(kClock) + kDisconnectWaitLimitSeconds;
    engine::Ref<StartEventReceiver> self(this);
    // Awaitables are held in locals: GCC 12 can destroy the temporaries of a co_await
    // expression twice, which would release the handle's share once too often.
    auto settled = engine::Wait::Until([self, giveUpAt] {
        // Ends on whichever comes first: the receiver is gone, the disconnect notice has cleared
        // the flag, or the time limit has passed.
        return !self || !self->isDisconnecting_ || engine::ClockNow(kClock) >= giveUpAt;
    });
    co_await settled;
    // `self` is tested first, because after the wait the receiver may be destroyed and its members
    // out of reach.
    if (self && isDisconnecting_) {
        // The notice never came (a connection that died without one): nothing is left to wait
        // for, and waiting on would keep the start button off for good.
        Debug::LogWarning("!! no disconnect notice within {0} s; going on",
                          kDisconnectWaitLimitSeconds);
        isDisconnecting_ = false;
    }
}

engine::Task<> StartEventReceiver::AutoJoinAsync(engine::CancellationToken token) {
    // The old connection must be settled first; otherwise ConnectAndJoinChannel could still find
    // the client connected and send a join on a connection that is about to close.
    auto disconnecting = WaitWhileDisconnecting(token);
    co_await disconnecting;
    auto delay = engine::Wait::Seconds(kAutoJoinStartDelaySeconds, kClock);
    co_await delay;
    // Gives 101 to 105, all below kFirstPurchasableFlagId, so the flag is one that belongs to
    // every player.
    GamePlayerStatus::PlayerStatus().AttachingFlag.SetValue(RandomInt(101, 105));
    // "Usagi" is chosen for draws 0 to 50, that is 51 times in 100, and "Kaeru" otherwise. The
    // remainder by 4 gives the material indexes 0 to 3 equal chances, 25 draws each.
    auto args = std::make_shared<SceneArgsMap>();
    (*args)["prefabName"] = std::string(RandomInt(0, 99) < 51 ? "Usagi" : "Kaeru");
    (*args)["materialIndex"] = RandomInt(0, 99) % 4;
    SceneManager::SetSceneArgs(std::move(args));
    ConnectAndJoinChannel();
    WatchAutoJoin();
}

// Retries after a disconnect or an error, and treats a long silence as a failure of its own.
// Timeout stands before ThrottleFirst, so events that the throttle drops still count as signs of
// life. The throttle turns an error and the disconnect it causes into one retry when they come
// close together, and Delay holds that retry back for a while.
void StartEventReceiver::WatchAutoJoin() {
    autoJoinWatch_.Set(
        onDisconnect.AsObservable()
            .Select([](const engine::Unit&) { return std::string("disconnected"); })
            .Merge(onError.AsObservable())
            .Timeout(kAutoJoinSilenceSeconds, kClock)
            .ThrottleFirst(kAutoJoinThrottleSeconds, kClock)
            .Delay(kAutoJoinRetryDelaySeconds, kClock)
            .TakeUntil(GetLifetime().OnDestroyAsObservable())
            .Subscribe([this](const std::string&) { RetryConnect(); },
                       [this](std::exception_ptr error) { OnAutoJoinTimeout(error); }));
}

void StartEventReceiver::RetryConnect() {
    Debug::Log("retry connect and join channel.");
    ConnectAndJoinChannel();
}

// Reached when the watch has seen no event for kAutoJoinSilenceSeconds. An Rx stream is over once
// it has delivered an error, so the watch has to be subscribed anew.
void StartEventReceiver::OnAutoJoinTimeout(std::exception_ptr error) {
    Debug::LogException(engine::ExceptionText(error));
    ConnectAndJoinChannel();
    // A bot left idle after one silence would never play again: watch on.
    WatchAutoJoin();
}

void StartEventReceiver::ConnectAndJoinChannel() {
    Debug::Log("== ConnectAndJoinChannel");
    // Without a connection this call only starts one and returns; with one it goes straight to the
    // join.
    if (!Client().IsConnected()) {
        if (Game::useLocalServer) {
            Debug::Log("== connecting to the local server");
            Client().ConnectToLocalDefault(LocalGameServer::Port());
        } else {
            const GameServerSettings& settings = GameServerSettings::Current();
            // A port from the command line wins; without one the receiver's `serverTcpPort` is
            // used.
            const auto port = settings.port.value_or(static_cast<std::uint16_t>(serverTcpPort));
            Debug::Log("== connecting to {0} port {1}", settings.host, port);
            Client().Connect(settings.host, port);
        }
        // The join follows once the connection is up (OnConnect).
        return;
    }
    Debug::Log("== joining a random channel");
    Client().JoinRandomChannel(JoinArguments());
}

void StartEventReceiver::OnConnect(bool success, const std::string& message) {
    Debug::Log("== Connected: {0} {1} (Player ID #{2})", success, message, Client().OwnPlayerId());
    if (!success) {
        // There is no connection to join on; the failure goes to the watches as an error.
        OnError(message);
        return;
    }
    // UDP is opened only when no server runs inside this process. The port is drawn at random from
    // kUdpPortMin to kUdpPortMax, both included, and UDP is started before the join is sent.
    if (!LocalGameServer::IsRunning()) {
        Client().StartUdp(static_cast<std::uint16_t>(RandomInt(kUdpPortMin, kUdpPortMax)));
    }
    Debug::Log("== joining a random channel");
    Client().JoinRandomChannel(JoinArguments());
}

void StartEventReceiver::OnJoinChannel(engine::ChannelId channelId, bool success,
                                       const std::string& message) {
    // A failed join is only logged here; it raises neither `onError` nor a disconnect.
    Debug::Log("== Joined channel (start2) #{0} {1} {2}", channelId, success, message);
}

void StartEventReceiver::OnError(const std::string& message) {
    Debug::LogError("== OnError : {0}", message);
    onError.OnNext(message);
    // An error without a connection, such as a failed connect, stops after the notification: there
    // is nothing to close, and no disconnect notice would come to clear the flag.
    if (Client().IsConnected() && !isDisconnecting_) {
        // Set before the call. Were it set afterwards, a notice delivered during Disconnect would
        // be overwritten and the flag would stay true.
        isDisconnecting_ = true;
        Disconnect();
    }
}

void StartEventReceiver::OnDisconnect() {
    Debug::Log("== Disconnected");
    // Subscribers are told before the flag is cleared, so during this call they still see
    // `isDisconnecting_` as it was.
    onDisconnect.OnNext(engine::Unit{});
    isDisconnecting_ = false;
}

void StartEventReceiver::OnLeaveChannel(engine::ChannelId channelId) {
    Debug::Log("== Left channel #{0}", channelId);
    // Leaving one channel while still in another keeps the scene; only leaving the last one goes
    // back to the start scene.
    if (Client().ChannelCount() == 0) {
        SceneManager::ChangeScene(startSceneName);
    }
}

// Pause and focus feed one property, so a return that reports both writes false twice, and the
// watch in StartAsync reacts once.
void StartEventReceiver::OnApplicationFocus(bool focused) {
    Debug::Log("== OnApplicationFocus:{0}", focused);
    paused.SetValue(!focused);
}

void StartEventReceiver::OnApplicationPause(bool isPaused) {
    Debug::Log("== OnApplicationPause:{0}", isPaused);
    paused.SetValue(isPaused);
}

// Leaves `isDisconnecting_` alone; the callers in this class set it first.
void StartEventReceiver::Disconnect() {
    Client().Disconnect();
    Client().StopUdp();
}

// Called only while connected and not yet disconnecting. Without a connection no notice would
// follow, and the flag would stay set until a wait gave up.
void StartEventReceiver::DisconnectOnResume() {
    isDisconnecting_ = true;
    Disconnect();
}

}  // namespace game

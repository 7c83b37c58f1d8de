#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/rx/Rx.h"

#include <cstddef>
#include <string>

namespace game {

// The title scene's link to the real-time service: it connects and joins a random battle
// channel (the join loads the battle scene), closes a connection left over from a battle or
// found open on coming back from the background, and in a headless instance joins matches by
// itself, again and again, until the process is stopped.
class StartEventReceiver : public engine::Component {
public:
    // Longest wait for a disconnect of ours to be confirmed; the start-up then goes on.
    static constexpr double kDisconnectWaitLimitSeconds = 5.0;
    static constexpr double kLeftoverDisconnectDelaySeconds = 0.5;
    static constexpr double kAutoJoinStartDelaySeconds = 3.0;
    static constexpr double kAutoJoinSilenceSeconds = 12.0;
    static constexpr double kAutoJoinThrottleSeconds = 5.0;
    static constexpr double kAutoJoinRetryDelaySeconds = 6.0;
    static constexpr int kUdpPortMin = 10000;
    static constexpr int kUdpPortMax = 49999;
    static constexpr const char* kLocalServerSaveFile = "server.dat";

    int serverTcpPort = engine::kRealtimeDefaultPort;
    // 1: a local server open to every interface listens on IPv6, else on IPv4.
    int addressFamily = 0;
    int playerLimit = 16;
    std::string battleSceneName = "Battle2";
    std::string startSceneName = "Start2";
    engine::ReactiveProperty<bool> paused{true};
    engine::Subject<engine::Unit> onDisconnect;
    engine::Subject<std::string> onError;

    bool IsDisconnecting() const { return isDisconnecting_; }
    // Resumes once no disconnect of ours is under way, or after kDisconnectWaitLimitSeconds
    // (logged, and the disconnect counts as done). Ends with `token`.
    engine::Task<> WaitWhileDisconnecting(engine::CancellationToken token);

    // The same at every join: the battle channel, not persistent, `playerLimit`, no
    // password, leaving the current channel, the game's build number.
    engine::JoinOptions JoinArguments() const;
    void ConnectAndJoinChannel();

    // The service's notifications.
    void OnConnect(bool success, const std::string& message);
    void OnDisconnect();
    void OnJoinChannel(engine::ChannelId channelId, bool success, const std::string& message);
    void OnError(const std::string& message);
    void OnLeaveChannel(engine::ChannelId channelId);
    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool isPaused);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::RealtimeClient& Client();
    engine::Task<> StartAsync(engine::CancellationToken token);
    engine::Task<> AutoJoinAsync(engine::CancellationToken token);
    void StartLocalServer();
    void Disconnect();
    void DisconnectOnResume();
    // Watches for failures of the auto-join mode; a silence restarts the watch.
    void WatchAutoJoin();
    void RetryConnect();
    void OnAutoJoinTimeout(std::exception_ptr error);

    bool isDisconnecting_ = false;
    std::size_t listenerId_ = 0;
    bool listening_ = false;
    int pauseListener_ = 0;
    int focusListener_ = 0;
    engine::SerialDisposable autoJoinWatch_;
};

}  // namespace game

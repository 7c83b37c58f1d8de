#pragma once

#include "engine/core/Component.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/rx/Rx.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class CPlayer;
class Character2;

// One change of the channel's data, as the battle hears it.
struct ChannelDataChange {
    engine::ChannelId channel = 0;
    std::string key;
    engine::RealtimeValue value;
};

// The battle scene's link to the real-time service: it hears the channel's events, brings
// this client's character and room player into the channel once it is joined, builds every
// client's character and room player when their creation calls arrive, hands them on through
// two static streams, and goes back to the title whenever the channel is lost.
class BattleEventReceiver : public engine::Component {
public:
    std::string playerPrefabName;
    std::string startSceneName = "Start2";
    bool isLeaving = false;
    bool channelClosed = false;
    engine::ReactiveProperty<bool> isPaused{true};
    engine::Subject<ChannelDataChange> onSetChannelData;

    // Installs the room's creation calls on `client`: each is built by the battle scene's live
    // receiver and refused (logged, nothing made) while there is none. Once per client.
    static void RegisterCreationCalls(engine::RealtimeClient& client);

    // Every character and room player built on this client. The streams live from a
    // receiver's creation to its destruction; outside that a subscription hears nothing.
    static engine::Observable<Character2*> OnMakeCharacter();
    static engine::Observable<CPlayer*> OnMakeCPlayer();
    static bool HasSpawnStreams();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Host only: lets nobody else join the channel.
    void CloseChannel();

    // The creation calls; each returns the built object, none when the call was refused.
    engine::GameObject* MakeCharacter(engine::NetworkObject network, const std::string& path,
                                      const engine::RealtimeValues& args);
    engine::GameObject* MakeCPlayer(engine::NetworkObject network, const std::string& path);

    // The service's events.
    void OnJoinedChannel(engine::ChannelId id, bool success, const std::string& message);
    void OnLeftChannel(engine::ChannelId id);
    void OnDisconnected();
    void OnError(const std::string& message);
    void OnChannelData(engine::ChannelId channel, const std::string& key,
                       const engine::RealtimeValue& value);

    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool paused);

    void ReturnToStartScene();

private:
    struct OwnSpawn {
        std::string path;
        std::int32_t materialIndex = 0;
        glm::vec3 position{0.0f};
    };

    static engine::RealtimeClient& Client();
    // What the own character is made from; none, logged, when it can't be made now.
    std::optional<OwnSpawn> PrepareOwnCharacter() const;
    void SpawnOwnCharacter(const OwnSpawn& spawn);
    void SpawnRoomPlayer();
    void LeaveWithoutOwnCharacter();
    void OnPausedChanged(bool paused);
    void StartIdleCheck();
    void LeaveIfAlone();

    std::size_t listenerId_ = 0;
    bool listening_ = false;
    int pauseListener_ = 0;
    int focusListener_ = 0;
    int quitListener_ = 0;
    bool abandoned_ = false;
    bool movedToStart_ = false;
    engine::SerialDisposable aloneWait_;
    std::shared_ptr<engine::Subject<Character2*>> makeCharacter_;
    std::shared_ptr<engine::Subject<CPlayer*>> makeCPlayer_;
};

}  // namespace game

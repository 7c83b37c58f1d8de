/*
 * Connects the realtime session to the battle scene: it builds the networked characters and room
 * players, and decides when the client goes back to the start scene. Awake publishes the spawn
 * streams and registers the listeners. A successful join then prepares the own character, charges
 * the start and requests both objects, and creation calls arrive at MakeCharacter and MakeCPlayer,
 * which announce the results on the streams. Leaving, disconnecting and failed resumes all meet in
 * ReturnToStartScene, which acts once. A headless client also watches for being left with a single
 * unit.
 */
#include "game/battle/match/BattleEventReceiver.h"

#include "game/battle/character/Character2.h"
#include "game/battle/items/CPlayer.h"
#include "game/battle/match/BattleUnitManager.h"
#include "game/battle/match/GroundPoint.h"
#include "game/battle/match/RoomProtocol.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"
#include "game/core/SceneManager.h"
#include "game/online/GamePlayerStatus.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"

namespace game {
namespace {

using engine::Debug;

constexpr float kSpawnRadius = 6.0f;
constexpr double kAloneSeconds = 60.0;

// The streams of the receiver that made them; one receiver lives per battle scene.
std::shared_ptr<engine::Subject<Character2*>>& CharacterStream() {
    // Returned by reference, so Awake can install a new subject and OnDestroy can clear it through
    // the same function.
    static std::shared_ptr<engine::Subject<Character2*>> stream;
    return stream;
}

std::shared_ptr<engine::Subject<CPlayer*>>& CPlayerStream() {
    static std::shared_ptr<engine::Subject<CPlayer*>> stream;
    return stream;
}

// With no subject it returns an observable that never emits, so callers can subscribe without
// testing for a live receiver.
template <class T>
engine::Observable<T> StreamOf(const std::shared_ptr<engine::Subject<T>>& subject) {
    if (subject) {
        return subject->AsObservable();
    }
    return engine::Observable<T>([](engine::ObserverPtr<T>) { return engine::Disposable{}; });
}

BattleEventReceiver* LiveReceiver() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<BattleEventReceiver>() : nullptr;
}

// A template that ships with the game; none (logged) otherwise.
std::shared_ptr<engine::Prefab> LoadTemplate(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        Debug::LogError("!! refused creation of '{0}': no such template", path);
    }
    return prefab;
}

}  // namespace

// The handlers capture no receiver and look one up on each call, so a registration can stay on the
// client from one battle scene to the next. A creation that arrives with no battle scene is logged
// and dropped.
void BattleEventReceiver::RegisterCreationCalls(engine::RealtimeClient& client) {
    client.RegisterCreation(
        RoomProtocol::kMakeCharacterCall, [](engine::NetworkObject network, const std::string& path,
                                             const engine::RealtimeValues& args) {
            if (BattleEventReceiver* receiver = LiveReceiver()) {
                receiver->MakeCharacter(std::move(network), path, args);
            } else {
                Debug::LogError("!! refused creation of '{0}': no battle scene", path);
            }
        });
    client.RegisterCreation(
        RoomProtocol::kMakeCPlayerCall,
        [](engine::NetworkObject network, const std::string& path, const engine::RealtimeValues&) {
            if (BattleEventReceiver* receiver = LiveReceiver()) {
                receiver->MakeCPlayer(std::move(network), path);
            } else {
                Debug::LogError("!! refused creation of '{0}': no battle scene", path);
            }
        });
}

// The subscription is tied to the stream that exists at the time of the call. One made before a
// receiver's Awake gets the silent observable and hears nothing later, which HasSpawnStreams lets
// a caller check for.
engine::Observable<Character2*> BattleEventReceiver::OnMakeCharacter() {
    return StreamOf(CharacterStream());
}

engine::Observable<CPlayer*> BattleEventReceiver::OnMakeCPlayer() {
    return StreamOf(CPlayerStream());
}

bool BattleEventReceiver::HasSpawnStreams() {
    return CharacterStream() && CPlayerStream();
}

engine::RealtimeClient& BattleEventReceiver::Client() {
    return engine::NetworkService::Current().Client();
}

void BattleEventReceiver::Awake() {
    // The streams come first, even for a scene about to be abandoned: the unit manager
    // subscribes to them when the scene starts either way.
    makeCharacter_ = std::make_shared<engine::Subject<Character2*>>();
    makeCPlayer_ = std::make_shared<engine::Subject<CPlayer*>>();
    // The member copy lets OnDestroy tell its own stream from one that a later receiver has put in
    // the same place.
    CharacterStream() = makeCharacter_;
    CPlayerStream() = makeCPlayer_;
    // An online battle without a connection can't go on. Returning here leaves listening_ unset
    // and the application listeners unregistered, and abandoned_ makes Start do nothing.
    if (Game::isOnline && !Client().IsConnected()) {
        abandoned_ = true;
        SceneManager::ChangeScene(startSceneName);
        return;
    }
    engine::RealtimeListener listener;
    // The client and the application keep these callbacks, so each one holds a Ref and tests it
    // rather than trusting a raw this.
    engine::Ref<BattleEventReceiver> self(this);
    listener.onJoin = [self](engine::ChannelId id, bool ok, const std::string& message) {
        if (self) {
            self->OnJoinedChannel(id, ok, message);
        }
    };
    listener.onLeave = [self](engine::ChannelId id) {
        if (self) {
            self->OnLeftChannel(id);
        }
    };
    listener.onDisconnect = [self] {
        if (self) {
            self->OnDisconnected();
        }
    };
    listener.onError = [self](const std::string& message) {
        if (self) {
            self->OnError(message);
        }
    };
    listener.onChannelData = [self](engine::ChannelId channel, const std::string& key,
                                    const engine::RealtimeValue& value) {
        if (self) {
            self->OnChannelData(channel, key, value);
        }
    };
    listenerId_ = Client().AddListener(std::move(listener));
    listening_ = true;
    pauseListener_ = engine::Application::OnPause([self](bool paused) {
        if (self) {
            self->OnApplicationPause(paused);
        }
    });
    focusListener_ = engine::Application::OnFocus([self](bool focused) {
        if (self) {
            self->OnApplicationFocus(focused);
        }
    });
    quitListener_ = engine::Application::OnQuit([] { Debug::Log("== OnApplicationQuit"); });
}

void BattleEventReceiver::Start() {
    if (abandoned_) {
        return;
    }
    Debug::Log("== EventReceiver.Start.");
    Client().SetTimeout(RoomProtocol::kClientTimeout);
    // Focus and pause events both write isPaused, and going to the background can raise both.
    // Dropping repeated values makes OnPausedChanged run once for the pair.
    isPaused.AsObservable()
        .DistinctUntilChanged()
        .Subscribe([this](const bool& paused) { OnPausedChanged(paused); })
        .AddTo(*this);
    if (Game::IsHeadless()) {
        StartIdleCheck();
    }
}

void BattleEventReceiver::OnDestroy() {
    if (listening_) {
        Client().RemoveListener(listenerId_);
        listening_ = false;
    }
    // Zero stands for a listener that was never registered, as in an abandoned scene.
    for (int id : {pauseListener_, focusListener_, quitListener_}) {
        if (id != 0) {
            engine::Application::RemoveListener(id);
        }
    }
    // The pending timer captures this, so it must be dropped before the receiver goes away.
    aloneWait_.Dispose();
    // A newer scene's receiver may already hold the streams.
    if (CharacterStream() == makeCharacter_) {
        CharacterStream() = nullptr;
    }
    if (CPlayerStream() == makeCPlayer_) {
        CPlayerStream() = nullptr;
    }
}

void BattleEventReceiver::CloseChannel() {
    Debug::Log("== CloseChannel.");
    // Only the client that hosts the channel closes it; for others the call does nothing but log.
    if (Client().IsHosting(static_cast<engine::ChannelId>(Game::channelId))) {
        Client().CloseChannel(static_cast<engine::ChannelId>(Game::channelId));
    }
}

// Checks everything that can fail before the network object is attached. The arguments are those
// SpawnOwnCharacter sends: the material index first, the position second. Each refusal returns
// null, and if the character is this client's own it also leaves the channel.
engine::GameObject* BattleEventReceiver::MakeCharacter(engine::NetworkObject network,
                                                       const std::string& path,
                                                       const engine::RealtimeValues& args) {
    Debug::Log("== MakeCharacter.");
    // This client's own character that cannot be built leaves it with nothing to play.
    const bool own = network.IsMine();
    // The path comes from a peer: only a shipped character template is built.
    if (!RoomProtocol::IsCharacterTemplatePath(path)) {
        Debug::LogError("!! refused creation of '{0}': not a character template", path);
        if (own) {
            LeaveWithoutOwnCharacter();
        }
        return nullptr;
    }
    auto prefab = LoadTemplate(path);
    if (!prefab) {
        if (own) {
            LeaveWithoutOwnCharacter();
        }
        return nullptr;
    }
    // Stays empty when the position is missing or unusable; the character is then still built and
    // stands where its template puts it.
    std::optional<glm::vec3> position;
    if (args.size() > 1) {
        position = RoomProtocol::FinitePosition(args[1]);
        if (!position) {
            Debug::LogWarning("!! '{0}' came with no usable position: {1}", path,
                              ToString(args[1]));
        }
    }
    engine::GameObject* made = engine::Instantiate(*prefab);
    Character2* chara = made ? made->GetComponent<Character2>() : nullptr;
    if (!chara) {
        Debug::LogError("!! refused creation of '{0}': the template has no character", path);
        if (made) {
            // The instance already exists at this point, so it is removed at once and no object
            // without a character stays in the scene.
            engine::Engine::Current().DestroyImmediate(*made);
        }
        if (own) {
            LeaveWithoutOwnCharacter();
        }
        return nullptr;
    }
    if (position) {
        made->GetTransform().SetPosition(*position);
    }
    engine::NetworkService::Current().Attach(*made, std::move(network));
    // Saved calls follow the creation at once, before the character's first frame.
    chara->RegisterRemoteCalls();
    // The arguments come over the network, so both the count and the type are tested before the
    // index is read.
    if (!args.empty() && args[0].IsInt()) {
        // An index the model does not offer colours nothing.
        CharaPresentation::ChangeBodyRendererMat(*chara, args[0].AsInt());
    }
    // Announced last, so subscribers receive a character that is already placed, attached and
    // coloured.
    if (makeCharacter_) {
        makeCharacter_->OnNext(chara);
    }
    return made;
}

engine::GameObject* BattleEventReceiver::MakeCPlayer(engine::NetworkObject network,
                                                     const std::string& path) {
    Debug::Log("== MakeCPlayer.");
    // Only the one configured template is accepted. The separate empty test matters if
    // playerPrefabName is itself empty, since the two would then match.
    if (path.empty() || path != playerPrefabName) {
        Debug::LogError("!! refused creation of '{0}': not the room player template", path);
        return nullptr;
    }
    auto prefab = LoadTemplate(path);
    if (!prefab) {
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(*prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    CPlayer* player = made ? made->GetComponent<CPlayer>() : nullptr;
    if (!player) {
        Debug::LogError("!! refused creation of '{0}': the template has no room player", path);
        if (made) {
            engine::Engine::Current().DestroyImmediate(*made);
        }
        return nullptr;
    }
    engine::NetworkService::Current().Attach(*made, std::move(network));
    // Calls may follow the creation at once, before the room player's first frame.
    player->RegisterCalls();
    // As with characters, subscribers hear of the room player only after it is attached and its
    // calls are registered.
    if (makeCPlayer_) {
        makeCPlayer_->OnNext(player);
    }
    return made;
}

// The success flag and message are only logged; what happens next depends on the channel state the
// client reports.
void BattleEventReceiver::OnJoinedChannel(engine::ChannelId id, bool success,
                                          const std::string& message) {
    Debug::Log("== Joined channel (battl2) #{0} {1} {2}", id, success, message);
    const engine::RealtimeChannel* channel = Client().GetChannel(id);
    if (channel && channel->closed) {
        // Set before leaving, because the leave ends in ReturnToStartScene, which reads it to pass
        // "alreadyClosed" instead of "retry". Game::channelId is not touched on this path.
        channelClosed = true;
        Client().LeaveChannel(id);
        return;
    }
    Game::channelId = static_cast<int>(id);
    if (Client().IsConnected() && !Client().IsInChannel(id)) {
        Debug::LogError("TODO: エラー処理");
        SpawnRoomPlayer();  // which finds the same and goes back to the title
        return;
    }
    // A battle counts, and costs stamina, only once the own character really goes in.
    std::optional<OwnSpawn> own = PrepareOwnCharacter();
    if (!own) {
        LeaveWithoutOwnCharacter();
        return;
    }
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    ++status.gameStartCount;
    status.ConsumeStamina();
    SpawnOwnCharacter(*own);
    SpawnRoomPlayer();
}

void BattleEventReceiver::LeaveWithoutOwnCharacter() {
    // Without its own character the player could only wait, with nothing to leave by: the
    // channel is left (nothing more is sent for it) and the leave takes it back to the title.
    const auto channel = static_cast<engine::ChannelId>(Game::channelId);
    Debug::LogError("!! no own character could be built: leaving channel #{0}", channel);
    // While in the channel, the scene change is left to OnLeftChannel. Outside it there is nothing
    // to leave, so the scene is changed directly.
    if (Client().IsInChannel(channel)) {
        Client().LeaveChannel(channel);
    } else {
        ReturnToStartScene();
    }
}

// Turns the scene arguments into a checked path, a material index and a start position, or returns
// nothing if the choice can't be used.
std::optional<BattleEventReceiver::OwnSpawn> BattleEventReceiver::PrepareOwnCharacter() const {
    OwnSpawn spawn;
    // An argument stored under the right name but with another type throws on the cast; it is
    // treated as an unusable choice and not allowed to escape into the join callback.
    try {
        spawn.path = SceneManager::GetSceneArgs<std::string>("prefabName", std::string());
        spawn.materialIndex = SceneManager::GetSceneArgs<int>("materialIndex", 0);
    } catch (const std::bad_any_cast&) {
        Debug::LogError("!! the character choice in the scene arguments is unreadable");
        return std::nullopt;
    }
    // Searching backwards from position 0 makes this a starts-with test. A bare name "Abc" becomes
    // "Prefabs/Chara/Abc", while "Prefabs/Chara/Abc" is left as it is.
    if (spawn.path.rfind("Prefab", 0) != 0) {
        spawn.path = fmt::format("Prefabs/Chara/{0}", spawn.path);
    }
    // Applies the same path test as MakeCharacter and tries the load as well, so a bad template
    // shows up before the start is counted.
    if (!RoomProtocol::IsCharacterTemplatePath(spawn.path) ||
        !engine::Resources::Load<engine::Prefab>(spawn.path)) {
        Debug::LogError("!! no character template '{0}' to join with", spawn.path);
        return std::nullopt;
    }
    spawn.position = RandomGroundPointInBall(kSpawnRadius);
    return spawn;
}

void BattleEventReceiver::SpawnOwnCharacter(const OwnSpawn& spawn) {
    // Nothing is instantiated here: the request names the creation call, and the object is built
    // in MakeCharacter. The order of the values must match what is read there.
    Client().CreateObject(
        static_cast<engine::ChannelId>(Game::channelId), RoomProtocol::kMakeCharacterCall,
        spawn.path, false,
        {engine::RealtimeValue(spawn.materialIndex), RoomProtocol::ToValue(spawn.position)});
}

void BattleEventReceiver::SpawnRoomPlayer() {
    const auto channel = static_cast<engine::ChannelId>(Game::channelId);
    // Membership is tested only while connected; without a connection the request goes straight to
    // the client.
    if (Client().IsConnected() && !Client().IsInChannel(channel)) {
        Debug::LogError("Cound not join any channel.");
        ReturnToStartScene();
        return;
    }
    Client().CreateObject(channel, RoomProtocol::kMakeCPlayerCall, playerPrefabName, false);
}

void BattleEventReceiver::OnLeftChannel(engine::ChannelId id) {
    Debug::Log("== Left channel #{0}", id);
    ReturnToStartScene();
}

void BattleEventReceiver::OnDisconnected() {
    Debug::Log("== OnDisconnect");
    ReturnToStartScene();
}

void BattleEventReceiver::OnError(const std::string& message) {
    Debug::LogError("== Error : {0}", message);
    // An error ends the connection and doesn't change the scene itself; that is left to
    // OnDisconnected.
    if (Client().IsConnected()) {
        Client().Disconnect();
    }
}

void BattleEventReceiver::OnChannelData(engine::ChannelId channel, const std::string& key,
                                        const engine::RealtimeValue& value) {
    onSetChannelData.OnNext(ChannelDataChange{channel, key, value});
}

void BattleEventReceiver::OnApplicationFocus(bool focused) {
    Debug::Log("== OnApplicationFocus:{0}", focused);
    // Losing focus counts as a pause and regaining it as a resume, so both kinds of event drive
    // one state.
    isPaused.SetValue(!focused);
}

void BattleEventReceiver::OnApplicationPause(bool paused) {
    Debug::Log("== OnApplicationPause:{0}", paused);
    isPaused.SetValue(paused);
}

void BattleEventReceiver::OnPausedChanged(bool paused) {
    // Only a resume that finds the connection gone needs action. If the client still counts itself
    // in the channel, it leaves and OnLeftChannel changes the scene; otherwise the change is made
    // here.
    if (paused || Client().IsConnected()) {
        return;
    }
    const auto channel = static_cast<engine::ChannelId>(Game::channelId);
    if (Client().IsInChannel(channel)) {
        Client().LeaveChannel(channel);
    } else {
        ReturnToStartScene();
    }
}

void BattleEventReceiver::ReturnToStartScene() {
    Debug::Log("== ChangeSceneToStart");
    // Several events can ask for the same return, for example a leave followed by a disconnect.
    // The first one fixes the arguments and the rest are ignored.
    if (isLeaving) {
        return;
    }
    isLeaving = true;
    auto args = std::make_shared<SceneArgsMap>();
    (*args)[channelClosed ? "alreadyClosed" : "retry"] = true;
    SceneManager::ChangeScene(startSceneName, std::move(args));
}

void BattleEventReceiver::StartIdleCheck() {
    Debug::Log("!! Checking unit num start.");
    // Watches the unit count, taking 0 while there is no unit manager. If it drops to 1 at 0 s,
    // rises to 2 at 40 s and is back at 1 at 50 s, the first wait is dropped and the second ends
    // at 110 s, not at 60.
    engine::Rx::ObserveEveryValueChanged([] {
        const BattleUnitManager* units = BattleUnitManager::I();
        return units ? units->UnitCount() : 0;
    })
        .Subscribe([this](const int& count) {
            // Only an unbroken minute alone counts: any change ends the running wait.
            aloneWait_.Set(engine::Disposable{});
            if (count == 1) {
                aloneWait_.Set(
                    engine::Rx::Timer(kAloneSeconds).Subscribe([this](const std::int64_t&) {
                        LeaveIfAlone();
                    }));
            }
        })
        .AddTo(*this);
}

void BattleEventReceiver::LeaveIfAlone() {
    const BattleUnitManager* units = BattleUnitManager::I();
    // The count is read again when the timer fires, and movedToStart_ limits the leave to one. A
    // missing unit manager doesn't hold it back.
    if (movedToStart_ || (units && units->UnitCount() > 1)) {
        return;
    }
    movedToStart_ = true;
    Debug::Log("!! Move to start.");
    // Only the leave is requested; the return to the start scene follows through OnLeftChannel.
    Client().LeaveChannel(static_cast<engine::ChannelId>(Game::channelId));
}

}  // namespace game

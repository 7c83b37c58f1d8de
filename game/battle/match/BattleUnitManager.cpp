/*
 * Keeps the match's characters and room players and notes which of them belong to this client.
 * Online, creations come in through two static streams, wait two frames as checked references, and
 * are then registered; the setup routine meanwhile waits for the own character and activates it.
 * Offline, the routine stops early and queries go to the scene's local registry. Entries are
 * dropped when their object is destroyed, and losing the own character makes the client leave the
 * channel.
 */
#include "game/battle/match/BattleUnitManager.h"

#include "game/battle/character/Character2.h"
#include "game/battle/grapple/Scrum.h"
#include "game/battle/items/CPlayer.h"
#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/match/LocalUnitRegistry.h"
#include "game/battle/match/ObstacleManager.h"
#include "game/battle/presentation/CameraController.h"
#include "game/core/Game.h"
#include "game/online/GamePlayerStatus.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"

#include <algorithm>

namespace game {
namespace {

using engine::Debug;

constexpr double kOwnCharaGraceSeconds = 3.0;
// Creations reach the registry this many frames after their call ran here.
constexpr int kRegistrationDelayFrames = 2;

template <class T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* gone) {
    // Entries whose object is already gone are dropped in the same pass. The pointer is only
    // compared, not followed, so it may belong to an object that is being destroyed.
    std::erase_if(list, [gone](const engine::Ref<T>& r) { return !r || r.Get() == gone; });
}

}  // namespace

void BattleUnitManager::Awake() {
    SceneSingleton::Awake();
    if (scrumBase) {
        for (int i = 0; i < kScrumPoolSize; ++i) {
            engine::GameObject* made = engine::Instantiate(*scrumBase);
            // A pool object without a Scrum is still switched off but not listed, so scrumList can
            // hold fewer than kScrumPoolSize entries.
            if (Scrum* scrum = made ? made->GetComponent<Scrum>() : nullptr) {
                scrumList.emplace_back(scrum);
            }
            if (made) {
                made->SetActive(false);
            }
        }
    }
}

void BattleUnitManager::Start() {
    UnitSetupRoutine(RoutineToken()).Forget();
    StartRingOutCheck();
}

void BattleUnitManager::OnDestroy() {
    onCharaJoined.OnCompleted();
    SceneSingleton::OnDestroy();
}

engine::Task<> BattleUnitManager::UnitSetupRoutine(engine::CancellationToken) {
    // Nickname and flag are read before the subscriptions below, because OnCharacterSpawned hands
    // both to the own character.
    nickname_ = engine::Prefs::GetString(kNicknameKey, "");
    flagId_ = GamePlayerStatus::PlayerStatus().AttachingFlag.Value();
    if (!Game::isOnline) {
        // The local registry makes and activates the offline units itself.
        co_return;
    }
    // The raw pointer becomes a Ref before the delay, so a character destroyed within those two
    // frames reaches the handler as an empty reference and not as a dangling pointer.
    BattleEventReceiver::OnMakeCharacter()
        .Select([](Character2* const& c) { return engine::Ref<Character2>(c); })
        .DelayFrame(kRegistrationDelayFrames)
        .Subscribe([this](const engine::Ref<Character2>& c) { OnCharacterSpawned(c); })
        .AddTo(*this);
    BattleEventReceiver::OnMakeCPlayer()
        .Select([](CPlayer* const& p) { return engine::Ref<CPlayer>(p); })
        .DelayFrame(kRegistrationDelayFrames)
        .Subscribe([this](const engine::Ref<CPlayer>& p) { OnRoomPlayerSpawned(p); })
        .AddTo(*this);

    // Activation comes no sooner than these three seconds. An own character that arrives after
    // half a second is activated at about three; one that arrives after five is logged as missing
    // at three and activated at about five.
    co_await engine::Wait::Seconds(kOwnCharaGraceSeconds);
    if (!ownChara) {
        Debug::LogError("!! Own chara is null yet on 3 secs later from start.");
    }
    // This wait has no time limit; the error above is only a report and does not end the routine.
    co_await engine::Wait::Until([this] { return static_cast<bool>(ownChara); });
    ownChara->Activate(ownChara->Nickname(), flagId_, false);
}

void BattleUnitManager::OnCharacterSpawned(engine::Ref<Character2> ref) {
    Character2* chara = ref.Get();
    // Two frames have passed since creation, so the object may be gone or queued for destruction.
    // Neither kind is registered or announced.
    if (!chara || chara->GetGameObject().IsDestroyQueued()) {
        return;
    }
    if (chara->IsMine()) {
        Debug::Log("!! newChara.tno.isMine ture.");
        // Setting this is what lets the waiting setup routine continue to Activate;
        // ActivateInternal below runs in this same call, ahead of it.
        ownChara = chara;
        chara->ActivateInternal(nickname_, flagId_);
        if (CameraController* camera = CameraController::I()) {
            camera->tracingChara.SetValue(engine::Ref<Character2>(chara));
        }
        LeaveWhenOwnCharaGoes(*chara);
    } else if (Character2* own = ownChara.Get()) {
        own->SendOwnPositionToOthers(glm::vec3(0.0f), false);
    }
    unitList.emplace_back(chara);
    chara->GetLifetime()
        .OnDestroyAsObservable()
        .Subscribe([this, chara](const engine::Unit&) { EraseRef(unitList, chara); })
        .AddTo(*this);
    // Announced after the list insertion, so a subscriber that asks for Units() online already
    // finds the newcomer.
    onCharaJoined.OnNext(chara);
}

void BattleUnitManager::OnRoomPlayerSpawned(engine::Ref<CPlayer> ref) {
    CPlayer* player = ref.Get();
    if (!player || player->GetGameObject().IsDestroyQueued()) {
        return;
    }
    if (player->IsMine()) {
        ownPlayer = player;
        if (ObstacleManager* obstacles = ObstacleManager::I()) {
            // Hosting is looked up when the own room player arrives, and that moment alone decides
            // whether this client lays out the obstacles or reads them; a later change of host
            // does not repeat the choice.
            const auto channel = static_cast<engine::ChannelId>(Game::channelId);
            if (engine::NetworkService::Current().Client().IsHosting(channel)) {
                obstacles->LoadObstacleForHost();
            } else {
                obstacles->LoadObstacleFromChannelData();
            }
        }
    }
    playerList.emplace_back(player);
    player->GetLifetime()
        .OnDestroyAsObservable()
        .Subscribe([this, player](const engine::Unit&) { EraseRef(playerList, player); })
        .AddTo(*this);
}

void BattleUnitManager::LeaveWhenOwnCharaGoes(Character2& chara) {
    // Without its character the client has no part in the match any more.
    chara.GetLifetime()
        .OnDestroyAsObservable()
        .Subscribe([](const engine::Unit&) {
            // Client and channel are looked up when the character goes, not when it was
            // registered. The membership test skips the call if the channel has already been left.
            engine::RealtimeClient& client = engine::NetworkService::Current().Client();
            const auto channel = static_cast<engine::ChannelId>(Game::channelId);
            if (client.IsInChannel(channel)) {
                Debug::Log("== Own chara is gone; leaving channel #{0}", channel);
                client.LeaveChannel(channel);
            }
        })
        .AddTo(*this);
}

Character2* BattleUnitManager::GetCharaWithOwnerId(engine::PlayerId owner) const {
    for (Character2* unit : Units()) {
        const auto* view = unit->GetGameObject().GetComponent<engine::NetworkView>();
        // A unit with no view, or whose view is not online, can't match, whatever owner id was
        // asked for.
        if (view && view->IsOnline() && view->OwnerId() == owner) {
            return unit;
        }
    }
    return nullptr;
}

// Searches the scene at each call and keeps nothing. An empty result, either online or when no
// registry exists, sends OwnChara and Units back to this manager's own fields.
LocalUnitRegistry* BattleUnitManager::OfflineRegistry() const {
    if (Game::isOnline) {
        return nullptr;
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<LocalUnitRegistry>() : nullptr;
}

Character2* BattleUnitManager::OwnChara() const {
    if (const LocalUnitRegistry* local = OfflineRegistry()) {
        return local->OwnChara();
    }
    return ownChara.Get();
}

CPlayer* BattleUnitManager::OwnPlayer() const {
    return ownPlayer.Get();
}

// Returns a snapshot, so a caller may loop over it while units are being removed from unitList.
// The pointers themselves are not guarded and should not be kept across frames.
std::vector<Character2*> BattleUnitManager::Units() const {
    if (const LocalUnitRegistry* local = OfflineRegistry()) {
        return local->Units();
    }
    std::vector<Character2*> out;
    out.reserve(unitList.size());
    for (const auto& unit : unitList) {
        if (Character2* c = unit.Get()) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace game

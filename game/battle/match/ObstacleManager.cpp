/*
 * Builds the same obstacles on each client from channel data. The host spawns each obstacle and
 * publishes its name and position; a guest walks the indices in order, stops at the first gap and
 * arms a one-shot subscription that runs the walk again. The built_ flags carry over between
 * walks, so a repeat does not spawn an obstacle twice. Game::channelId has to be set before either
 * path starts, since each read and write uses its current value.
 */
#include "game/battle/match/ObstacleManager.h"

#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/match/GroundPoint.h"
#include "game/battle/match/RoomProtocol.h"
#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkService.h"

namespace game {
namespace {

using engine::Debug;

engine::RealtimeClient& Client() {
    return engine::NetworkService::Current().Client();
}

engine::ChannelId Channel() {
    return static_cast<engine::ChannelId>(Game::channelId);
}

}  // namespace

void ObstacleManager::OnDestroy() {
    // A pending reload holds a raw pointer to this manager, so it is cancelled before the rest of
    // the teardown.
    reload_.Dispose();
    SceneSingleton::OnDestroy();
}

void ObstacleManager::LoadObstacleForHost() {
    Debug::Log("== LoadObstacleForHost. : Game.channelID : {0}", Game::channelId);
    // With no count or no templates the host publishes nothing at all.
    if (obstacleNum < 1 || obstacleBases.empty()) {
        return;
    }
    for (int i = 0; i < obstacleNum; ++i) {
        const auto& prefab = CommonExtensions::RandomElement(obstacleBases);
        if (!prefab) {
            continue;
        }
        // One drawn position serves both the local object and the published value, so the guests
        // build from the point the host used.
        const glm::vec3 position = RandomGroundPointInBall(kLayoutRadius);
        SpawnObstacle(*prefab, position);
        Client().SetChannelData(Channel(), RoomProtocol::ObstacleNameKey(dataKeyPrefix, i),
                                engine::RealtimeValue(prefab->Name()));
        Client().SetChannelData(Channel(), RoomProtocol::ObstaclePositionKey(dataKeyPrefix, i),
                                RoomProtocol::ToValue(position));
    }
}

void ObstacleManager::LoadObstacleFromChannelData() {
    Debug::Log("== LoadObstacleFromChannelData. : Game.channelID : {0}", Game::channelId);
    if (obstacleNum < 1) {
        return;
    }
    // Resizing keeps the flags of earlier passes and adds false only for new slots. Clearing them
    // here would spawn the finished obstacles again on each retry.
    built_.resize(static_cast<std::size_t>(obstacleNum), false);
    for (int i = 0; i < obstacleNum; ++i) {
        const engine::RealtimeValue* nameValue =
            Client().GetChannelData(Channel(), RoomProtocol::ObstacleNameKey(dataKeyPrefix, i));
        const engine::RealtimeValue* positionValue =
            Client().GetChannelData(Channel(), RoomProtocol::ObstaclePositionKey(dataKeyPrefix, i));
        const std::string name = nameValue ? nameValue->AsString() : std::string();
        const engine::RealtimeVec3 raw =
            positionValue ? positionValue->AsVec3() : engine::RealtimeVec3{};
        Debug::Log(" data {0} : objName : {1} : pos : ({2}, {3}, {4})", i, name, raw.x, raw.y,
                   raw.z);
        // The host writes the name first: a name alone is half an obstacle, not one at the
        // origin.
        if (name.empty() || !positionValue) {
            // Later indices wait too, even if their data is complete: with 0 and 2 present but 1
            // missing, this pass builds 0 and stops. Once 1 arrives, the next pass skips 0 and
            // builds 1 and 2.
            ReloadObstaclesOnData();
            return;
        }
        if (built_[static_cast<std::size_t>(i)]) {
            continue;
        }
        const std::optional<glm::vec3> position = RoomProtocol::FinitePosition(*positionValue);
        if (!position) {
            Debug::LogError("!! obstacle {0} has no usable position: {1}", i,
                            ToString(*positionValue));
            // Marked as done although nothing was built, so one bad position neither holds up
            // later indices nor is logged again on the next pass.
            built_[static_cast<std::size_t>(i)] = true;
            continue;
        }
        engine::GameObject* made = nullptr;
        for (const auto& prefab : obstacleBases) {
            // Templates are matched by name, so a guest needs the host's template names, though
            // not their order. If two share a name, the first is used.
            if (prefab && prefab->Name() == name) {
                made = SpawnObstacle(*prefab, *position);
                break;
            }
        }
        if (!made) {
            Debug::LogWarning("!! obstacle {0} names no template: '{1}'", i, name);
        }
        // Set even when no template matched, because another pass would search the same list for
        // the same name.
        built_[static_cast<std::size_t>(i)] = true;
    }
}

void ObstacleManager::ReloadObstaclesOnData() {
    BattleEventReceiver* receiver = Receiver();
    if (!receiver) {
        return;
    }
    const std::string prefix = dataKeyPrefix;
    // Setting the serial slot drops any earlier subscription, so at most one retry is pending.
    // Only the first matching change counts, and the one-frame delay lets a position that arrives
    // just after its name be read in the same pass. If something is still missing, that pass arms
    // a new wait.
    reload_.Set(
        receiver->onSetChannelData.AsObservable()
            .Where([prefix](const ChannelDataChange& change) {
                return change.key.find(prefix) != std::string::npos;
            })
            .First()
            .DelayFrame(1)
            .Subscribe([this](const ChannelDataChange&) { LoadObstacleFromChannelData(); }));
}

// Host and guest both spawn through here, so obstacleObjs lists the obstacles in creation order. A
// failed instantiation returns null and leaves no entry.
engine::GameObject* ObstacleManager::SpawnObstacle(const engine::Prefab& prefab,
                                                   const glm::vec3& position) {
    engine::GameObject* made = engine::Instantiate(prefab, &GetTransform());
    if (!made) {
        return nullptr;
    }
    made->GetTransform().SetPosition(position);
    obstacleObjs.emplace_back(made);
    return made;
}

// The reference set in the scene wins; the search through the engine is only a fallback, and the
// result can still be null.
BattleEventReceiver* ObstacleManager::Receiver() const {
    if (BattleEventReceiver* receiver = battleEventReceiver.Get()) {
        return receiver;
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<BattleEventReceiver>() : nullptr;
}

}  // namespace game

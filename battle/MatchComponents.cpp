/*
 * Makes the battle's components known by name to the component registry, tying each field name to
 * the member it stands for, and lets the network client create event receivers. A single call does
 * both. The names are plain strings, separate from the C++ identifiers, so renaming a member
 * leaves its key as it was.
 */
#include "battle/MatchComponents.h"

#include "battle/BattleEventReceiver.h"
#include "battle/BattleUnitManager.h"
#include "battle/CPlayer.h"
#include "battle/ObstacleManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/net/session/NetworkService.h"

namespace game {

void RegisterMatchComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BattleEventReceiver>("BattleEventReceiver")
        .Field("playerPrefabName", &BattleEventReceiver::playerPrefabName)
        .Field("startSceneName", &BattleEventReceiver::startSceneName);
    ComponentRegistry::Register<BattleUnitManager>("BattleUnitManager")
        .Field("eventReceiver", &BattleUnitManager::eventReceiver)
        .Field("scrumBase", &BattleUnitManager::scrumBase);
    ComponentRegistry::Register<ObstacleManager>("ObstacleManager")
        .Field("battleEventReceiver", &ObstacleManager::battleEventReceiver)
        .Field("obstacleBases", &ObstacleManager::obstacleBases)
        .Field("obstacleNum", &ObstacleManager::obstacleNum)
        .Field("dataKeyPrefix", &ObstacleManager::dataKeyPrefix);
    ComponentRegistry::Register<StageManager>("StageManager")
        .Field("startPosArr", &StageManager::startPosArr)
        .Field("bgContainer", &StageManager::bgContainer)
        .Field("obstacleContainer", &StageManager::obstacleContainer);
    ComponentRegistry::Register<CPlayer>("CPlayer");
    // Types can be registered with no engine running; the creation calls are then skipped, and
    // NetworkService::Current() is asked for only when an engine exists.
    if (engine::Engine::TryCurrent()) {
        BattleEventReceiver::RegisterCreationCalls(engine::NetworkService::Current().Client());
    }
}

}  // namespace game

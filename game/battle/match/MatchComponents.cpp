/*
 * Binds document names to component types and member pointers in one straight pass, then installs
 * the creation calls if an engine is running. The strings are the contract with saved scenes and
 * templates: a C++ member can be renamed freely, but changing its string cuts it off from
 * documents that use the old one.
 */
#include "game/battle/match/MatchComponents.h"

#include "game/battle/items/CPlayer.h"
#include "game/battle/items/FieldItemComponents.h"
#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/match/BattleUnitManager.h"
#include "game/battle/match/ObstacleManager.h"
#include "game/battle/presenter/Battle2View.h"

#include "game/core/ObjectReferences.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void RegisterMatchComponents() {
    using engine::ComponentRegistry;
    // Only the two configuration strings are bound. The leaving, closed and paused members are
    // state of the running match and start from their in-class values.
    ComponentRegistry::Register<BattleEventReceiver>("BattleEventReceiver")
        .Field("playerPrefabName", &BattleEventReceiver::playerPrefabName)
        .Field("startSceneName", &BattleEventReceiver::startSceneName);
    // The unit and player lists and the own references are left out because they are filled as
    // objects arrive. The scrum pool is likewise built in Awake from scrumBase.
    ComponentRegistry::Register<BattleUnitManager>("BattleUnitManager")
        .Field("eventReceiver", &BattleUnitManager::eventReceiver)
        .Field("scrumBase", &BattleUnitManager::scrumBase)
        .Field("stageAreaRadius", &BattleUnitManager::stageAreaRadius)
        .Field("stageAreaOffset", &BattleUnitManager::stageAreaOffset);
    // obstacleNum and dataKeyPrefix must agree on all clients of a channel. Guests look up keys
    // built from this prefix, and a guest set to six obstacles under a host set to five would keep
    // waiting for index 5.
    ComponentRegistry::Register<ObstacleManager>("ObstacleManager")
        .Field("battleEventReceiver", &ObstacleManager::battleEventReceiver)
        .Field("obstacleBases", &ObstacleManager::obstacleBases)
        .Field("obstacleNum", &ObstacleManager::obstacleNum)
        .Field("dataKeyPrefix", &ObstacleManager::dataKeyPrefix);
    ComponentRegistry::Register<StageManager>("StageManager")
        .Field("startPosArr", &StageManager::startPosArr)
        .Field("bgContainer", &StageManager::bgContainer)
        .Field("obstacleContainer", &StageManager::obstacleContainer);
    // Has no bound fields, so a document can attach the component but not configure it through
    // this registration.
    ComponentRegistry::Register<CPlayer>("CPlayer");
    ComponentRegistry::Register<Battle2View>("Battle2View")
        .Field("eventReceiver", &Battle2View::eventReceiver)
        .Field("screenTouchArea", &Battle2View::screenTouchArea)
        .Field("zabutonButton", &Battle2View::zabutonButton)
        .Field("exitButton", &Battle2View::exitButton)
        .Field("battleStart", &Battle2View::battleStart)
        .Field("lose", &Battle2View::lose)
        .Field("win", &Battle2View::win)
        .Field("waitingOthers", &Battle2View::waitingOthers)
        .Field("rankupAnimation", &Battle2View::rankupAnimation)
        .Field("rankNumImage", &Battle2View::rankNumImage)
        .Field("rankIconImage", &Battle2View::rankIconImage)
        .Field("scoreNumLabel", &Battle2View::scoreNumLabel)
        .Field("rankFlashImage", &Battle2View::rankFlashImage)
        .Field("scoreFlashImage", &Battle2View::scoreFlashImage)
        .Field("buttonToTitle", &Battle2View::buttonToTitle)
        .Field("confirmExitRefs", &Battle2View::confirmExitRefs);
    RegisterFieldItemComponents();
    // Called without an engine, this function still registers the types but skips the creation
    // calls, and nothing here retries them. Calling it again later is no remedy once they are
    // installed, as they may be installed only once per client.
    if (engine::Engine::TryCurrent()) {
        BattleEventReceiver::RegisterCreationCalls(engine::NetworkService::Current().Client());
    }
}

}  // namespace game

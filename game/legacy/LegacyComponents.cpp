/*
 * Ties the names used in documents to C++ classes and their members. The registrations this mode
 * builds on run first, then come the characters and the field, then the screens, and last the
 * network hook if an engine is running. The strings are the contract with saved data: changing one
 * cuts the link to documents that use it, while renaming a member only means changing its pointer
 * here.
 */
#include "game/legacy/LegacyComponents.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/character/CharacterOldLook.h"
#include "game/legacy/field/BomFx.h"
#include "game/legacy/field/Juusya.h"
#include "game/legacy/field/RingFx.h"
#include "game/legacy/match/BattleEntryOld.h"
#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/match/OldStageSurface.h"
#include "game/legacy/match/StageManagerOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/CharaLabel.h"
#include "game/legacy/screen/HeadlessPlayOld.h"
#include "game/legacy/screen/StartViewOld.h"
#include "game/legacy/screen/UIManager.h"
#include "game/legacy/screen/VirtualKey.h"

#include "game/core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/net/session/NetworkService.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Graphics.h"

namespace game {

void RegisterLegacyComponents() {
    using engine::ComponentRegistry;
    // The core, physics and render types go in first, so documents can combine them with the
    // components named below.
    RegisterCoreComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();

    // Start reads the base speed from `navMeshAgent`, so walking speed is set on the agent and not
    // through a key here. `maxJuusyaCount` caps the followers a remote copy recreates: with a cap
    // of 5, level 8 gives min(5, 7) = 5. CharacterOld tests both `navMeshAgent` and `animator` for
    // null before using them.
    ComponentRegistry::Register<CharacterOld>("CharacterOld")
        .Field("navMeshAgent", &CharacterOld::navMeshAgent)
        .Field("animator", &CharacterOld::animator)
        .Field("container", &CharacterOld::container)
        .Field("bomMaxCount", &CharacterOld::bomMaxCount)
        .Field("bomCoolTime", &CharacterOld::bomCoolTime)
        .Field("invincibleTime", &CharacterOld::invincibleTime)
        .Field("maxJuusyaCount", &CharacterOld::maxJuusyaCount);
    // Keys belong to the type they are chained on, so "animator" can appear here as well as under
    // CharacterOld.
    ComponentRegistry::Register<CharacterOldLook>("CharacterOldLook")
        .Field("animator", &CharacterOldLook::animator)
        .Field("picture", &CharacterOldLook::picture)
        .Field("body", &CharacterOldLook::body)
        .Field("palette", &CharacterOldLook::palette);
    ComponentRegistry::Register<Juusya>("Juusya")
        .Field("navMeshAgent", &Juusya::navMeshAgent)
        .Field("avatarTransform", &Juusya::avatarTransform)
        .Field("avatarImage", &Juusya::avatarImage)
        .Field("container", &Juusya::container);
    // Each Field call continues the same registration, so a further serialized member takes one
    // more link in the chain; a member without a link cannot be set through this table.
    ComponentRegistry::Register<BomFx>("BomFx")
        .Field("fireworkFxBase", &BomFx::fireworkFxBase)
        .Field("explosionFxBase", &BomFx::explosionFxBase)
        .Field("bomImage", &BomFx::bomImage)
        .Field("collider", &BomFx::collider)
        .Field("navMeshObstacle", &BomFx::navMeshObstacle)
        .Field("damageArea", &BomFx::damageArea)
        .Field("delayBom", &BomFx::delayBom);
    ComponentRegistry::Register<RingFx>("RingFx")
        .Field("container", &RingFx::container)
        .Field("animator", &RingFx::animator)
        .Field("checkDistance", &RingFx::checkDistance);
    // A scene with characters needs one of these: CharacterOld registers itself with it in Awake
    // and logs an error if there is none.
    ComponentRegistry::Register<CharacterManager>("CharacterManager")
        .Field("collisionDistance", &CharacterManager::collisionDistance)
        .Field("conflictTime", &CharacterManager::conflictTime)
        .Field("juusyaBaseList", &CharacterManager::juusyaBaseList);
    ComponentRegistry::Register<StageManagerOld>("StageManagerOld")
        .Field("startPosArr", &StageManagerOld::startPosArr);
    ComponentRegistry::Register<OldStageSurface>("OldStageSurface")
        .Field("halfSize", &OldStageSurface::halfSize)
        .Field("agentRadius", &OldStageSurface::agentRadius)
        .Field("agentHeight", &OldStageSurface::agentHeight);
    // Has no keys, so a document can place it by name but sets nothing on it through this table.
    ComponentRegistry::Register<BattleEntryOld>("BattleEntryOld");

    ComponentRegistry::Register<VirtualKey>("VirtualKey")
        .Field("screenTouch", &VirtualKey::screenTouch)
        .Field("timeForSwitchSequence", &VirtualKey::timeForSwitchSequence);
    ComponentRegistry::Register<CharaLabel>("CharaLabel")
        .Field("label", &CharaLabel::label)
        .Field("offset", &CharaLabel::offset);
    // The largest set of keys here. Each string repeats its member's name, which keeps a document
    // readable next to the class; keep to that when adding one.
    ComponentRegistry::Register<BattleViewOld>("BattleViewOld")
        .Field("touchFx", &BattleViewOld::touchFx)
        .Field("actionButton", &BattleViewOld::actionButton)
        .Field("actionButtonText", &BattleViewOld::actionButtonText)
        .Field("actionButtonImg", &BattleViewOld::actionButtonImg)
        .Field("capturedNumLabel", &BattleViewOld::capturedNumLabel)
        .Field("targetIndicator", &BattleViewOld::targetIndicator)
        .Field("charaLabelBase", &BattleViewOld::charaLabelBase)
        .Field("virtualKey", &BattleViewOld::virtualKey)
        .Field("movePointerBorder", &BattleViewOld::movePointerBorder)
        .Field("movePointer", &BattleViewOld::movePointer)
        .Field("attackArrow", &BattleViewOld::attackArrow)
        .Field("retryDialog", &BattleViewOld::retryDialog)
        .Field("retryButton", &BattleViewOld::retryButton);
    ComponentRegistry::Register<UIManager>("UIManager")
        .Field("screenTouch", &UIManager::screenTouch)
        .Field("view", &UIManager::view);
    // The timings and the field size are keys, so a scene can tune them without a rebuild.
    ComponentRegistry::Register<HeadlessPlayOld>("HeadlessPlayOld")
        .Field("uiManager", &HeadlessPlayOld::uiManager)
        .Field("view", &HeadlessPlayOld::view)
        .Field("tapSeconds", &HeadlessPlayOld::tapSeconds)
        .Field("throwSeconds", &HeadlessPlayOld::throwSeconds)
        .Field("holdSeconds", &HeadlessPlayOld::holdSeconds)
        .Field("fieldHalfSize", &HeadlessPlayOld::fieldHalfSize);
    // The battle scene is given by name as data, so a document that renames that scene has to
    // change this value too.
    ComponentRegistry::Register<StartViewOld>("StartViewOld")
        .Field("ipText", &StartViewOld::ipText)
        .Field("ip", &StartViewOld::ip)
        .Field("gameStartButton", &StartViewOld::gameStartButton)
        .Field("gameStartLabel", &StartViewOld::gameStartLabel)
        .Field("addressFamily", &StartViewOld::addressFamily)
        .Field("battleSceneName", &StartViewOld::battleSceneName);
    // The network service is reached only when an engine is running. Without one the types are
    // still registered but no creation call is installed, and an engine started later does not get
    // it until this function runs again.
    if (engine::Engine::TryCurrent()) {
        BattleEntryOld::RegisterCreationCalls(engine::NetworkService::Current().Client());
    }
}

}  // namespace game

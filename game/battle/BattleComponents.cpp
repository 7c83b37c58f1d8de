/*
 * Fills the engine's component registry with the battle's component types, so that documents can
 * name them and set their fields. Each Register call ties a text name to a C++ type, and each
 * chained Field ties a key to a member through a member pointer. One function does it all, calling
 * the physics, render, presentation and match registrations for types it does not list itself.
 */
#include "game/battle/BattleComponents.h"

#include "game/battle/character/CharaBehaviourTree.h"
#include "game/battle/character/Character2.h"
#include "game/battle/grapple/Scrum.h"
#include "game/battle/match/LocalUnitRegistry.h"
#include "game/battle/match/MatchComponents.h"
#include "game/battle/match/StageNavSurface.h"
#include "game/battle/presentation/BattleFxServices.h"
#include "game/battle/presentation/PresentationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Graphics.h"

namespace game {

void RegisterBattleComponents() {
    using engine::ComponentRegistry;
    // The engine types the battle's documents name beside the core's.
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    // The quoted names are what documents refer to, while the member pointers are checked by the
    // compiler. A member can therefore be renamed in C++ while its string stays, but changing a
    // string cuts off documents that use the old one.
    ComponentRegistry::Register<Character2>("Character2")
        .Field("animator", &Character2::animator)
        .Field("navMeshAgent", &Character2::navMeshAgent)
        .Field("collider", &Character2::collider)
        .Field("avatar", &Character2::avatar)
        .Field("bodyRenderer", &Character2::bodyRenderer)
        .Field("charaMaterials", &Character2::charaMaterials)
        .Field("emotion", &Character2::emotion)
        .Field("behaviourTree", &Character2::behaviourTree)
        .Field("blackboard", &Character2::blackboard)
        .Field("jumpForce", &Character2::jumpForce)
        .Field("throwForce", &Character2::throwForce);
    ComponentRegistry::Register<CharaBehaviourTree>("CharaBehaviourTree")
        .Field("tree", &CharaBehaviourTree::tree);
    RegisterPresentationComponents();
    // Registered by name alone, with no field for a document to set.
    ComponentRegistry::Register<BattleFxServices>("BattleFxServices");
    ComponentRegistry::Register<Scrum>("Scrum")
        .Field("navMeshAgent", &Scrum::navMeshAgent)
        .Field("rotateTime", &Scrum::rotateTime)
        .Field("rotationSpeed", &Scrum::rotationSpeed);
    // A member added to one of these types needs its own Field line here before this registration
    // exposes it.
    ComponentRegistry::Register<StageNavSurface>("StageNavSurface")
        .Field("ringRadius", &StageNavSurface::ringRadius)
        .Field("segments", &StageNavSurface::segments)
        .Field("groundHalfSize", &StageNavSurface::groundHalfSize)
        .Field("agentRadius", &StageNavSurface::agentRadius)
        .Field("agentHeight", &StageNavSurface::agentHeight);
    ComponentRegistry::Register<BuildNavMeshSurfaceOnStart>("BuildNavMeshSurfaceOnStart")
        .Field("navMeshSurface", &BuildNavMeshSurfaceOnStart::navMeshSurface);
    ComponentRegistry::Register<LocalUnitRegistry>("LocalUnitRegistry")
        .Field("charaPrefabBases", &LocalUnitRegistry::charaPrefabBases)
        .Field("cloneCharaNum", &LocalUnitRegistry::cloneCharaNum)
        .Field("spawnRadius", &LocalUnitRegistry::spawnRadius)
        .Field("seed", &LocalUnitRegistry::seed)
        .Field("ownChara", &LocalUnitRegistry::ownChara);
    RegisterMatchComponents();
}

}  // namespace game

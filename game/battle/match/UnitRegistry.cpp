/*
 * Supplies the fallback behaviour for registries that lack scrums, joins, a stage area or a rank
 * ladder, and looks up the scene's registry, giving null when no engine is current.
 */
#include "game/battle/match/UnitRegistry.h"

#include "engine/core/Engine.h"
#include "engine/data/Log.h"

namespace game {

IUnitRegistry* IUnitRegistry::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<IUnitRegistry>() : nullptr;
}

void IUnitRegistry::ScrumRequest(Character2&, const glm::vec3&, Character2&) {
    engine::Debug::LogError("!! ScrumRequest: this unit registry pairs no scrums");
}

engine::Observable<Character2*> IUnitRegistry::OnCharaJoined() const {
    // The subscribe function ignores its observer, so subscribers get neither a value nor a
    // completion.
    return engine::Observable<Character2*>(
        [](engine::ObserverPtr<Character2*>) { return engine::Disposable(); });
}

bool IUnitRegistry::IsOutOfStageArea(const glm::vec3&) const {
    return false;
}

void IUnitRegistry::UpdatePlayerRank(Character2*, Character2*) {}

}  // namespace game

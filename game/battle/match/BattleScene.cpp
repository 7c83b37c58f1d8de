/*
 * Derives both answers afresh at each call: with no running engine the scene test is false, and an
 * area index of 3 gives mask 8.
 */
#include "game/battle/match/BattleScene.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavScene.h"

namespace game {

bool IsBattleScene() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine && engine->ActiveScene().Name().find("Battle") != std::string::npos;
}

std::uint32_t WalkableAreaMask() {
    const int index = engine::NavScene::Current().Areas().IndexOf("Walkable");
    return 1u << (static_cast<unsigned>(index) & 31u);
}

}  // namespace game

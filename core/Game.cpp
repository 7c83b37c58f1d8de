/*
 * Answers whether the game runs headless by asking the engine's application.
 */
#include "core/Game.h"

#include "engine/core/Application.h"

namespace game {

bool Game::IsHeadless() { return engine::Application::IsHeadless(); }

}  // namespace game

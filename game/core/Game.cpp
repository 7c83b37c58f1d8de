#include "game/core/Game.h"

#include "engine/core/Application.h"
#include "engine/data/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/LocalizationManager.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

namespace game {

bool Game::IsHeadless() {
    return engine::Application::IsHeadless();
}

std::filesystem::path Game::SharedScreenshotPath() {
    return fmt::format("{0}/ScreenShot.png", engine::Application::TemporaryCachePath().string());
}

void Game::Start() {
    engine::Debug::Log("=== Game.Start");
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    LocalizationManager::I();
    // A released build on a real screen keeps only what needs a developer's eye; bots,
    // servers and development builds keep everything for their logs.
    if (!engine::Application::IsDevelopmentBuild() && !IsHeadless()) {
        engine::Debug::SetFilter(engine::LogType::Assert);
    }
    engine::Tweens::Init();
    const std::filesystem::path shot = SharedScreenshotPath();
    std::error_code ec;
    if (std::filesystem::exists(shot, ec)) {
        std::filesystem::remove(shot, ec);
        if (ec) {
            engine::Debug::LogError("could not delete {0}: {1}", shot.string(), ec.message());
        }
    }
}

}  // namespace game

#include "ClientOptions.h"
#include "WindowStart.h"
#include "game/core/Game.h"
#include "game/legacy/LegacyComponents.h"
#include "game/legacy/screen/StartViewOld.h"
#include "game/title/GameServerSettings.h"
#include "game/title/TitleComponents.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/online/ApiClient.h"
#include "game/online/EmbeddedWebService.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

// With no server named, the client hosts the game server itself.
void ApplyServerOptions(const ringout::ClientOptions& options) {
    game::GameServerSettings& settings = game::GameServerSettings::Current();
    game::Game::useLocalServer = !options.serverHost.has_value();
    settings.host = options.serverHost.value_or("");
    settings.port = options.serverPort;
    settings.localServerOnAllInterfaces = options.localServerOnAllInterfaces;
    // The capture mode's start screen connects to the address of its scene unless told one.
    if (options.serverHost) {
        const std::string& host = *options.serverHost;
        const auto port = options.serverPort.value_or(engine::kRealtimeDefaultPort);
        game::StartViewOld::AddressOverride() = host.find(':') != std::string::npos
                                                    ? "[" + host + "]:" + std::to_string(port)
                                                    : host + ":" + std::to_string(port);
    }
}

// Quits once the title has come back after `matches` battles.
void QuitAfterMatches(engine::Engine& engine, int matches) {
    // The frame loop calls a copy of the hook, so its count lives outside it.
    auto inBattle = std::make_shared<bool>(false);
    auto played = std::make_shared<int>(0);
    engine.AddHook(engine::FramePhase::AfterLateUpdate, [&engine, inBattle, played, matches] {
        const std::string& scene = engine.ActiveScene().Name();
        if (scene == "Battle2") {
            *inBattle = true;
        } else if (scene == "Start2" && *inBattle) {
            *inBattle = false;
            if (++*played >= matches) {
                engine::Debug::Log("ringout: back at the title after {0} battles, quitting",
                                   *played);
                engine::Application::Quit();
            }
        }
    });
}

// Web requests still open when play stops are cancelled, not waited for; the few frames after
// let their tasks see the failed replies and end, so nothing they hold is left behind.
void CancelWebRequests(engine::Engine& engine) {
    engine::Application::ClearQuitRequest();
    game::ApiClient::I().CancelAll();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!game::ApiClient::I().TicketQueue().empty() &&
           std::chrono::steady_clock::now() < deadline) {
        engine.RunFor(0.02);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ringout::ClientOptions options;
    try {
        options = ringout::ParseClientOptions({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringout: %s\n%s", e.what(), ringout::ClientOptions::kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(ringout::ClientOptions::kUsage, stdout);
        return 0;
    }
    engine::Application::SetProductName("ringout");
    engine::Application::SetVersion(RINGOUT_VERSION);
    try {
        engine::Application::SetHeadless(true);
        engine::Engine engine;
        const auto window = ringout::StartWindow(options, engine);
        if (window) {
            // The window's pointer and key events reach the title's buttons and fields.
            engine::UiSystem::Install(engine);
        }
        game::RegisterTitleComponents();
        game::RegisterLegacyComponents();
        engine::Prefs::SetPath(engine::Application::ConfigPath() / "prefs.json");
        game::Game::Start();
        ApplyServerOptions(options);
        auto webService = game::ConfigureWebService(options.webArgs);
        if (options.matches) {
            QuitAfterMatches(engine, *options.matches);
        }
        if (!engine.LoadSceneNow(options.scene)) {
            return 1;
        }
        engine::Debug::Log("ringout: scene '{0}' loaded, running{1}", engine.ActiveScene().Name(),
                           options.seconds ? " for a while" : " until quit");
        const int frames =
            options.seconds ? engine.RunFor(*options.seconds) : engine.RunUntilQuit();
        engine::Debug::Log("ringout: ran {0} frames in scene '{1}', quitting", frames,
                           engine.ActiveScene().Name());
        CancelWebRequests(engine);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e.what());
        return 1;
    }
    return 0;
}

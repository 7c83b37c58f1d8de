#pragma once

// A real-time server on a free loopback port for this process's game client, and frames
// stepped with a little real time in between so the network keeps up. Headless play is off:
// the tests play themselves.

#include "game/legacy/LegacyComponents.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/net/session/NetworkService.h"
#include "services/realtime/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace game::testing {

using namespace std::chrono_literals;

class NetworkFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        RegisterLegacyComponents();
        engine::Application::SetHeadless(false);
        services::realtime::ServerOptions options;
        options.bind = "127.0.0.1";
        options.port = 0;
        server_ = std::make_unique<services::realtime::Server>(options);
        port_ = server_->Start();
        server_->RunInThread();
    }
    void TearDown() override {
        Client().Disconnect();
        StepFor(50ms);
        server_->Stop();
        engine::Application::SetHeadless(true);
    }

    static engine::RealtimeClient& Client() { return engine::NetworkService::Current().Client(); }

    // Steps frames until `done` or `wait` passes.
    template <class F>
    bool StepUntil(F done, std::chrono::milliseconds wait = 3s) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frame();
        }
        return true;
    }
    void StepFor(std::chrono::milliseconds wait) {
        StepUntil([] { return false; }, wait);
    }
    // `seconds` of game time, frame by frame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frame();
        }
    }
    void Frame() {
        engine.Step(kFrame);
        std::this_thread::sleep_for(1ms);
    }

    engine::Engine engine;
    std::unique_ptr<services::realtime::Server> server_;
    std::uint16_t port_ = 0;
};

}  // namespace game::testing

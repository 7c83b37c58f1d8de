#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Rect.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

// Tests play no sound and keep off the desktop's session bus: without one, the bus library
// would launch a bus daemon of its own for every test under a virtual display, and GTK's
// accessibility bridge (for the in-app pages) would have no bus to talk to.
inline void UseTestDesktop() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
}

// A hidden window of the given size with its backend and, unless asked not to, a silent sound
// device (the dummy driver), and an engine whose frames it drives. Without a display the test
// is marked skipped and `Open` answers false: a skip from a helper does not end the test, so
// its caller must return at once.
class WindowFixture : public ::testing::Test {
protected:
    [[nodiscard]] bool Open(int width = 720, int height = 1280, bool sound = true) {
        UseTestDesktop();
        UiSystem::Reset();
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.sound = sound;
        host = WindowHost::Open(options);
        if (!host) {
            [] { GTEST_SKIP() << "no display for a window (run under xvfb-run)"; }();
            return false;
        }
        engine = std::make_unique<Engine>();
        host->Attach(*engine);
        UiSystem::Install(*engine);
        return true;
    }
    void TearDown() override {
        if (host) {
            host->Detach();
        }
        engine.reset();
        host.reset();
        UiSystem::Reset();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine->Step(1.0f / 30.0f);
        }
    }
    // Frames paced in real time, for work outside the engine (a page's processes, a server),
    // until `done` holds or `wait` passes. Returns whether `done` held.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The colour drawn at a screen pixel in the last frame.
    static Color32 PixelAt(glm::vec2 screen) {
        auto shot = Screenshot::CaptureScreen(TextureFormat::RGBA32);
        return shot->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<WindowHost> host;
    std::unique_ptr<Engine> engine;
};

// Which of red, green and blue clearly leads (by 60 of 255), or 'n' for none.
inline char Dominant(Color32 c) {
    if (c.r > c.g + 60 && c.r > c.b + 60)
        return 'r';
    if (c.g > c.r + 60 && c.g > c.b + 60)
        return 'g';
    if (c.b > c.r + 60 && c.b > c.g + 60)
        return 'b';
    return 'n';
}

}  // namespace engine

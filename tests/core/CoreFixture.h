#pragma once

#include "core/CoreComponents.h"
#include "core/LocalizationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"

#include <gtest/gtest.h>

namespace game {

// A running engine with the core's components registered, prefs in memory and empty, the
// language chosen afresh, and the log recorded.
class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        engine::Debug::SetConsoleEnabled(false);
        engine::Debug::SetFilter(engine::LogType::Log);
        engine::Prefs::SetPath({});
        engine::Prefs::DeleteAll();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        LocalizationManager::ResetInstance();
        RegisterCoreComponents();
    }
    ~CoreFixture() override {
        LocalizationManager::ResetInstance();
        engine::Debug::SetConsoleEnabled(true);
    }

    // Runs frames of a 30 fps game.
    void Frames(int count, float delta = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) {
            engine.Step(delta);
        }
    }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace game

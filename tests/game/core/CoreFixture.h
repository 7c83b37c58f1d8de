/*
 * Sets up the common ground for the core tests: a live engine with a recorded log, and a folder of
 * temporary resources for tests that write their own documents. The fixture puts process-wide
 * settings into a known state before a test and restores some of them afterwards. Time passes only
 * when a test calls Frames(), so timing can be worked out in whole frames.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/CoreComponents.h"
#include "game/core/LocalizationManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace game {

// A running engine with the core's components registered, prefs in memory and empty, the
// language chosen afresh, and the log recorded.
class CoreFixture : public ::testing::Test {
protected:
    // The members, engine included, already exist when this body runs. Prefs are emptied and the
    // system language set before the manager is reset, because the next manager picks its language
    // from these two.
    CoreFixture() {
        engine::Debug::SetConsoleEnabled(false);
        engine::Debug::SetFilter(engine::LogType::Log);
        engine::Prefs::SetPath({});
        engine::Prefs::DeleteAll();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        LocalizationManager::ResetInstance();
        RegisterCoreComponents();
    }
    // Runs before the members are destroyed, so the manager is dropped while the engine still
    // exists.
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

    // Declared before the engine, so it is constructed first and destroyed last and covers the
    // engine's whole life.
    engine::LogCapture log;
    engine::Engine engine;
};

// A resource folder of the test's own, for documents it writes; the shipped folder comes
// back afterwards.
class ScratchResources {
public:
    ScratchResources() : previous_(engine::Resources::Root()) {
        // There is a current test only while one runs, so create this object inside a test or its
        // fixture. Process id and test name keep parallel runs apart.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("ringout-core-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(root_);
        engine::Resources::SetRoot(root_);
    }
    // The old root comes back before the folder goes. The error code overload keeps a failed
    // removal from throwing out of a destructor.
    ~ScratchResources() {
        engine::Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The path comes without its extension: "a/b" creates folder a and writes a/b.json.
    void Write(const std::string& path, const nlohmann::json& document) const {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / (path + ".json")) << document.dump(2);
    }
    void WriteBytes(const std::string& file, const std::string& bytes) const {
        std::filesystem::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace game

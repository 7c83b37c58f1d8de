// The main of every test executable: gives each test process folders of its own for data,
// config and cache (ctest runs test cases as parallel processes), then runs GoogleTest.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#ifndef RINGOUT_TEST_HOME
#define RINGOUT_TEST_HOME "/tmp/ringout-tests"
#endif

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    engine::Application::SetProductName("ringout");
    const fs::path home =
        fs::path(RINGOUT_TEST_HOME) / fs::path(argv[0]).filename() / std::to_string(::getpid());
    for (auto [suffix, sub] : {std::pair{"DATA_DIR", "data"}, std::pair{"CONFIG_DIR", "config"},
                               std::pair{"CACHE_DIR", "cache"}}) {
        const fs::path dir = home / sub;
        fs::create_directories(dir);
        ::setenv(engine::Application::EnvironmentName(suffix).c_str(), dir.c_str(), 0);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(home, ec);
    return result;
}

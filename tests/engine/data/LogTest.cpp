/*
 * Covers the filter, positional formatting and listener removal of the static Debug logger.
 * LogCapture records the lines that pass while it is alive, and tests count or inspect them.
 * Filter, listeners and console switch are shared by the whole process, so tests put back the
 * settings they change.
 */
#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace engine {
namespace {

struct FilterCase {
    const char* name;
    LogType filter;
    bool log, warning, error, assert_, exception;
};

class LogFilterTest : public ::testing::TestWithParam<FilterCase> {
protected:
    void SetUp() override { Debug::SetConsoleEnabled(false); }
    // Exception is the setting that lets all kinds through, as the first row below shows, so a
    // narrow filter does not leak into later tests.
    void TearDown() override {
        Debug::SetFilter(LogType::Exception);
        Debug::SetConsoleEnabled(true);
    }
};

TEST_P(LogFilterTest, LetsThroughOnlyKindsUpToTheFilter) {
    const auto& c = GetParam();
    Debug::SetFilter(c.filter);
    LogCapture capture;
    Debug::Log("log");
    Debug::LogWarning("warning");
    Debug::LogError("error");
    Debug::LogAssert("assert");
    Debug::LogException("exception");
    EXPECT_EQ(capture.Count("log"), c.log ? 1u : 0u);
    EXPECT_EQ(capture.Count("warning"), c.warning ? 1u : 0u);
    EXPECT_EQ(capture.Count("error"), c.error ? 1u : 0u);
    EXPECT_EQ(capture.Count("assert"), c.assert_ ? 1u : 0u);
    EXPECT_EQ(capture.Count("exception"), c.exception ? 1u : 0u);
}

// The order is not plain severity: with the Error filter asserts are dropped, yet exceptions still
// pass.
INSTANTIATE_TEST_SUITE_P(Kinds, LogFilterTest,
                         ::testing::Values(
                             FilterCase{"all", LogType::Exception, true, true, true, true, true},
                             FilterCase{"log", LogType::Log, true, true, true, true, true},
                             FilterCase{"warning", LogType::Warning, false, true, true, true, true},
                             FilterCase{"error", LogType::Error, false, false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogTest, PositionalFormatsWork) {
    Debug::SetConsoleEnabled(false);
    LogCapture capture;
    Debug::LogError("There is no innactive pooled object. : {0}", "Smoke");
    Debug::Log("{1} then {0}", 1, 2);
    Debug::SetConsoleEnabled(true);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "There is no innactive pooled object. : Smoke");
    EXPECT_EQ(capture.Lines()[0].type, LogType::Error);
    EXPECT_EQ(capture.Lines()[1].text, "2 then 1");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(LogTest, RemovedListenerIsNeverCalledAgainFromAnotherThread) {
    Debug::SetConsoleEnabled(false);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            Debug::Log("from the writer");
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Both flags are shared pointers copied into the listener, so a call that came too late
        // would still touch live memory and be counted.
        auto removed = std::make_shared<std::atomic<bool>>(false);
        auto late = std::make_shared<std::atomic<int>>(0);
        const auto id = Debug::AddListener([removed, late](LogType, const std::string&) {
            // A slow listener: removal must wait for a call that is already under way.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            if (*removed) {
                ++*late;
            }
        });
        std::this_thread::yield();
        // The listener sleeps before it reads removed. If this returned during such a call, the
        // flag set next would be seen as true and late would rise.
        Debug::RemoveListener(id);
        *removed = true;
        // Four times the listener's 50 microseconds, giving a late call time to show up before the
        // check.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        EXPECT_EQ(*late, 0);
    }
    // The writer loops until this is set, so joining first would hang. The loop above uses EXPECT
    // because an early return would destroy a joinable thread and end the process.
    stop = true;
    writer.join();
    Debug::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace engine

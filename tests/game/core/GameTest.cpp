/*
 * Runs Game::Start and checks what it leaves behind in the engine's static settings, the prefs,
 * the temporary folder and the log. The first test sets values that differ from the expected ones
 * before the call, so a step that did nothing would show. The second runs Start under the four
 * combinations of development build and headless mode and counts which messages still get through.
 */
#include "game/core/Game.h"

#include "CoreFixture.h"
#include "engine/tween/Tweens.h"

#include <filesystem>
#include <fstream>

namespace game {
namespace {

class GameStartTest : public CoreFixture {
protected:
    // The headless and development flags are static and are not reset by the core fixture, so they
    // are put back here, along with the log filter.
    ~GameStartTest() override {
        engine::Application::SetHeadless(true);
        engine::Application::SetDevelopmentBuild(true);
        engine::Debug::SetFilter(engine::LogType::Log);
    }
};

TEST_F(GameStartTest, SetsTheFrameRateLanguageAndTweensAndRemovesTheOldScreenshot) {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Japanese);
    engine::Tweens::SetTimeScale(0.25f);
    const auto shot = Game::SharedScreenshotPath();
    EXPECT_EQ(shot, engine::Application::TemporaryCachePath() / "ScreenShot.png");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Start looks for it.
    std::ofstream(shot) << "old";

    Game::Start();
    EXPECT_EQ(log.Count("=== Game.Start"), 1u);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    // 1 is Japanese. The fixture began in English with empty prefs, so this value comes from the
    // system language set above.
    EXPECT_EQ(engine::Prefs::GetInt("langtype"), 1);
    EXPECT_FLOAT_EQ(engine::Tweens::TimeScale(), 1.0f);
    EXPECT_FALSE(std::filesystem::exists(shot));

    // Without a screenshot there is nothing to do and nothing to report.
    log.Clear();
    Game::Start();
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.type, engine::LogType::Error) << line.text;
    }
}

TEST_F(GameStartTest, OnlyAReleaseRunWithGraphicsNarrowsTheLog) {
    struct Case {
        bool development;
        bool headless;
        bool keepsOrdinary;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                         Case{false, false, false}}) {
        // Start may narrow the filter, so each case begins from the widest one.
        engine::Debug::SetFilter(engine::LogType::Log);
        engine::Application::SetDevelopmentBuild(c.development);
        engine::Application::SetHeadless(c.headless);
        Game::Start();
        EXPECT_EQ(Game::IsHeadless(), c.headless);
        // Drops what Start itself logged, so the count below covers just the five messages that
        // follow.
        log.Clear();
        engine::Debug::Log("ordinary");
        engine::Debug::LogWarning("warning");
        engine::Debug::LogError("error");
        engine::Debug::LogAssert("assert");
        engine::Debug::LogException("exception");
        // The narrowed log loses the ordinary message and the warning; error, assert and exception
        // remain.
        const std::size_t expected = c.keepsOrdinary ? 5u : 3u;
        EXPECT_EQ(log.Lines().size(), expected) << c.development << c.headless;
        EXPECT_EQ(log.Contains("ordinary"), c.keepsOrdinary);
        EXPECT_EQ(log.Contains("warning"), c.keepsOrdinary);
        EXPECT_TRUE(log.Contains("error") && log.Contains("assert") && log.Contains("exception"));
    }
}

}  // namespace
}  // namespace game

/*
 * Checks sharing, analytics and video ads through replaceable service instances. Sharing and
 * analytics each get a recorder installed, are called through Instance(), and the recorder is then
 * read back before the instance is cleared. For ads, the default instance is rebuilt from
 * environment variables in each case, and the result arrives through MainThreadQueue, so nothing
 * is reported until the queue is drained.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/data/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/VideoAds.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(ShareSheetTest, RecorderKeepsEveryRequest) {
    // The unique_ptr below takes ownership, so this raw pointer may be used only while the
    // recorder is installed. The final SetInstance(nullptr) comes after the last read for that
    // reason.
    auto* recorder = new RecordingShareSheet();
    ShareSheet::SetInstance(std::unique_ptr<ShareSheet>(recorder));
    ShareSheet::Instance().Share({"シェア", "https://support.example/ja", "/tmp/ScreenShot.png"});
    ShareSheet::Instance().Share({"again", "", ""});
    ASSERT_EQ(recorder->Requests().size(), 2u);
    EXPECT_EQ(recorder->Requests()[0].text, "シェア");
    EXPECT_EQ(recorder->Requests()[0].url, "https://support.example/ja");
    EXPECT_EQ(recorder->Requests()[0].imagePath, "/tmp/ScreenShot.png");
    ShareSheet::SetInstance(nullptr);
}

TEST(AnalyticsTest, RecorderKeepsNamedEventsWithTheirFields) {
    auto* recorder = new RecordingAnalytics();
    Analytics::SetInstance(std::unique_ptr<Analytics>(recorder));
    Analytics::Instance().CustomEvent(
        "PlayerResult", {{"defeatCountOn1Game", 3}, {"gameStartCountFromAppLaunch", 2}});
    ASSERT_EQ(recorder->Events().size(), 1u);
    EXPECT_EQ(recorder->Events()[0].name, "PlayerResult");
    EXPECT_EQ(recorder->Events()[0].fields.at("defeatCountOn1Game"), 3);
    EXPECT_EQ(recorder->Events()[0].fields.at("gameStartCountFromAppLaunch"), 2);
    Analytics::SetInstance(nullptr);
}

TEST(VideoAdsTest, SettingsChooseReadinessAndHowTheAdEndsOnALaterFrame) {
    struct Case {
        const char* ready;
        const char* result;
        bool expectReady;
        AdResult expect;
    };
    // A null setting means the variable is removed, not set to empty text. In the fourth row "0"
    // overrides the wish for "finished": the ad is not ready, so showing it reports Failed.
    const Case cases[] = {
        {nullptr, nullptr, true, AdResult::Finished},  // defaults
        {"1", "skipped", true, AdResult::Skipped},    {"1", "failed", true, AdResult::Failed},
        {"0", "finished", false, AdResult::Failed},  // showing what is not ready fails
        {"yes", "maybe", true, AdResult::Finished},  // unreadable settings keep the defaults
    };
    Debug::SetConsoleEnabled(false);
    for (const auto& c : cases) {
        c.ready ? ::setenv("RINGOUT_AD_READY", c.ready, 1) : ::unsetenv("RINGOUT_AD_READY");
        c.result ? ::setenv("RINGOUT_AD_RESULT", c.result, 1) : ::unsetenv("RINGOUT_AD_RESULT");
        VideoAds::SetInstance(nullptr);  // the default is made from the settings on first use
        VideoAds& ads = VideoAds::Instance();
        EXPECT_EQ(ads.IsReady(), c.expectReady) << c.ready;
        std::optional<AdResult> got;
        // The callback writes to got by reference and runs during Drain, so the queue has to be
        // drained before this iteration ends.
        ads.Show("video", [&](AdResult r) { got = r; });
        EXPECT_FALSE(got);  // never inside Show
        MainThreadQueue::Drain();
        EXPECT_EQ(got, c.expect) << (c.result ? c.result : "-");
    }
    ::unsetenv("RINGOUT_AD_READY");
    ::unsetenv("RINGOUT_AD_RESULT");
    Debug::SetConsoleEnabled(true);

    RecordingVideoAds ads(AdSettings{true, AdResult::Skipped});
    // A null callback is accepted, and the recorder still notes the placement. The Drain below
    // runs while the local ads object is alive.
    ads.Show("rewardedVideo", nullptr);
    ads.Settings().result = AdResult::Finished;
    ads.Show("video", nullptr);
    EXPECT_EQ(ads.Shown(), (std::vector<std::string>{"rewardedVideo", "video"}));
    MainThreadQueue::Drain();
    VideoAds::SetInstance(nullptr);
}

}  // namespace
}  // namespace engine

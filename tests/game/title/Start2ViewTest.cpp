// The title view itself: what it hides when it wakes, the share panel's picture, the pause
// flag, and the flag shop's purchase confirmation.
#include "TitleFixture.h"

#include "game/core/SoundManager.h"

#include "engine/render/NamedTextures.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

#include <fstream>

namespace game::testing {
namespace {

// Opens the title and looks at the view directly, without going through the shop or a match. The
// web service is started before every test, and a screenshot has to be on disk before the title
// opens for the share panel to pick it up. Application events are raised by hand to move the pause
// flag. The confirmation is opened by calling the view with counting callbacks, which show which
// opening answered and how often.
class Start2ViewTest : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        StartWeb();
    }
    bool ShareShown() { return View()->shareContainer->ActiveSelf(); }
    static void WriteScreenshot(int width, int height) {
        engine::Texture2D picture(width, height, engine::TextureFormat::RGB24);
        // A plain colour that the test can find again: PNG is lossless, so the red of 200 comes
        // back exactly.
        picture.Fill({200, 40, 30, 255});
        engine::WriteAllBytes(ScreenShotUtility::ScreenShotPath(), picture.EncodeToPNG());
    }
};

TEST_F(Start2ViewTest, WakingHidesSettingsAndShareAndThePauseFlagFollowsTheApplication) {
    // Does not wait for startup, so the checks below see what waking alone has done.
    ASSERT_TRUE(OpenTitle());
    // What the title's code reaches for is in the scene as it ships.
    ASSERT_NE(SoundManager::I(), nullptr);
    ASSERT_NE(SceneManager::I(), nullptr);
    ASSERT_NE(CharaSelectionContainer::I(), nullptr);
    EXPECT_TRUE(Choice().kaeru && Choice().usagi);
    Start2View& view = *View();
    EXPECT_FALSE(view.settingRefs->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view.shareContainer->ActiveSelf());
    EXPECT_TRUE(view.isPaused.Value()) << "paused until the application says otherwise";
    EXPECT_EQ(view.eventReceiver.Get(), Receiver()) << "found in the scene";
    // Focus and pause feed the same flag in opposite senses: gaining focus and ending a pause
    // clear it, losing focus and starting a pause set it.
    engine::Application::RaiseFocus(true);
    EXPECT_FALSE(view.isPaused.Value());
    engine::Application::RaisePause(true);
    EXPECT_TRUE(view.isPaused.Value());
    engine::Application::RaisePause(false);
    EXPECT_FALSE(view.isPaused.Value());
    engine::Application::RaiseFocus(false);
    EXPECT_TRUE(view.isPaused.Value());
}

TEST_F(Start2ViewTest, TheSharePanelShowsTheLastScreenshotOnlyWhenThereIsOneThatReads) {
    const struct Case {
        const char* name;
        // Puts the file for the row in place; it runs after the restart and before the title
        // opens.
        std::function<void()> leave;
        bool shown;
    } cases[] = {
        {"no screenshot", [] {}, false},
        {"a screenshot", [] { WriteScreenshot(240, 180); }, true},
        {"a broken file",
         [] { std::ofstream(ScreenShotUtility::ScreenShotPath()) << "not a picture"; }, false},
    };
    for (const Case& c : cases) {
        Restart();
        StartWeb();
        c.leave();
        engine::LogCapture log;
        ASSERT_TRUE(OpenTitleAndWaitForStartup()) << c.name;
        Frames(3);
        EXPECT_EQ(ShareShown(), c.shown) << c.name;
        if (c.shown) {
            // The image holds a texture name, which is resolved here to compare size and colour
            // with the picture written to disk.
            auto picture = engine::NamedTextures::Find(View()->shareImage->texture);
            ASSERT_TRUE(picture) << c.name;
            EXPECT_EQ(picture->Width(), 240);
            EXPECT_EQ(picture->Height(), 180);
            EXPECT_EQ(picture->GetPixel(10, 10).r, 200);
        }
        // A missing screenshot is an ordinary case and logs nothing; a file that cannot be decoded
        // is reported once.
        EXPECT_EQ(CountLines(log, "!! the shared screenshot could not be shown"),
                  std::string(c.name) == "a broken file" ? 1u : 0u)
            << c.name;
    }
}

TEST_F(Start2ViewTest, TheConfirmationShowsTheMoneyMoveAndEachOpeningAnswersOnce) {
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    // 1500 less the price of 1000 gives the 500 shown in the dialog.
    GamePlayerStatus::PlayerStatus().Money.SetValue(1500);
    Start2View& view = *View();
    ObjectReferences& dialog = *view.flagConfirmationDialogRefs;
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    int yes1 = 0, no1 = 0, yes2 = 0, no2 = 0;
    view.OpenFlagConfirmationDialog(
        1000, [&] { ++yes1; }, [&] { ++no1; });
    ASSERT_TRUE(dialog.GetGameObject().ActiveSelf());
    EXPECT_EQ(TitlePart<engine::Text>(dialog, "Label money move").text,
              "1500  →  <color=red><b>500</b></color>");
    EXPECT_EQ(TitlePart<engine::Text>(dialog, "Label money move").PlainText(), "1500  →  500");
    Frames(1);
    auto& back = TitlePart<engine::Button>(dialog, "CloseButton Back");
    // Kept for the second opening as well, since the same dialog object is shown again.
    auto& yes = TitlePart<engine::Button>(dialog, "Button Yes");
    EXPECT_TRUE(back.Click());
    EXPECT_FALSE(back.Click()) << "the dialog has gone";
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    // The back button counts as a no.
    EXPECT_EQ(no1, 1);

    view.OpenFlagConfirmationDialog(
        1000, [&] { ++yes2; }, [&] { ++no2; });
    Frames(1);
    EXPECT_TRUE(yes.Click());
    // Comparing the four counters together shows the right callback ran and the others did not:
    // the first opening's yes is still 0.
    EXPECT_EQ(std::make_tuple(yes1, no1, yes2, no2), std::make_tuple(0, 1, 1, 0))
        << "only the new opening answers";

    // Opened again while shown, the earlier callbacks are gone.
    view.OpenFlagConfirmationDialog(
        1000, [&] { ++yes1; }, [&] { ++no1; });
    view.OpenFlagConfirmationDialog(
        1000, [&] { ++yes2; }, [&] { ++no2; });
    Frames(1);
    EXPECT_TRUE(TitlePart<engine::Button>(dialog, "Button No").Click());
    // The no of the latest opening rises to 1, while the first pair keeps its earlier counts
    // although it was passed in again.
    EXPECT_EQ(std::make_tuple(yes1, no1, yes2, no2), std::make_tuple(0, 1, 1, 1));
}

}  // namespace
}  // namespace game::testing

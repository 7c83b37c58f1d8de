// The title as the client draws it once its start-up has talked to the web service.
#include "ScreenChecks.h"

#include "tests/engine/window/WindowFixture.h"
#include "tests/game/title/TitleFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowHost.h"

namespace game::testing {
namespace {

// The title against the reference web service, drawn in a hidden window.
class TitleScreenTest : public TitleFixture {
protected:
    void TearDown() override {
        TitleFixture::TearDown();
        if (host_) {
            host_->Detach();
            host_.reset();
        }
        engine::UiSystem::Reset();
    }

    bool OpenWindow(int width, int height) {
        engine::UseTestDesktop();
        engine::UiSystem::Reset();
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        host_ = engine::WindowHost::Open(options);
        if (!host_) {
            return false;
        }
        host_->Attach(engine);
        engine::UiSystem::Install(engine);
        return true;
    }

    std::unique_ptr<engine::WindowHost> host_;
};

TEST_F(TitleScreenTest, TheStartButtonNicknameFieldAndBackdropShowInTheirColours) {
    if (!OpenWindow(720, 1280)) {
        GTEST_SKIP() << "no display for a window (run under xvfb-run)";
    }
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    Frames(2);
    auto shot = Shot("title-720x1280.png");
    ASSERT_TRUE(shot);
    Start2View& view = *View();

    // Inside each widget, clear of the text on it: its image's colour.
    auto rectOf = [](engine::Component& widget) {
        return widget.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    };
    auto inside = [&](engine::Component& widget) {
        const engine::Rect r = rectOf(widget);
        EXPECT_GT(r.width, 100.0f);
        return shot->GetPixel(static_cast<int>(r.x + r.width * 0.05f),
                              static_cast<int>(r.y + r.height * 0.5f));
    };
    auto imageColour = [](engine::Component& widget) {
        return widget.GetGameObject().GetComponent<engine::Image>()->color;
    };
    EXPECT_TRUE(Near(inside(*view.startButton), imageColour(*view.startButton)));
    EXPECT_TRUE(Near(inside(*view.inputField), imageColour(*view.inputField)));
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(Near(shot->GetPixel(5, 5), camera->backgroundColor));
    // The label on the button is drawn over it.
    const engine::Rect button = rectOf(*view.startButton);
    int lit = 0;
    for (int x = static_cast<int>(button.x); x < static_cast<int>(button.XMax()); ++x) {
        const engine::Color32 c =
            shot->GetPixel(x, static_cast<int>(button.y + button.height * 0.5f));
        lit += (c.r > 230 && c.g > 230 && c.b > 230) ? 1 : 0;
    }
    EXPECT_GT(lit, 10) << "white text across the button's middle";
}

}  // namespace
}  // namespace game::testing

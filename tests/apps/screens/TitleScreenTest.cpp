// The title as the client draws it once its start-up has talked to the web service.
#include "ScreenFixture.h"

#include "core/SceneManager.h"
#include "title/Start2View.h"
#include "title/online/ApiClient.h"
#include "title/online/GamePlayerStatus.h"
#include "title/online/PlayerDataStore.h"

#include "engine/data/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "services/web/WebService.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace game::testing {
namespace {

constexpr const char* kMagic = "screensTestMagicValue0123456789a";

class TitleScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        folder_ = engine::Application::PersistentDataPath() / "title-screen-test";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Prefs::SetPath(folder_ / "prefs.json");
        engine::Prefs::DeleteAll();
        ApiClient::ResetInstance();
        PlayerDataStore::ResetInstance();
        GamePlayerStatus::ResetInstance();
        SceneManager::ClearSceneArgs();
        Game::isOnline = true;
        Game::isAuthenticated = false;
        auto config = services::web::ServiceConfig::InFolder(folder_);
        config.magic = kMagic;
        config.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
        web_ = std::make_unique<services::web::WebService>(config);
        web_->Start();
        ApiClient::I().Configure({web_->BaseUrl(), kMagic});
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        web_.reset();
        Game::isAuthenticated = false;
        ApiClient::ResetInstance();
        GamePlayerStatus::ResetInstance();
        SceneManager::ClearSceneArgs();
    }

    // Frames, a little paced so the web service keeps up, until the title hands the screen to
    // the player (at most a few seconds).
    bool WaitForStartup(Start2View& view) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ApiClient::I().LoadingIndicator() != view.loader.Get() ||
               view.loader->ActiveSelf()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::filesystem::path folder_;
    std::unique_ptr<services::web::WebService> web_;
};

TEST_F(TitleScreenTest, TheStartButtonNicknameFieldAndBackdropShowInTheirColours) {
    if (!OpenWindow(720, 1280)) {
        return;
    }
    ASSERT_TRUE(engine->LoadSceneNow("Start2"));
    Start2View* view = engine->FindFirstObjectOfType<Start2View>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitForStartup(*view));
    Frame(2);
    auto shot = Shot("title-720x1280.png");
    ASSERT_TRUE(shot);

    // Inside each widget, clear of the text on it: its image's colour.
    auto inside = [&](engine::Component& widget) {
        const engine::Rect r =
            widget.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(r.width, 100.0f);
        return shot->GetPixel(static_cast<int>(r.x + r.width * 0.05f),
                              static_cast<int>(r.y + r.height * 0.5f));
    };
    auto imageColour = [](engine::Component& widget) {
        return widget.GetGameObject().GetComponent<engine::Image>()->color;
    };
    EXPECT_TRUE(Near(inside(*view->startButton), imageColour(*view->startButton)));
    EXPECT_TRUE(Near(inside(*view->nicknameInputField), imageColour(*view->nicknameInputField)));
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(Near(shot->GetPixel(5, 5), camera->backgroundColor));
    // The label on the button is drawn over it.
    const engine::Rect button =
        view->startButton->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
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

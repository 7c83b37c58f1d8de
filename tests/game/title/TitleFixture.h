#pragma once

// The title scene of a real client (engine, scene documents, dialogs) against the real
// reference web service and, where a test wants one, the real real-time server, both on
// loopback ports of this process.

#include "game/battle/match/BattleEventReceiver.h"
#include "game/core/CommonDialogs.h"
#include "game/core/Game.h"
#include "game/core/SceneManager.h"
#include "game/core/ScreenShotUtility.h"
#include "game/online/ApiClient.h"
#include "game/online/DialogTexts.h"
#include "game/online/GamePlayerStatus.h"
#include "game/online/LocalGameServer.h"
#include "game/online/PlayerDataStore.h"
#include "game/title/CharaSelectionContainer.h"
#include "game/title/GameServerSettings.h"
#include "game/title/Start2View.h"
#include "game/title/StartEventReceiver.h"
#include "game/title/TitleComponents.h"
#include "game/title/TitlePart.h"
#include "game/title/TitlePresenter.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/net/session/NetworkService.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/realtime/Server.h"
#include "services/web/WebService.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace game::testing {

using namespace std::chrono_literals;

inline constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";

// A loopback TCP port that takes connections into its backlog and never says a word.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::uint16_t Port() const { return port_; }

    // A loopback port with nothing behind it.
    static std::uint16_t ClosedPort() {
        SilentServer probe;
        return probe.Port();  // closed when the probe goes
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

class TitleFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        RegisterTitleComponents();
        engine::Application::SetHeadless(false);
        engine::Application::ClearQuitRequest();
        Game::isOnline = true;
        Game::useLocalServer = false;
        Game::adsEnabled = true;
        Game::isAuthenticated = false;
        Game::channelId = 0;
        GameServerSettings::Current() = GameServerSettings{};
        folder_ = engine::Application::PersistentDataPath() / "title-test";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Prefs::SetPath(folder_ / "prefs.json");
        engine::Prefs::DeleteAll();
        // As at a launch: no screenshot is left from an earlier battle.
        std::filesystem::remove(ScreenShotUtility::ScreenShotPath());
        ApiClient::ResetInstance();
        PlayerDataStore::ResetInstance();
        GamePlayerStatus::ResetInstance();
        SceneManager::ClearSceneArgs();
        auto ads = std::make_unique<engine::RecordingVideoAds>(
            engine::AdSettings{true, engine::AdResult::Finished});
        ads_ = ads.get();
        previousAds_ = engine::VideoAds::SetInstance(std::move(ads));
        webConfig_ = services::web::ServiceConfig::InFolder(folder_);
        webConfig_.magic = kMagic;
        webConfig_.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
        webConfig_.startingMoney = 1000;
        webConfig_.logRequests = true;
    }

    void TearDown() override {
        // Requests still on their way finish first, so no task is left suspended.
        StepUntil([] { return ApiClient::I().TicketQueue().empty(); }, 3s);
        Client().Disconnect();
        LocalGameServer::Stop();
        Frames(3);
        // A start-up begun within those frames sends its first request: it ends now, unanswered,
        // so no task is left waiting on a service about to go.
        ApiClient::I().CancelAll();
        StepUntil([] { return ApiClient::I().TicketQueue().empty(); }, 3s);
        if (realtime_) {
            realtime_->Stop();
        }
        web_.reset();
        engine::VideoAds::SetInstance(std::move(previousAds_));
        Game::isOnline = true;
        Game::useLocalServer = false;
        Game::isAuthenticated = false;
        Game::channelId = 0;
        engine::Application::SetHeadless(true);
        engine::Application::ClearQuitRequest();
        ApiClient::ResetInstance();
        GamePlayerStatus::ResetInstance();
        SceneManager::ClearSceneArgs();
        GameServerSettings::Current() = GameServerSettings{};
    }

    // A fresh installation and run, for a table of cases in one test.
    void Restart() {
        TearDown();
        SetUp();
    }

    static engine::RealtimeClient& Client() { return engine::NetworkService::Current().Client(); }

    void StartWeb() {
        web_ = std::make_unique<services::web::WebService>(webConfig_);
        web_->Start();
        ApiClient::I().Configure({web_->BaseUrl(), kMagic});
    }
    void StartRealtime() {
        services::realtime::ServerOptions options;
        options.bind = "127.0.0.1";
        options.port = 0;
        realtime_ = std::make_unique<services::realtime::Server>(options);
        const std::uint16_t port = realtime_->Start();
        realtime_->RunInThread();
        UseGameServer(port);
    }
    static void UseGameServer(std::uint16_t port) {
        GameServerSettings::Current().host = "127.0.0.1";
        GameServerSettings::Current().port = port;
    }

    // Steps frames of game time, a little paced so the network and the web service keep up,
    // until `done` holds or `wait` of real time passes.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = 5s,
                   std::chrono::milliseconds pace = 1ms) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine.Step(kFrame);
            std::this_thread::sleep_for(pace);
        }
        return true;
    }
    // Game time with no real waiting.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            engine.Step(kFrame);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }

    Start2View* View() { return engine.FindFirstObjectOfType<Start2View>(); }
    TitlePresenter& Presenter() { return *View()->titlePresenter; }
    CharaSelectionContainer& Choice() { return *CharaSelectionContainer::I(); }

    // A widget of one of the title's panels.
    template <class T>
    static T& PartOf(engine::Ref<ObjectReferences>& panel, const std::string& name) {
        return TitlePart<T>(*panel, name);
    }
    // Presses a character arrow as a player would, after the arrows' 10 frames have passed.
    bool ClickArrow(bool right) {
        Frames(TitlePresenter::kArrowThrottleFrames + 1);
        return PartOf<engine::Button>(View()->charaSelectionRefs,
                                      right ? "kukagi migi" : "kukagi hidari")
            .Click();
    }
    StartEventReceiver* Receiver() { return engine.FindFirstObjectOfType<StartEventReceiver>(); }

    bool OpenTitle() { return engine.LoadSceneNow("Start2"); }
    // The start-up has handed the screen to the player.
    bool StartupDone() {
        Start2View* view = View();
        return view && ApiClient::I().LoadingIndicator() == view->loader.Get() &&
               view->inputField->interactable && !view->loader->ActiveSelf() &&
               !SceneManager::IsChanging();
    }
    bool OpenTitleAndWaitForStartup() {
        return OpenTitle() && StepUntil([&] { return StartupDone(); });
    }
    bool InScene(const std::string& name) {
        return engine.ActiveScene().Name() == name && !SceneManager::IsChanging();
    }

    ObjectReferences& Dialog() { return *CommonDialogs::I().oneButtonDialog; }
    bool DialogShown() {
        Start2View* view = View();
        return view && engine.FindFirstObjectOfType<CommonDialogs>() &&
               Dialog().GetGameObject().ActiveSelf();
    }
    std::string DialogText(const char* label) {
        return Dialog().TakeComponent<engine::Text>(label)->text;
    }
    void ClickDialogOk() {
        Frames(1);
        Dialog().TakeComponent<engine::Button>("Button Ok")->Click();
    }

    engine::Engine engine;
    std::filesystem::path folder_;
    services::web::ServiceConfig webConfig_;
    std::unique_ptr<services::web::WebService> web_;
    std::unique_ptr<services::realtime::Server> realtime_;
    engine::RecordingVideoAds* ads_ = nullptr;

private:
    std::unique_ptr<engine::VideoAds> previousAds_;
};

inline std::size_t CountLines(const engine::LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : log.Lines()) {
        count += line.text.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace game::testing

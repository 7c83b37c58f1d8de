// What the title does when it opens: authentication, the flag list and the player against
// the reference web service, the dialogs that stop it, and the advertisement on a return
// from a battle with no stamina.
#include "TitleFixture.h"

#include "game/core/GameConstants.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace game::testing {
namespace {

// Opens the title against the reference web service or a scripted one and checks how the start-up
// ends: ready for the player, or stopped by a dialog. Service, preferences and scene arguments are
// prepared before the scene opens, since the start-up begins with it. Results are then read from
// the captured log, the preferences, the list of opened addresses and the recorded advertisements.
// The table tests restart the fixture between cases when a case needs a fresh installation, and
// keep the run when it must stay authenticated.
class TitleStartupTest : public TitleFixture {
protected:
    // The web requests the service saw while `log` listened, as "METHOD /path".
    static std::vector<std::string> WebRequests(const engine::LogCapture& log) {
        std::vector<std::string> seen;
        for (const auto& line : log.Lines()) {
            if (line.text.rfind("web: ", 0) == 0) {
                // For "web: GET /players/me -> ..." the arrow's space is at 20, so 20 - 5 = 15
                // characters are taken: "GET /players/me". Without an arrow the length is huge and
                // the rest of the line is taken.
                seen.push_back(line.text.substr(5, line.text.find(" ->") - 5));
            }
        }
        return seen;
    }
};

TEST_F(TitleStartupTest, AFirstRunStoresTheServedSerialIdAndTheNextRunSendsIt) {
    StartWeb();
    // Starts before the scene opens, so the very first request is captured.
    engine::LogCapture log;
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    const std::string serial = engine::Prefs::GetString(GameConstants::SerialIdKey());
    EXPECT_FALSE(serial.empty());
    EXPECT_EQ(CountLines(log, "Save SerialId."), 1u);
    // Comparing whole lists checks the order and also that nothing else was asked.
    EXPECT_EQ(WebRequests(log),
              (std::vector<std::string>{"POST /players/auth", "GET /players/all_flag",
                                        "GET /players/me"}));
    EXPECT_TRUE(Game::isAuthenticated);
    EXPECT_FALSE(PlayerDataStore::I().Flags.empty());
    ASSERT_TRUE(PlayerDataStore::I().CurrentPlayer);
    EXPECT_EQ(PlayerDataStore::I().CurrentPlayer->serialId, serial);
    // The amount is the startingMoney the fixture gives the service.
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().Money.Value(), 1000);
    EXPECT_EQ(ApiClient::I().LoadingIndicator(), View()->loader.Get());

    // A new run of the program: the same installation comes back as the same player.
    Game::isAuthenticated = false;
    // Only what is held in memory goes. The preferences and the running service stay, which is
    // what makes this the same installation.
    ApiClient::ResetInstance();
    PlayerDataStore::ResetInstance();
    // The new client instance has to be given the service address and key again.
    ApiClient::I().Configure({web_->BaseUrl(), kMagic});
    // Without this the save logged by the first run would still be counted below.
    log.Clear();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    EXPECT_EQ(CountLines(log, "Save SerialId."), 0u);
    EXPECT_EQ(engine::Prefs::GetString(GameConstants::SerialIdKey()), serial);
    ASSERT_TRUE(PlayerDataStore::I().CurrentPlayer);
    EXPECT_EQ(PlayerDataStore::I().CurrentPlayer->serialId, serial);
}

TEST_F(TitleStartupTest, TheNicknameFieldShowsAndStoresTheNickname) {
    StartWeb();
    engine::Prefs::SetString(GameConstants::nicknameKey, "たろう");
    ASSERT_TRUE(OpenTitle());
    // One frame lets the scene begin its start-up, while the field must still be locked.
    Frames(1);
    engine::InputField& field = *View()->inputField;
    EXPECT_FALSE(field.interactable) << "nothing works before the player is known";
    ASSERT_TRUE(StepUntil([&] { return StartupDone(); }));
    EXPECT_EQ(field.GetText(), "たろう");
    // Edits as a player does: enter the field, type, leave it.
    field.ActivateInputField();
    field.SetText("");
    field.DeactivateInputField();
    // An empty nickname is still stored. HasKey and the default "none" tell a stored empty text
    // from a missing one.
    EXPECT_TRUE(engine::Prefs::HasKey(GameConstants::nicknameKey));
    EXPECT_EQ(engine::Prefs::GetString(GameConstants::nicknameKey, "none"), "");
}

// A name longer than the service takes is cut to its limit before it is kept, so the next
// "players/start" is not refused for its length.
TEST_F(TitleStartupTest, ANicknameOverTheServicesLimitIsKeptCutToIt) {
    StartWeb();
    // StartWeb has already configured the client, so this second call, made before the scene
    // opens, replaces those settings with a lower limit.
    WebSettings settings{web_->BaseUrl(), kMagic};
    settings.maxNicknameLength = 4;
    ApiClient::I().Configure(settings);
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    engine::InputField& field = *View()->inputField;
    field.ActivateInputField();
    // Five characters against a limit of 4 leave the first four. In UTF-8 that is 12 of 15 bytes,
    // so the limit counts characters and never splits one.
    field.SetText("はなこさん");
    field.DeactivateInputField();
    EXPECT_EQ(engine::Prefs::GetString(GameConstants::nicknameKey, "none"), "はなこさ");
    EXPECT_EQ(field.GetText(), "はなこさ");
}

// Each way the service can stop the start-up, with the dialog it ends in and what its OK
// does. The first condition that applies wins: error, maintenance, new version.
TEST_F(TitleStartupTest, TheServiceStopsTheStartupWithOneDialogInPriorityOrder) {
    enum class Shown { NetworkError, Maintenance, Update };
    const struct Case {
        const char* name;
        std::function<void(services::web::ServiceConfig&)> configure;
        Shown shown;
        const char* opened;
    } cases[] = {
        {"refused and newer version",
         [](auto& c) {
             // Differs from kMagic, which StartWeb still gives the client, so the service refuses
             // its requests. The newer version set beside it must not win.
             c.magic = "zyxwvutsrqponmlkjihgfedcba543210";
             c.currentVersion = "2.0";
         },
         Shown::NetworkError, nullptr},
        {"maintenance and newer version",
         [](auto& c) {
             // Both conditions hold here, and maintenance must hide the update dialog.
             c.maintenance = true;
             c.currentVersion = "2.0";
         },
         Shown::Maintenance, nullptr},
        {"newer version",
         [](auto& c) {
             // Just above the 1.3 of the control case, so one minor step is enough to ask for an
             // update.
             c.currentVersion = "1.4";
             c.storeUrlAndroid = "https://store.example/ringout";
         },
         Shown::Update, "https://store.example/ringout"},
        {"same version", [](auto& c) { c.currentVersion = "1.3"; }, Shown::NetworkError, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case runs on the fixture's own SetUp. Later ones restart before configure,
        // because SetUp rebuilds webConfig_ and so drops the previous case's changes.
        if (&c != cases) {
            Restart();
        }
        c.configure(webConfig_);
        StartWeb();
        // The list of opened addresses may hold earlier entries, so only its growth is compared.
        const std::size_t openedBefore = engine::Application::OpenedURLs().size();
        ASSERT_TRUE(OpenTitle());
        // This case leaves the loop early, so its value of shown is not looked at.
        if (std::string(c.name) == "same version") {
            // The control case: nothing stops the start-up.
            ASSERT_TRUE(StepUntil([&] { return StartupDone(); }));
            EXPECT_FALSE(DialogShown());
            continue;
        }
        ASSERT_TRUE(StepUntil([&] { return DialogShown(); }));
        // A few more frames give a start-up that wrongly carries on behind the dialog time to show
        // itself.
        Frames(5);
        EXPECT_FALSE(StartupDone());
        EXPECT_TRUE(View()->loader->ActiveSelf()) << "the cover stays behind the dialog";
        const std::string caption = DialogText("Label caption");
        const std::string body = DialogText("Label body");
        switch (c.shown) {
            case Shown::NetworkError:
                EXPECT_EQ(caption, DialogTexts::NetworkErrorTitle());
                EXPECT_EQ(body, DialogTexts::NetworkErrorBody());
                break;
            case Shown::Maintenance:
                EXPECT_EQ(caption, DialogTexts::MaintenanceTitle());
                EXPECT_EQ(body, DialogTexts::MaintenanceBody());
                break;
            case Shown::Update:
                EXPECT_EQ(caption, DialogTexts::UpdateTitle());
                EXPECT_EQ(body, DialogTexts::UpdateBody());
                break;
        }
        // Checked on both sides of the click, so the quit is known to come from OK and not from
        // the dialog appearing.
        EXPECT_FALSE(engine::Application::IsQuitRequested());
        ClickDialogOk();
        EXPECT_TRUE(engine::Application::IsQuitRequested());
        const auto& opened = engine::Application::OpenedURLs();
        if (c.opened) {
            // ASSERT rather than EXPECT, since back() on an empty list would be undefined.
            ASSERT_EQ(opened.size(), openedBefore + 1);
            EXPECT_EQ(opened.back(), c.opened);
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
        }
    }
}

// Replies the reference service never sends: an error that also reports maintenance, a
// body that is not a record, a version that is not a version, a new version whose store
// address can't be had. Each ends in a dialog, never in a cover that stays for good.
TEST_F(TitleStartupTest, BrokenRepliesEndInTheNetworkErrorDialog) {
    const struct Case {
        const char* name;
        ScriptedServer::Handler handler;
        // Selects the expected caption: the update dialog when true, the network error otherwise.
        bool update;
    } cases[] = {
        {"error with maintenance",
         [](const httplib::Request&, httplib::Response& r) {
             // The error status must win over the maintenance header.
             r.status = 500;
             r.set_header("InMaintenance", "1");
             r.set_content("{\"message\":\"down\"}", "application/json");
         },
         false},
        {"not a record",
         [](const httplib::Request&, httplib::Response& r) {
             // The status stays a success, so only the body can make the reply unusable.
             r.set_content("<html>busy</html>", "text/html");
         },
         false},
        {"unreadable version",
         [](const httplib::Request&, httplib::Response& r) {
             r.set_header("CurVersion", "banana");
             r.set_content("{}", "application/json");
         },
         false},
        {"newer version, no store address",
         [](const httplib::Request& q, httplib::Response& r) {
             // Only the request for the store address fails. Other paths answer with a newer
             // version, so the update dialog is reached first.
             if (q.path == "/players/store_url") {
                 r.status = 503;
                 return;
             }
             r.set_header("CurVersion", "9.0");
             r.set_content("{}", "application/json");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            Restart();
        }
        // Stands in for StartWeb: the client talks straight to this server, which lives for one
        // case.
        ScriptedServer server(c.handler);
        ApiClient::I().Configure({server.BaseUrl(), kMagic});
        const std::size_t openedBefore = engine::Application::OpenedURLs().size();
        ASSERT_TRUE(OpenTitle());
        ASSERT_TRUE(StepUntil([&] { return DialogShown(); }));
        EXPECT_EQ(DialogText("Label caption"),
                  c.update ? DialogTexts::UpdateTitle() : DialogTexts::NetworkErrorTitle());
        ClickDialogOk();
        EXPECT_TRUE(engine::Application::IsQuitRequested());
        // This holds for the update case too: its address request got a 503, so OK quits without
        // opening anything.
        EXPECT_EQ(engine::Application::OpenedURLs().size(), openedBefore) << "nothing to open";
    }
}

TEST_F(TitleStartupTest, AReturnWithNoStaminaPlaysTheAdvertisementThenFetchesOnlyThePlayer) {
    StartWeb();
    // Authenticates once for the whole table. The loop does not restart, so later openings find
    // the player known and skip authentication and the flag list.
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    const struct Case {
        const char* name;
        // Stamina starts at 3, so spending 3 leaves 0 and spending 2 leaves 1, the nearest case
        // that must show no advertisement.
        int spent;
        bool retry;
        bool ready;
        engine::AdResult result;
        bool shown;
        const char* logged;
    } cases[] = {
        {"retry, no stamina", 3, true, true, engine::AdResult::Finished, true,
         "The ad was successfully shown."},
        {"retry, no stamina, skipped", 3, true, true, engine::AdResult::Skipped, true,
         "The ad was skipped before reaching the end."},
        {"retry, no stamina, failed", 3, true, true, engine::AdResult::Failed, true,
         "The ad failed to be shown."},
        {"retry, no stamina, none ready", 3, true, false, engine::AdResult::Finished, false,
         nullptr},
        {"retry, one stamina", 2, true, true, engine::AdResult::Finished, false, nullptr},
        {"no retry, no stamina", 3, false, true, engine::AdResult::Finished, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status and the saved update time both go, so each case starts at full stamina,
        // whatever the last one spent.
        GamePlayerStatus::ResetInstance();
        engine::Prefs::DeleteKey(PlayerStatus::kStaminaLastUpdatedAtKey);
        for (int i = 0; i < c.spent; ++i) {
            GamePlayerStatus::PlayerStatus().ConsumeStamina();
        }
        ads_->Settings() = {c.ready, c.result};
        const std::size_t shownBefore = ads_->Shown().size();
        // Set just before the load, as a battle scene would hand its arguments to the title.
        SceneManager::SetSceneArgs(
            std::make_shared<SceneArgsMap>(SceneArgsMap{{"retry", c.retry}}));
        engine::LogCapture log;
        ASSERT_TRUE(OpenTitleAndWaitForStartup());
        // A case that calls for an advertisement while none is ready must add nothing and still
        // start up.
        EXPECT_EQ(ads_->Shown().size(), shownBefore + (c.shown ? 1 : 0));
        // One request alone, even when the advertisement was skipped, failed or not shown.
        EXPECT_EQ(WebRequests(log), std::vector<std::string>{"GET /players/me"});
        if (c.logged) {
            // The advertisement ends before the start-up begins.
            std::size_t adLine = 0, meLine = 0;
            for (std::size_t i = 0; i < log.Lines().size(); ++i) {
                const std::string& text = log.Lines()[i].text;
                // Positions count from 1, so 0 means not found. With the advertisement at index 4
                // and the request at index 9 this compares 5 < 10.
                adLine = text == c.logged ? i + 1 : adLine;
                meLine = text.rfind("web: GET /players/me", 0) == 0 ? i + 1 : meLine;
            }
            ASSERT_NE(adLine, 0u);
            EXPECT_LT(adLine, meLine);
        }
        // After 3 spent it must still read 0, even when the advertisement finished.
        EXPECT_EQ(GamePlayerStatus::PlayerStatus().GetCurrentStamina(), 3 - c.spent)
            << "the advertisement restores nothing";
    }
}

}  // namespace
}  // namespace game::testing

/*
 * Checks where the game finds its web service: settings come from a JSON file and the command
 * line, and without a base address a service is started inside the process. ConfigureWebService
 * sets up the shared ApiClient and returns the service it started, or null when an address was
 * given. The caller owns that service and has to keep it alive while requests are made. Options
 * that were understood are taken out of the argument list, and the rest stay for others to read.
 */
#include "game/online/EmbeddedWebService.h"

#include "game/online/ApiClient.h"
#include "game/online/ApiPaths.h"
#include "tests/game/online/OnlineTestSupport.h"

#include "engine/async/TaskScheduler.h"
#include "engine/core/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

class WebSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of tests running side by side apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ringout-websettings-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ApiClient::ResetInstance();
    }
    void TearDown() override {
        // Tasks still waiting are cleared before the client instance is reset.
        engine::TaskScheduler::Reset();
        ApiClient::ResetInstance();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path Write(const std::string& text) {
        auto file = folder_ / "web.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. Each call replaces the same file.
        std::ofstream(file) << text;
        return file;
    }

    std::filesystem::path folder_;
};

TEST_F(WebSettingsTest, TheCommandLineWinsOverTheFileAndKeepsOtherOptions) {
    auto file = Write(R"({"baseUrl": "https://api.example.test/v1/", "magic": "fromfile",
                          "other": 1})");
    std::vector<std::string> args{"--headless", "--web-magic", "fromargs", "--seconds", "3"};
    WebSettings settings = WebSettings::Load(file, args);
    // The slash at the end is dropped, so that a path can be appended without doubling it.
    EXPECT_EQ(settings.baseUrl, "https://api.example.test/v1");
    EXPECT_EQ(settings.magic, "fromargs");
    // Both the option and its value are gone, while "--seconds" and its "3" stay in order.
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--seconds", "3"}));

    std::vector<std::string> none;
    // A missing file is no error; it leaves the base address empty.
    EXPECT_EQ(WebSettings::Load(folder_ / "missing.json", none).baseUrl, "");
}

TEST_F(WebSettingsTest, BadSettingsAreRefusedWithTheirReason) {
    std::vector<std::string> args;
    EXPECT_THROW(WebSettings::Load(Write("{\"baseUrl\": 5}"), args), std::runtime_error);
    EXPECT_THROW(WebSettings::Load(Write("[1]"), args), std::runtime_error);
    EXPECT_THROW(WebSettings::Load(Write("{\"baseUrl\": "), args), std::runtime_error);
    std::vector<std::string> dangling{"--web-url"};
    // An option without its value throws another type than a bad file does. The file is absent
    // here, so only the arguments can be the cause.
    EXPECT_THROW(WebSettings::Load(folder_ / "missing.json", dangling), std::invalid_argument);
}

TEST_F(WebSettingsTest, WithoutABaseAddressTheReferenceServiceRunsHereAndKeepsItsMagic) {
    std::vector<std::string> args{"--headless"};
    auto embedded = ConfigureWebService(args);
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(args, (std::vector<std::string>{"--headless"}));
    ApiClient& client = ApiClient::I();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The port after it varies from run to run.
    EXPECT_EQ(client.BaseUrl().rfind("http://127.0.0.1:", 0), 0u) << client.BaseUrl();
    ASSERT_EQ(client.Magic().size(), 32u);

    auto auth = testing::Await(client.Request<PlayersAuthResponse>(
        RequestMethod::Post, ApiPaths::PlayersAuth, {{"serialId", ""}, {"magic", client.Magic()}}));
    EXPECT_FALSE(auth.IsError()) << auth.error;

    const auto data = engine::Application::PersistentDataPath() / "web";
    EXPECT_TRUE(std::filesystem::exists(data / "ringout-web.sqlite3"));
    struct stat info {};
    ASSERT_EQ(::stat((data / EmbeddedWebService::kSettingsFile).c_str(), &info), 0);
    // The mask keeps the permission bits: the owner may read and write the settings file, and
    // nobody else may do either.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next start uses the same value and the same players.
    const std::string magic = client.Magic();
    // The first service is destroyed before the second opens the same data folder, as happens
    // across a real restart.
    embedded.reset();
    EmbeddedWebService again(data, RINGOUT_FLAG_CATALOGUE);
    EXPECT_EQ(again.Magic(), magic);
}

TEST_F(WebSettingsTest, AGivenBaseAddressRunsNoServiceHere) {
    // The address is a bracketed IPv6 one, whose own colons must not be taken for the port's. No
    // request is sent to it.
    std::vector<std::string> args{"--web-url", "http://[::1]:9/", "--web-magic", "m"};
    EXPECT_EQ(ConfigureWebService(args), nullptr);
    EXPECT_EQ(ApiClient::I().BaseUrl(), "http://[::1]:9");
    EXPECT_EQ(ApiClient::I().Magic(), "m");
    EXPECT_TRUE(args.empty());
}

TEST_F(WebSettingsTest, TheWebSiteIsASettingOfItsOwnAndOtherwiseTheServiceItself) {
    auto file =
        Write(R"({"baseUrl": "https://api.example.test", "siteUrl": "https://www.example.test/"})");
    std::vector<std::string> none;
    WebSettings fromFile = WebSettings::Load(file, none);
    EXPECT_EQ(fromFile.siteUrl, "https://www.example.test");
    EXPECT_EQ(fromFile.Site(), "https://www.example.test");
    std::vector<std::string> args{"--web-site-url", "https://pages.example.test//"};
    // The command line beats the file for the site too, and both slashes at the end are dropped.
    EXPECT_EQ(WebSettings::Load(file, args).Site(), "https://pages.example.test");
    EXPECT_TRUE(args.empty());
    // With the site left empty, Site() falls back to the base address. The outer parentheses keep
    // the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ((WebSettings{"https://api.example.test", "m"}).Site(), "https://api.example.test");

    // The service run here serves the pages on its own address.
    std::vector<std::string> embeddedArgs;
    auto embedded = ConfigureWebService(embeddedArgs);
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(ApiClient::I().SiteUrl(), ApiClient::I().BaseUrl());
    httplib::Client site(ApiClient::I().SiteUrl());
    // This call blocks the test thread and plays no frames, so the service has to answer from a
    // thread of its own.
    auto credit = site.Get("/credit.html?r=20030514");
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->status, 200);
    EXPECT_NE(credit->body.find("data-close"), std::string::npos);
}

TEST_F(WebSettingsTest, TwoInstallationsMakeDifferentMagicValues) {
    // Both services live at the same time with a folder each, so they can share neither a port nor
    // a stored value.
    EmbeddedWebService a(folder_ / "a", RINGOUT_FLAG_CATALOGUE);
    EmbeddedWebService b(folder_ / "b", RINGOUT_FLAG_CATALOGUE);
    EXPECT_NE(a.Magic(), b.Magic());
    EXPECT_NE(a.BaseUrl(), b.BaseUrl());
}

}  // namespace
}  // namespace game

// The ranking page as a player sees it: the title's WebviewManager opens it in the window
// build's real WebKitGTK view, from a real ringout-web process on loopback, after players have
// ended battles with scores there. Without a display, or where the view can't start, the test
// skips and says why; it never passes on a stand-in.
#include "tests/engine/window/WindowFixture.h"

#include "game/core/LocalizationManager.h"
#include "game/online/ApiClient.h"
#include "game/title/TitleComponents.h"
#include "game/title/WebviewManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/WebView.h"
#include "engine/window/WebKitWebViewBackend.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawn gets it so that the service inherits
// the test's environment.
extern char** environ;

namespace game {
namespace {

using namespace std::chrono_literals;

// The service's command line, the test's own logins and ApiClient must all use this same value.
constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";

// ringout-web as its own process, on a free loopback port, with its database in `folder`.
class WebServiceProcess {
public:
    // Returns only once the service has printed its port, so a constructed object can be connected
    // to at once; a failed pipe, spawn or port read throws.
    explicit WebServiceProcess(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const std::string resources = RINGOUT_RESOURCES;
        // Port 0 lets the system choose, so the real number is known only from what the child
        // prints.
        std::vector<std::string> args{RINGOUT_WEB_BINARY,
                                      "--port",
                                      "0",
                                      "--bind",
                                      "127.0.0.1",
                                      "--magic",
                                      kMagic,
                                      "--db",
                                      (folder / "web.sqlite3").string(),
                                      "--flags",
                                      resources + "/web/flags.json",
                                      "--pages",
                                      resources + "/web/pages"};
        // posix_spawn takes mutable char pointers. These point into the strings of args, which
        // must stay alive and unchanged until the spawn returns.
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) {
            throw std::runtime_error("no pipe for ringout-web");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, stdout becomes the pipe's write end, which is how its port line reaches
        // ReadPort.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The error number is the return value, 0 meaning success. argv[0] is taken as a path,
        // without a search of PATH.
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (failed != 0) {
            ::close(out[0]);
            pid_ = -1;
            throw std::runtime_error(std::string("cannot start ") + argv[0]);
        }
        // The parent's write end is closed by now, so a child that exits early gives end of file
        // here instead of using up the whole wait.
        port_ = ReadPort(out[0]);
        ::close(out[0]);
    }
    // Asks the child to stop, polls for up to two seconds, then kills it. Either way waitpid
    // collects it, so no zombie is left behind.
    ~WebServiceProcess() {
        if (pid_ <= 0) {
            return;
        }
        // The page view's connections may hold a stop for the service's read time-out.
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        // With WNOHANG, 0 means the child is still running; its pid or an error ends the loop.
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }

private:
    // "ringout-web listening on 127.0.0.1 port N", within ten seconds.
    static int ReadPort(int fd) {
        // Output may arrive in pieces, so it is gathered here and searched again as a whole after
        // each read. Text ending in "port 40123" gives 40123.
        std::string text;
        const std::regex line("listening on \\S+ port (\\d+)");
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at the deadline even when the child
            // prints nothing.
            if (::poll(&ready, 1, 100) <= 0) {
                continue;
            }
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // End of file or a read error: no port can follow, so stop early and throw with the
            // text gathered so far.
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            std::smatch match;
            if (std::regex_search(text, match, line)) {
                return std::stoi(match[1]);
            }
        }
        throw std::runtime_error("ringout-web did not say its port: " + text);
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

class RankingPageTest : public engine::WindowFixture {
protected:
    // Starts from an empty folder, with the preferences file inside it, so no serial id or
    // database from an earlier run can change the ranking.
    void SetUp() override {
        folder_ = engine::Application::PersistentDataPath() / "ranking-page";
        std::filesystem::remove_all(folder_);
        engine::Prefs::SetPath(folder_ / "prefs.json");
        engine::Prefs::DeleteAll();
        ApiClient::ResetInstance();
        RegisterTitleComponents();
    }
    // The window goes first. The web view factory and the ApiClient instance outlive a single
    // test, so both are reset for whichever runs next.
    void TearDown() override {
        WindowFixture::TearDown();
        engine::WebViewBackend::SetFactory(nullptr);
        ApiClient::ResetInstance();
    }

    // A player of the service who ended a battle with `score`; returns its serial id.
    static std::string PlayerWithScore(httplib::Client& web, const std::string& nickname,
                                       int score) {
        const httplib::Headers none;
        auto auth = web.Post("/players/auth", none, std::string("serialId=&magic=") + kMagic,
                             "application/x-www-form-urlencoded");
        // An httplib result is empty when no response came, so it is tested before its status is
        // read.
        if (!auth || auth->status != 200) {
            throw std::runtime_error("players/auth failed");
        }
        // The login's reply carries the token that ties the start and end calls to this new
        // player.
        const httplib::Headers token{{"Authorization", auth->get_header_value("Authorization")}};
        auto start = web.Post("/players/start", token, "nickname=" + nickname + "&flagId=1",
                              "application/x-www-form-urlencoded");
        auto end = web.Post("/players/end", token, "score=" + std::to_string(score),
                            "application/x-www-form-urlencoded");
        if (!start || start->status != 204 || !end || end->status != 204) {
            throw std::runtime_error("players/start or players/end failed");
        }
        // A std::smatch holds iterators into auth->body, not text of its own, so auth must outlive
        // it. Returning found[1] copies the id out.
        const std::smatch found = [&] {
            std::smatch m;
            static const std::regex serial("\"serialId\":\"([0-9a-f]+)\"");
            std::regex_search(auth->body, m, serial);
            return m;
        }();
        return found[1];
    }

    std::filesystem::path folder_;
};

TEST_F(RankingPageTest, ShowsThePlayersScoreAndRankAndItsCloseControlHidesIt) {
    if (!Open(450, 800)) {
        return;
    }
    WebServiceProcess service(folder_ / "web");
    httplib::Client web("127.0.0.1", service.Port());
    // Rival's 5000 beats Tester's 1234, so Tester must come second.
    PlayerWithScore(web, "Rival", 5000);
    const std::string serialId = PlayerWithScore(web, "Tester", 1234);
    // Stored before the page opens, so that the ranking is asked for as Tester and not as a new
    // player.
    engine::Prefs::SetString("serialId", serialId);
    ApiClient::I().Configure({service.BaseUrl(), kMagic});
    // The rank and score texts expected below are the Japanese ones.
    LocalizationManager::I().Language.SetValue(LangType::Japanese);

    auto* manager = engine::GameObject::Create("WebviewManager")->AddComponent<WebviewManager>();
    manager->webViewBase = engine::Prefab::FromResource("Prefabs/Views/WebView");
    // Capturing starts before LoadRanking, so that the skip message can quote why the view did not
    // start.
    engine::LogCapture log;
    manager->LoadRanking();
    engine::Ref<engine::WebView> view = manager->currentView;
    // The cast gives null for any other backend, and the test then skips.
    auto* page = dynamic_cast<engine::WebKitWebViewBackend*>(&view->Backend());
    if (!page) {
        std::string why = "the window build's web view did not start";
        for (const auto& line : log.Lines()) {
            why += "; " + line.text;
        }
        GTEST_SKIP() << why;
    }

    // What the page shows, read back from its document by a script of the test's.
    std::map<std::string, std::string> shown;
    // Each answer replaces the whole map, so the values in it come from one reading of the page.
    view->OnMessageReceived([&](const engine::WebViewMessage& m) {
        if (m.path == "shown") {
            shown = m.args;
        }
    });
    auto read = [&] {
        view->EvaluateJavaScript(R"(
            (function () {
              var text = function (id) {
                var element = document.getElementById(id);
                return element ? element.textContent : '';
              };
              var rows = Array.prototype.map.call(document.querySelectorAll('#top100 li'),
                function (li) { return li.textContent; });
              window.webkit.messageHandlers.game.postMessage('game://shown?rank=' +
                encodeURIComponent(text('my-rank')) + '&score=' + encodeURIComponent(text('my-score')) +
                '&nickname=' + encodeURIComponent(text('my-nickname')) +
                '&rows=' + encodeURIComponent(rows.join('|')));
            })())");
    };
    int frame = 0;
    // The scores may appear after the page has loaded, so it is asked again every tenth frame.
    // Before the first answer, shown["rows"] creates an empty entry and the condition simply stays
    // false.
    ASSERT_TRUE(FramesUntil([&] {
        if (++frame % 10 == 0) {
            read();
        }
        return shown["rows"].find("Tester") != std::string::npos && shown["score"] != "";
    })) << "the page never showed the scores: rank '"
        << shown["rank"] << "', score '" << shown["score"] << "', rows '" << shown["rows"] << "'";
    EXPECT_TRUE(log.Contains("webView.OnPageFinished."));
    EXPECT_EQ(shown["rank"], "2位");
    EXPECT_EQ(shown["score"], "1,234点");
    EXPECT_EQ(shown["nickname"], "Tester");
    // The script joins the list items with |, and each item's text runs rank, nickname and score
    // together without spaces.
    EXPECT_EQ(shown["rows"], "1位Rival5,000点|2位Tester1,234点");
    EXPECT_TRUE(page->Shown());

    // The page's own close control: the view fades out and goes.
    view->EvaluateJavaScript("document.getElementById('close').click()");
    // The reference turns false once the view object is destroyed, so this waits for the end of
    // the fade and not just for the click.
    ASSERT_TRUE(FramesUntil([&] { return !view; })) << "the close control did not close the page";
    EXPECT_FALSE(manager->currentView);
}

}  // namespace
}  // namespace game

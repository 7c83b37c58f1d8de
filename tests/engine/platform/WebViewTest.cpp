#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/platform/WebView.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WebViewMessageTest, PageAddressesParseIntoPathAndDecodedArguments) {
    auto close = ParseWebViewMessage("game://close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->scheme, "game");
    EXPECT_EQ(close->path, "close");
    EXPECT_TRUE(close->args.empty());

    // Traced through: %2F, %3F and %3D decode to "/", "?" and "=", the slash before the query is
    // not part of the path, and x without "=" is kept with an empty value.
    auto open = ParseWebViewMessage("game://openurl/?url=example.com%2Franking%3Fa%3D1&x&url=two");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->path, "openurl");
    EXPECT_EQ(open->args.at("url"), "example.com/ranking?a=1");  // the first of a repeated key
    EXPECT_EQ(open->args.at("x"), "");

    // A percent sign without two hex digits after it is kept as plain text instead of making the
    // whole message unreadable.
    auto odd = ParseWebViewMessage("game://p?k=100%&j=%zz");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->args.at("k"), "100%");
    EXPECT_EQ(odd->args.at("j"), "%zz");

    // In order: empty text, no separator, an empty scheme, a space inside the scheme, and a single
    // slash after the colon.
    for (const char* bad : {"", "close", "://close", "ga me://x", "game:/x"}) {
        EXPECT_FALSE(ParseWebViewMessage(bad)) << bad;
    }
    // The form is valid here, so it is the length alone that gets this address refused.
    EXPECT_FALSE(ParseWebViewMessage("game://" + std::string(70000, 'a')));
}

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetHeadless(true);
        RegisterServiceComponents();
        // The factory is installed before the view exists, so the view can only obtain a recording
        // backend.
        WebViewBackend::SetFactory([] { return std::make_unique<RecordingWebViewBackend>(); });
        view_ = GameObject::Create("WebView")->AddComponent<WebView>();
        // The view owns its backend; recorder_ just points into it and is valid no longer than
        // view_. The cast gives null for another backend type, which the assertion catches before
        // a test body runs.
        recorder_ = dynamic_cast<RecordingWebViewBackend*>(&view_->Backend());
        ASSERT_NE(recorder_, nullptr);
    }

    void TearDown() override { WebViewBackend::SetFactory(nullptr); }

    // Steps the engine in frames of 0.05 s. The small margin absorbs float rounding in the running
    // sum, so 0.2 s gives four steps and not a fifth.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            engine_.Step(0.05f);
        }
    }

    Engine engine_;
    WebView* view_ = nullptr;
    RecordingWebViewBackend* recorder_ = nullptr;
};

TEST_F(WebViewTest, RecorderKeepsLoadsScriptsAndFlagsInOrder) {
    view_->SetLoadWithOverviewMode(true);
    view_->Load("https://site.example/credit.html?r=20030514");
    view_->Show(true, 0.3f);
    view_->SetShowToolbar(false);
    view_->EvaluateJavaScript("C.EntryPoint.setupRankingTop100('u', '1')");
    // No frame has been stepped, yet "visible 1" is already recorded: a fade in makes the page
    // visible at its start and only the alpha changes over time.
    EXPECT_EQ(recorder_->Calls(),
              (std::vector<std::string>{
                  "overview 1", "load https://site.example/credit.html?r=20030514", "visible 1",
                  "toolbar 0", "eval C.EntryPoint.setupRankingTop100('u', '1')"}));
    EXPECT_EQ(view_->Url(), "https://site.example/credit.html?r=20030514");
    EXPECT_FALSE(view_->ToolbarShown());
}

TEST_F(WebViewTest, FadesTakeTheirDurationAndThenCallBack) {
    int shown = 0;
    int hidden = 0;
    view_->Show(true, 0.3f, [&] { ++shown; });
    EXPECT_TRUE(recorder_->Visible());
    Run(0.2f);
    EXPECT_EQ(shown, 0);
    EXPECT_GT(view_->Alpha(), 0.0f);
    // Together with the 0.2 s before, this makes 0.35 s, just past the 0.3 s fade, so the callback
    // has run once and alpha has settled at exactly 1.
    Run(0.15f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view_->Alpha(), 1.0f);

    view_->Hide(true, 0.3f, [&] { ++hidden; });
    Run(0.1f);
    EXPECT_TRUE(recorder_->Visible());           // still fading out
    view_->Show(false, 0.0f, [&] { ++shown; });  // replaces the hide: its callback never runs
    EXPECT_EQ(shown, 2);
    // Long enough for the replaced hide to have ended, had it still been running.
    Run(0.5f);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(recorder_->Visible());

    view_->Hide(false, 0.3f, [&] { ++hidden; });  // without a fade: at once
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(recorder_->Visible());
}

TEST_F(WebViewTest, PageNoticesReachListenersAndBadMessagesAreDropped) {
    std::vector<std::string> seen;
    view_->OnPageFinished([&](int status, const std::string& url) {
        seen.push_back("finished " + std::to_string(status) + " " + url);
    });
    // The id belongs to the message listener alone; removing it later leaves the page-finished
    // listener in place.
    const int id = view_->OnMessageReceived([&](const WebViewMessage& m) {
        seen.push_back("message " + m.path + " from " + m.pageUrl);
    });
    view_->Load("https://site.example/ranking_ja.html");
    recorder_->RaisePageFinished();
    recorder_->RaiseMessage("game://close");
    // The page moves on without a Load call. The next message must carry this address, since
    // pageUrl follows the last finished page and not the last requested one.
    recorder_->RaisePageFinishedAt("https://elsewhere.example/", 404);
    recorder_->RaiseMessage("game://close");
    LogCapture log;
    Debug::SetConsoleEnabled(false);
    recorder_->RaiseMessage("not a message");
    Debug::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("unreadable message"));
    view_->RemoveListener(id);
    recorder_->RaiseMessage("game://close");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"finished 200 https://site.example/ranking_ja.html",
                                        "message close from https://site.example/ranking_ja.html",
                                        "finished 404 https://elsewhere.example/",
                                        "message close from https://elsewhere.example/"}));

    // The listeners hold a reference to seen, so the view is destroyed and the frame stepped while
    // that vector still exists.
    view_->GetGameObject().Destroy();
    engine_.Step(0.05f);
}

TEST_F(WebViewTest, ACopyOfATemplateGetsAPageOfItsOwn) {
    GameObject* copy = GameObject::Instantiate(view_->GetGameObject());
    auto* other = copy->GetComponent<WebView>();
    ASSERT_NE(other, nullptr);
    // Loading through the copy must leave the first recorder without loads, which would fail if
    // both views shared a backend.
    EXPECT_NE(&other->Backend(), &view_->Backend());
    other->Load("https://site.example/terms_and_conditions.html");
    EXPECT_TRUE(recorder_->Loads().empty());
}

TEST(BrowserWebViewTest, WithoutABackendOfItsOwnTheRunOpensPagesInTheSystemBrowserAndSaysSo) {
    Engine engine;
    Application::SetHeadless(true);
    WebViewBackend::SetFactory(nullptr);
    LogCapture log;
    auto* first = GameObject::Create("WebView")->AddComponent<WebView>();
    auto* second = GameObject::Create("WebView")->AddComponent<WebView>();
    EXPECT_NE(dynamic_cast<BrowserWebViewBackend*>(&first->Backend()), nullptr);
    EXPECT_NE(dynamic_cast<BrowserWebViewBackend*>(&second->Backend()), nullptr);
    // Said once for the process: this is the only test of the file that asks for the default.
    EXPECT_EQ(log.Count("in-app web view unavailable (headless); pages open in the system browser"),
              1u);
}

TEST(BrowserWebViewTest, ShowingAPageOpensItInTheSystemBrowserOnce) {
    Engine engine;
    // The list of opened addresses may hold entries from earlier tests in the process, so the
    // check compares against its size now and not against zero.
    const auto before = Application::OpenedURLs().size();
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    WebViewBackend::SetFactory([] { return std::make_unique<BrowserWebViewBackend>(); });
    auto* view = GameObject::Create("WebView")->AddComponent<WebView>();
    view->Load("https://site.example/privacy_policy.html");
    EXPECT_TRUE(opened.empty());  // loading alone shows nothing
    view->Show(true, 0.3f);
    view->Hide();
    view->Show();
    EXPECT_EQ(opened, std::vector<std::string>{"https://site.example/privacy_policy.html"});
    EXPECT_EQ(Application::OpenedURLs().size(), before + 1);
    // The opener captures the local vector by reference, so it must be removed before the test
    // returns.
    WebViewBackend::SetFactory(nullptr);
    Application::SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace engine

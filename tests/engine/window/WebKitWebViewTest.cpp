// The window build's in-app pages for real: WebKitGTK views over a hidden game window, loading
// pages from a loopback server. Without a display, or where the view can't start, the tests
// skip and say why.
#include "tests/engine/window/WindowFixture.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/platform/WebView.h"
#include "engine/window/WebKitWebViewBackend.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine {
namespace {

constexpr const char* kPage = R"page(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>page</title></head>
<body style="background:#2050e0">
<p id="text">before</p>
<button id="close" onclick="window.webkit.messageHandlers.game.postMessage('game://close?from=%E3%83%9A')">x</button>
</body></html>)page";

// Pages for the view, from a loopback port of this process.
class PageServer {
public:
    PageServer() {
        server_.Get("/page.html", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kPage, "text/html; charset=utf-8");
        });
        // The view keeps connections open; none may hold up the server's stop.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class WebKitWebViewTest : public WindowFixture {
protected:
    // A page view on its own object; none (the test skipped) where no real one can start.
    WebView* OpenView() {
        if (!Open(450, 800)) {
            return nullptr;
        }
        LogCapture log;
        RegisterServiceComponents();
        auto* view = GameObject::Create("WebView")->AddComponent<WebView>();
        page_ = dynamic_cast<WebKitWebViewBackend*>(&view->Backend());
        if (!page_) {
            std::string why = "the window build's web view did not start";
            for (const auto& line : log.Lines()) {
                why += "; " + line.text;
            }
            skipped_ = why;
            return nullptr;
        }
        return view;
    }

    PageServer pages_;
    WebKitWebViewBackend* page_ = nullptr;
    std::string skipped_;
};

TEST_F(WebKitWebViewTest, LoadsAPageShowsItRunsScriptsAndHearsWhatItSends) {
    WebView* view = OpenView();
    if (!view) {
        GTEST_SKIP() << (skipped_.empty() ? "no display for a window" : skipped_);
    }
    std::vector<std::string> finished;
    std::vector<WebViewMessage> messages;
    view->OnPageFinished([&](int status, const std::string& url) {
        finished.push_back(std::to_string(status) + " " + url);
    });
    view->OnMessageReceived([&](const WebViewMessage& m) { messages.push_back(m); });

    const std::string url = pages_.Url("/page.html");
    view->Load(url);
    view->Show();
    ASSERT_TRUE(FramesUntil([&] { return !finished.empty(); })) << "the page never finished";
    EXPECT_EQ(finished, std::vector<std::string>{"200 " + url});
    EXPECT_TRUE(page_->Shown());
    EXPECT_EQ(page_->CurrentUrl(), url);

    // A script changes the page and presses its button; the button's message comes back.
    view->EvaluateJavaScript(
        "document.getElementById('text').textContent = 'after';"
        "document.getElementById('close').click();");
    ASSERT_TRUE(FramesUntil([&] { return !messages.empty(); })) << "no message came back";
    EXPECT_EQ(messages[0].path, "close");
    EXPECT_EQ(messages[0].args.at("from"), "\xE3\x83\x9A");
    EXPECT_EQ(messages[0].pageUrl, url);

    // The page's own state, read back the same way.
    view->EvaluateJavaScript(
        "window.webkit.messageHandlers.game.postMessage("
        "'game://read?text=' + encodeURIComponent(document.getElementById('text').textContent))");
    // What is not a message of the game's form is dropped with a line saying so.
    LogCapture log;
    view->EvaluateJavaScript("window.webkit.messageHandlers.game.postMessage({path: 'close'})");
    view->EvaluateJavaScript("window.webkit.messageHandlers.game.postMessage('close')");
    view->EvaluateJavaScript("no_such_function()");
    ASSERT_TRUE(FramesUntil([&] {
        return messages.size() >= 2 && log.Contains("not text") &&
               log.Contains("unreadable message") && log.Contains("script failed");
    }));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].path, "read");
    EXPECT_EQ(messages[1].args.at("text"), "after");

    view->Hide();
    EXPECT_FALSE(page_->Shown());
}

TEST_F(WebKitWebViewTest, APageGoneWhileItsScriptsRunTakesThemWithIt) {
    WebView* view = OpenView();
    if (!view) {
        GTEST_SKIP() << (skipped_.empty() ? "no display for a window" : skipped_);
    }
    bool finished = false;
    view->OnPageFinished([&](int, const std::string&) { finished = true; });
    view->SetLoadWithOverviewMode(true);
    view->Load(pages_.Url("/missing.html"));
    view->Show();
    ASSERT_TRUE(FramesUntil([&] { return finished; }));
    for (int i = 0; i < 5; ++i) {
        view->EvaluateJavaScript("no_such_function()");
    }
    engine->DestroyImmediate(view->GetGameObject());  // before any reply can come back
    LogCapture log;
    Frame(30);
    EXPECT_FALSE(log.Contains("script failed")) << "a gone page's scripts end quietly";
}

}  // namespace
}  // namespace engine

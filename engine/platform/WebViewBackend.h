#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What shows one in-app web page. The WebView component drives it (fades and notices live
// there); a backend reports pages that finished loading and messages that pages send.
class WebViewBackend {
public:
    struct Events {
        std::function<void(int status, const std::string& url)> pageFinished;
        std::function<void(const std::string& rawMessage)> message;
    };

    virtual ~WebViewBackend() = default;

    void SetEvents(Events events) { events_ = std::move(events); }

    virtual void Load(const std::string& url) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetToolbarVisible(bool visible) = 0;
    virtual void SetOverviewMode(bool on) = 0;
    virtual void EvaluateScript(const std::string& script) = 0;

    // The installed way of making backends: recorders when headless, the system browser
    // otherwise, unless replaced (a test or the window host).
    using Factory = std::function<std::unique_ptr<WebViewBackend>()>;
    static std::unique_ptr<WebViewBackend> Create();
    static void SetFactory(Factory factory);

protected:
    Events events_;
};

// Shows nothing and keeps every call, so a test can read what the game asked of the page and
// play the page's part: finishing a load, sending a message.
class RecordingWebViewBackend : public WebViewBackend {
public:
    void Load(const std::string& url) override;
    void SetVisible(bool visible) override;
    void SetToolbarVisible(bool visible) override;
    void SetOverviewMode(bool on) override;
    void EvaluateScript(const std::string& script) override;

    void RaisePageFinished(int status = 200);
    void RaiseMessage(const std::string& rawMessage);

    const std::vector<std::string>& Loads() const { return loads_; }
    const std::vector<std::string>& Scripts() const { return scripts_; }
    // Every call in order: "load <url>", "visible 1", "toolbar 0", "overview 1", "eval <js>".
    const std::vector<std::string>& Calls() const { return calls_; }
    bool Visible() const { return visible_; }
    bool ToolbarVisible() const { return toolbar_; }
    bool OverviewMode() const { return overview_; }

private:
    std::vector<std::string> loads_;
    std::vector<std::string> scripts_;
    std::vector<std::string> calls_;
    bool visible_ = false;
    bool toolbar_ = false;
    bool overview_ = false;
};

// The desktop has no in-app browser: showing a page opens its address in the system browser
// (once per load). Scripts cannot reach that page and are only logged.
class BrowserWebViewBackend : public WebViewBackend {
public:
    void Load(const std::string& url) override;
    void SetVisible(bool visible) override;
    void SetToolbarVisible(bool) override {}
    void SetOverviewMode(bool) override {}
    void EvaluateScript(const std::string& script) override;

private:
    std::string url_;
    bool opened_ = false;
    bool visible_ = false;
};

}  // namespace engine

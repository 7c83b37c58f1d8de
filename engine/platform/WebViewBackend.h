#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What shows one in-app web page. The WebView component drives it (fades and notices live
// there); a backend reports pages that finished loading and messages that pages send, each
// with the address of the page it came from as the backend knows it.
class WebViewBackend {
public:
    struct Events {
        std::function<void(int status, const std::string& url)> pageFinished;
        std::function<void(const std::string& rawMessage, const std::string& pageUrl)> message;
    };

    virtual ~WebViewBackend() = default;

    void SetEvents(Events events) { events_ = std::move(events); }

    virtual void Load(const std::string& url) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetToolbarVisible(bool visible) = 0;
    virtual void SetOverviewMode(bool on) = 0;
    virtual void EvaluateScript(const std::string& script) = 0;
    // 0 transparent .. 1 opaque, as a fade moves; a backend that can't fade ignores it.
    virtual void SetAlpha(float) {}

    // The installed way of making backends (the window host's, or a test's); without one,
    // the system browser's.
    using Factory = std::function<std::unique_ptr<WebViewBackend>()>;
    static std::unique_ptr<WebViewBackend> Create();
    static void SetFactory(Factory factory);
    // The system browser's backend for a run that can't show pages itself; the first time,
    // one log line says why (kFallbackLine).
    static std::unique_ptr<WebViewBackend> BrowserFallback(const std::string& why);

    static constexpr const char* kFallbackLine =
        "in-app web view unavailable ({0}); pages open in the system browser";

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
    // From the page last loaded unless another address is given.
    void RaiseMessage(const std::string& rawMessage, const std::string& pageUrl = {});
    // Finishing a load of `url` as if the page had gone there by itself.
    void RaisePageFinishedAt(const std::string& url, int status = 200);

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
    std::string page_;  // the page messages come from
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

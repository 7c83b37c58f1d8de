/*
 * Chooses what shows in-app web pages and provides two implementations. Create uses the installed
 * factory when there is one and otherwise falls back to the system browser. The recording backend
 * logs calls and lets a caller play the page's side by raising events. The browser backend keeps
 * an address until it is both loaded and visible, then opens it.
 */
#include "engine/platform/WebViewBackend.h"

#include "engine/core/Application.h"
#include "engine/data/Log.h"

#include <utility>

namespace engine {
namespace {

// A function-local static is built on first use, so SetFactory also works during static
// initialisation.
WebViewBackend::Factory& InstalledFactory() {
    static WebViewBackend::Factory factory;
    return factory;
}

}  // namespace

// An empty factory tests false, so installing an empty one brings the browser fallback back.
std::unique_ptr<WebViewBackend> WebViewBackend::Create() {
    if (const auto& factory = InstalledFactory()) {
        return factory();
    }
    return BrowserFallback(Application::IsHeadless() ? "headless"
                                                     : "this build has no web view of its own");
}

std::unique_ptr<WebViewBackend> WebViewBackend::BrowserFallback(const std::string& why) {
    static bool said = false;
    // exchange returns the old flag while setting it, so later calls stay silent even with a
    // different reason.
    if (!std::exchange(said, true)) {
        Debug::LogWarning(kFallbackLine, why);
    }
    return std::make_unique<BrowserWebViewBackend>();
}

void WebViewBackend::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

void RecordingWebViewBackend::Load(const std::string& url) {
    loads_.push_back(url);
    page_ = url;
    calls_.push_back("load " + url);
}

void RecordingWebViewBackend::SetVisible(bool visible) {
    visible_ = visible;
    calls_.push_back(std::string("visible ") + (visible ? "1" : "0"));
}

void RecordingWebViewBackend::SetToolbarVisible(bool visible) {
    toolbar_ = visible;
    calls_.push_back(std::string("toolbar ") + (visible ? "1" : "0"));
}

void RecordingWebViewBackend::SetOverviewMode(bool on) {
    overview_ = on;
    calls_.push_back(std::string("overview ") + (on ? "1" : "0"));
}

void RecordingWebViewBackend::EvaluateScript(const std::string& script) {
    scripts_.push_back(script);
    calls_.push_back("eval " + script);
}

void RecordingWebViewBackend::RaisePageFinished(int status) {
    // The conditional yields a copy of the address, so a handler that calls Load, growing loads_,
    // can't invalidate it.
    RaisePageFinishedAt(loads_.empty() ? std::string() : loads_.back(), status);
}

void RecordingWebViewBackend::RaisePageFinishedAt(const std::string& url, int status) {
    page_ = url;
    if (events_.pageFinished) {
        events_.pageFinished(status, url);
    }
}

void RecordingWebViewBackend::RaiseMessage(const std::string& rawMessage,
                                           const std::string& pageUrl) {
    if (events_.message) {
        events_.message(rawMessage, pageUrl.empty() ? page_ : pageUrl);
    }
}

void BrowserWebViewBackend::Load(const std::string& url) {
    url_ = url;
    // Makes the new address eligible to open: at once if already visible, otherwise at the next
    // SetVisible(true). Hiding and showing again without a Load opens nothing more.
    opened_ = false;
    SetVisible(visible_);
}

void BrowserWebViewBackend::SetVisible(bool visible) {
    visible_ = visible;
    if (visible_ && !opened_ && !url_.empty()) {
        opened_ = true;
        Application::OpenURL(url_);
    }
}

void BrowserWebViewBackend::EvaluateScript(const std::string& script) {
    Debug::Log("== web page script not run in the system browser: {0}", script);
}

}  // namespace engine

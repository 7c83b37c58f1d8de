#include "engine/platform/WebViewBackend.h"

#include "engine/core/Application.h"
#include "engine/data/Log.h"

namespace engine {
namespace {

WebViewBackend::Factory& InstalledFactory() {
    static WebViewBackend::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<WebViewBackend> WebViewBackend::Create() {
    if (const auto& factory = InstalledFactory()) {
        return factory();
    }
    if (Application::IsHeadless()) {
        return std::make_unique<RecordingWebViewBackend>();
    }
    return std::make_unique<BrowserWebViewBackend>();
}

void WebViewBackend::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

void RecordingWebViewBackend::Load(const std::string& url) {
    loads_.push_back(url);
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
    if (events_.pageFinished) {
        events_.pageFinished(status, loads_.empty() ? std::string() : loads_.back());
    }
}

void RecordingWebViewBackend::RaiseMessage(const std::string& rawMessage) {
    if (events_.message) {
        events_.message(rawMessage);
    }
}

void BrowserWebViewBackend::Load(const std::string& url) {
    url_ = url;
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

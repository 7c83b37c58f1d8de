/*
 * Drives a web page backend from a component: calls are forwarded to it, and its events come back
 * to the registered listeners. Show and Hide both go through StartTransition, which either ends at
 * once in Finish or leaves Update to move the alpha each frame until Finish. The backend is made
 * on first need, so Load or Show also work before Awake.
 */
#include "engine/platform/WebView.h"

#include "engine/base/Time.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/Log.h"

#include <algorithm>

namespace engine {

WebViewBackend& WebView::Backend() {
    if (!backend_) {
        backend_ = WebViewBackend::Create();
        Ref<WebView> self(this);
        // A backend may report after the component is gone; the handle sees that.
        backend_->SetEvents({[self](int status, const std::string& url) {
                                 if (WebView* view = self.Get()) {
                                     // Iterates over a copy because a listener may add or remove
                                     // listeners, or destroy the view; the view is not touched
                                     // after this line.
                                     auto listeners = view->pageFinished_;
                                     for (auto& [id, fn] : listeners) {
                                         fn(status, url);
                                     }
                                 }
                             },
                             [self](const std::string& raw, const std::string& pageUrl) {
                                 if (WebView* view = self.Get()) {
                                     view->DeliverMessage(raw, pageUrl);
                                 }
                             }});
    }
    return *backend_;
}

void WebView::Awake() {
    Backend();
}

void WebView::Load(const std::string& url) {
    url_ = url;
    Backend().Load(url);
}

void WebView::Show(bool fade, float duration, std::function<void()> finished) {
    StartTransition(true, fade, duration, std::move(finished));
}

void WebView::Hide(bool fade, float duration, std::function<void()> finished) {
    StartTransition(false, fade, duration, std::move(finished));
}

void WebView::StartTransition(bool show, bool fade, float duration,
                              std::function<void()> finished) {
    shown_ = show;
    // Overwriting the stored callback is what drops the one from a transition still running.
    finished_ = std::move(finished);
    if (show) {
        // A show must be visible before its fade starts, while a hide stays visible until Finish.
        Backend().SetVisible(true);
    }
    if (fade && duration > 0) {
        fading_ = true;
        // Starting from the current alpha lets a reversed fade continue without a jump.
        fadeFrom_ = alpha_;
        fadeTime_ = 0.0f;
        fadeLength_ = duration;
    } else {
        Finish();
    }
}

void WebView::Update() {
    if (!fading_) {
        return;
    }
    fadeTime_ += Time::UnscaledDeltaTime();
    const float u = std::min(1.0f, fadeTime_ / fadeLength_);
    // Hiding from 0.5 over 0.4 s, after 0.1 s u is 0.25 and alpha is 0.5 + (0 - 0.5) * 0.25 =
    // 0.375.
    SetAlpha(fadeFrom_ + ((shown_ ? 1.0f : 0.0f) - fadeFrom_) * u);
    if (u >= 1.0f) {
        Finish();
    }
}

void WebView::SetAlpha(float alpha) {
    alpha_ = alpha;
    Backend().SetAlpha(alpha);
}

void WebView::Finish() {
    fading_ = false;
    SetAlpha(shown_ ? 1.0f : 0.0f);
    if (!shown_) {
        Backend().SetVisible(false);
    }
    // The callback is moved out first and run last, so it can start another transition without its
    // new callback being lost.
    if (auto done = std::exchange(finished_, {})) {
        done();
    }
}

void WebView::SetShowToolbar(bool show, bool) {
    toolbar_ = show;
    Backend().SetToolbarVisible(show);
}

void WebView::SetLoadWithOverviewMode(bool on) {
    Backend().SetOverviewMode(on);
}

void WebView::EvaluateJavaScript(const std::string& script) {
    Backend().EvaluateScript(script);
}

int WebView::OnPageFinished(PageFinished listener) {
    const int id = nextListener_++;
    pageFinished_.emplace_back(id, std::move(listener));
    return id;
}

int WebView::OnMessageReceived(MessageReceived listener) {
    const int id = nextListener_++;
    messages_.emplace_back(id, std::move(listener));
    return id;
}

// Both listener kinds draw ids from one counter, so an id matches in at most one list; an unknown
// id does nothing.
void WebView::RemoveListener(int id) {
    std::erase_if(pageFinished_, [id](const auto& l) { return l.first == id; });
    std::erase_if(messages_, [id](const auto& l) { return l.first == id; });
}

void WebView::DeliverMessage(const std::string& raw, const std::string& pageUrl) {
    auto message = ParseWebViewMessage(raw);
    if (!message) {
        Debug::LogWarning("Web page sent an unreadable message ({0} characters)", raw.size());
        return;
    }
    message->pageUrl = pageUrl;
    auto listeners = messages_;  // a listener may remove itself or destroy the view
    for (auto& [id, fn] : listeners) {
        fn(*message);
    }
}

void WebView::OnDestroy() {
    // Tests the pointer directly, since Backend() would create a backend just to hide it.
    if (backend_) {
        backend_->SetVisible(false);
        backend_->SetEvents({});
    }
    finished_ = {};
}

void RegisterServiceComponents() {
    ComponentRegistry::Register<WebView>("WebView");
}

}  // namespace engine

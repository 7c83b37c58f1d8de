#pragma once

#include "engine/core/Component.h"
#include "engine/platform/WebViewBackend.h"
#include "engine/platform/WebViewMessage.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// An in-app web page on an object: load an address, show and hide it (with a fade of a given
// length and a completion callback), the toolbar, the zoomed-out overview, scripts run in the
// page, and notices of finished loads and of messages the page sends. The page itself lives
// in a backend made when the component wakes (WebViewBackend::Create) and dropped with it.
//
// Fades run on unscaled frame time; a hide or show started during another one replaces it,
// and the replaced one's callback never runs.
class WebView : public Component {
public:
    using PageFinished = std::function<void(int status, const std::string& url)>;
    using MessageReceived = std::function<void(const WebViewMessage& message)>;

    void Load(const std::string& url);
    const std::string& Url() const { return url_; }

    void Show(bool fade = false, float duration = 0.4f, std::function<void()> finished = {});
    void Hide(bool fade = false, float duration = 0.4f, std::function<void()> finished = {});
    bool IsShown() const { return shown_; }
    // 0 hidden .. 1 shown; moves during a fade.
    float Alpha() const { return alpha_; }

    void SetShowToolbar(bool show, bool animated = false);
    bool ToolbarShown() const { return toolbar_; }
    void SetLoadWithOverviewMode(bool on);
    void EvaluateJavaScript(const std::string& script);

    int OnPageFinished(PageFinished listener);
    int OnMessageReceived(MessageReceived listener);
    void RemoveListener(int id);

    WebViewBackend& Backend();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartTransition(bool show, bool fade, float duration, std::function<void()> finished);
    void Finish();
    void DeliverMessage(const std::string& raw, const std::string& pageUrl);
    void SetAlpha(float alpha);

    std::unique_ptr<WebViewBackend> backend_;
    std::string url_;
    bool shown_ = false;
    bool toolbar_ = false;
    float alpha_ = 0.0f;
    float fadeFrom_ = 0.0f;
    float fadeTime_ = 0.0f;
    float fadeLength_ = 0.0f;
    bool fading_ = false;
    std::function<void()> finished_;
    std::vector<std::pair<int, PageFinished>> pageFinished_;
    std::vector<std::pair<int, MessageReceived>> messages_;
    int nextListener_ = 1;
};

// Registers the platform's component types with the document loader ("WebView").
void RegisterServiceComponents();

}  // namespace engine

#pragma once

#include "engine/platform/WebViewBackend.h"

#include <memory>
#include <string>

typedef struct _GCancellable GCancellable;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace engine {

struct WebKitOverlay;

// One in-app page of the window build: a WebKitGTK view filling an undecorated GTK window laid
// over the game's window at its size. Pages send messages with
// `window.webkit.messageHandlers.game.postMessage("game://close")`; only text is taken.
// Everything runs on the main thread, from the GLib main context that WebKitWebViews pumps.
class WebKitWebViewBackend : public WebViewBackend {
public:
    static constexpr const char* kMessageHandler = "game";

    explicit WebKitWebViewBackend(std::shared_ptr<WebKitOverlay> overlay);
    ~WebKitWebViewBackend() override;
    WebKitWebViewBackend(const WebKitWebViewBackend&) = delete;
    WebKitWebViewBackend& operator=(const WebKitWebViewBackend&) = delete;

    void Load(const std::string& url) override;
    void SetVisible(bool visible) override;
    void SetToolbarVisible(bool) override {}  // a page over a game has no browser toolbar
    void SetOverviewMode(bool on) override;
    void EvaluateScript(const std::string& script) override;
    void SetAlpha(float alpha) override;

    // The window is mapped (asked to show); what the player can see of it.
    bool Shown() const;
    // The address the view shows now (after redirects and the page's own navigation).
    std::string CurrentUrl() const;
    // Lays the page over the game's window again, after that one moved or changed size.
    void FollowParent();

private:
    friend struct WebKitSignals;  // GTK's callbacks, beside the implementation

    void PageFinished();
    void MessageReceived(std::string raw);
    void FitToWidth(double contentWidth);

    std::shared_ptr<WebKitOverlay> overlay_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // Replies of scripts still running find out through these whether the page is gone.
    GCancellable* cancellable_ = nullptr;
    std::shared_ptr<WebKitWebViewBackend*> self_;
    bool visible_ = false;
    bool overview_ = false;
};

}  // namespace engine

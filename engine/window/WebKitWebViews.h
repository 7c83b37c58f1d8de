#pragma once

#include "engine/platform/WebViewBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
typedef struct _GdkWindow GdkWindow;

namespace engine {

class WebKitWebViewBackend;

// What the pages over one game window share: where that window is on the screen and GDK's
// handle of it. Pages outlive neither GTK nor this; the window may go first (then `parent` is
// none and the pages stay hidden).
struct WebKitOverlay {
    SDL_Window* parent = nullptr;
    GdkWindow* gdkParent = nullptr;  // GDK's view of the game's X11 window, to stay above it
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<WebKitWebViewBackend*> pages;
};

// The window build's in-app pages: WebKitGTK views over the game's window (see
// WebKitWebViewBackend). GTK starts with the first page; where it can't, pages open in the
// system browser after one log line saying why (WebViewBackend::BrowserFallback).
class WebKitWebViews {
public:
    // Pages over `parent`, which stays open while this lives.
    explicit WebKitWebViews(SDL_Window* parent);
    ~WebKitWebViews();
    WebKitWebViews(const WebKitWebViews&) = delete;
    WebKitWebViews& operator=(const WebKitWebViews&) = delete;

    // A page of its own, or the system browser's backend where no page can be shown here.
    std::unique_ptr<WebViewBackend> Create();
    // Runs what the GLib main context has ready (loads, script replies, page messages),
    // without waiting, and keeps the pages over the game's window as that one moves.
    void Pump();
    // Why pages can't be shown here, or none when they can; starts GTK if not yet tried.
    std::optional<std::string> Unavailable();

private:
    std::shared_ptr<WebKitOverlay> overlay_;
};

}  // namespace engine

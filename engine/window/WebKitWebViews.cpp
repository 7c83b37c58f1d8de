#include "engine/window/WebKitWebViews.h"

#include "engine/window/WebKitWebViewBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace engine {
namespace {

// Bounds one frame's share of GLib's work, so a busy page can't hold up the game.
constexpr int kMaxIterationsPerPump = 64;

// GTK starts once per process and can't stop: the first answer stands.
struct GtkStart {
    bool tried = false;
    std::optional<std::string> failure;
};

GtkStart& GtkState() {
    static GtkStart state;
    return state;
}

const std::optional<std::string>& StartGtk() {
    GtkStart& state = GtkState();
    if (!state.tried) {
        state.tried = true;
        // On the game's display, whatever else the environment offers GTK.
        gdk_set_allowed_backends("x11");
        if (!gtk_init_check(nullptr, nullptr)) {
            state.failure = "GTK cannot open the display";
        }
    }
    return state.failure;
}

// The game's X11 window, or none when SDL draws somewhere else.
std::optional<::Window> X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return info.info.x11.window;
}

}  // namespace

WebKitWebViews::WebKitWebViews(SDL_Window* parent) : overlay_(std::make_shared<WebKitOverlay>()) {
    overlay_->parent = parent;
    SDL_GetWindowPosition(parent, &overlay_->x, &overlay_->y);
    SDL_GetWindowSize(parent, &overlay_->width, &overlay_->height);
}

WebKitWebViews::~WebKitWebViews() {
    overlay_->parent = nullptr;
    for (WebKitWebViewBackend* page : overlay_->pages) {
        page->FollowParent();
    }
    if (overlay_->gdkParent) {
        g_object_unref(overlay_->gdkParent);
        overlay_->gdkParent = nullptr;
    }
}

std::optional<std::string> WebKitWebViews::Unavailable() {
    if (!X11WindowOf(overlay_->parent)) {
        return "the game's window is not an X11 window";
    }
    if (const auto& failure = StartGtk()) {
        return failure;
    }
    if (!overlay_->gdkParent) {
        overlay_->gdkParent = gdk_x11_window_foreign_new_for_display(
            gdk_display_get_default(), *X11WindowOf(overlay_->parent));
    }
    return std::nullopt;
}

std::unique_ptr<WebViewBackend> WebKitWebViews::Create() {
    if (auto why = Unavailable()) {
        return WebViewBackend::BrowserFallback(*why);
    }
    return std::make_unique<WebKitWebViewBackend>(overlay_);
}

void WebKitWebViews::Pump() {
    const GtkStart& gtk = GtkState();
    if (!gtk.tried || gtk.failure) {
        return;  // nothing of GTK's runs before the first page
    }
    for (int i = 0; i < kMaxIterationsPerPump && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    WebKitOverlay& overlay = *overlay_;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(overlay.parent, &x, &y);
    SDL_GetWindowSize(overlay.parent, &width, &height);
    if (x != overlay.x || y != overlay.y || width != overlay.width || height != overlay.height) {
        overlay.x = x;
        overlay.y = y;
        overlay.width = width;
        overlay.height = height;
        for (WebKitWebViewBackend* page : overlay.pages) {
            page->FollowParent();
        }
    }
}

}  // namespace engine

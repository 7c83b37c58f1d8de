/*
 * Shows one web page in a borderless GTK window that is kept over the game's window. Commands go
 * straight to the WebKit view; what comes back arrives later, from the GLib main loop, in the
 * static callbacks of WebKitSignals, which pass it to private methods and on to the handlers in
 * events_. Position, size and parent window come from the overlay shared with WebKitWebViews,
 * where each page lists itself while it lives. Signals carry a raw pointer to the page and script
 * replies a weak one, so the destructor has to cut both.
 */
#include "engine/window/WebKitWebViewBackend.h"

#include "engine/data/Log.h"
#include "engine/window/WebKitWebViews.h"

#include <SDL2/SDL.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {
namespace {

// Every page shares one context that keeps nothing on disk: no cookies, cache or storage
// outlive the run, and nothing lands in the user's folders. Kept for the process, as GTK is.
WebKitWebContext* SharedContext() {
    static WebKitWebContext* context = webkit_web_context_new_ephemeral();
    return context;
}

// GTK calls back through C frames: nothing may be thrown through them.
template <class Work>
void Guarded(const char* what, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format("web page {0}: {1}", what, e.what()));
    } catch (...) {
        Debug::LogException(fmt::format("web page {0}: unknown failure", what));
    }
}

// What a script's reply needs to find its page again, if the page is still there.
struct PendingScript {
    // Points to the cell owned by the page's self_, not to the page itself; once the destructor
    // resets self_, lock() gives nothing.
    std::weak_ptr<WebKitWebViewBackend*> page;
    bool measuresWidth = false;
};

}  // namespace

// Plain static functions, since GLib calls them with C signatures. `self` is the page given when
// the signal was connected, valid until the destructor disconnects it.
struct WebKitSignals {
    static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        // WebKit reports this after a failed load too, so PageFinished also runs then.
        if (event == WEBKIT_LOAD_FINISHED) {
            Guarded("load", [&] { static_cast<WebKitWebViewBackend*>(self)->PageFinished(); });
        }
    }

    static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                               gpointer) {
        // A cancelled load, such as one replaced by another, is not worth a warning.
        if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
            Debug::LogWarning("web page {0} did not load: {1}", uri ? uri : "", error->message);
        }
        return FALSE;  // WebKit shows its own error page
    }

    static void ProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                  gpointer) {
        Debug::LogWarning(
            "web page process ended ({0}); the next load starts another",
            reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory" : "crashed");
    }

    static void ScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              gpointer self) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!jsc_value_is_string(value)) {
            Debug::LogWarning("Web page sent a message that is not text; dropped");
            return;
        }
        // A newly allocated string: it is copied and freed before any handler runs, so a throwing
        // handler can't leak it.
        gchar* text = jsc_value_to_string(value);
        std::string raw = text ? text : "";
        g_free(text);
        Guarded("message",
                [&] { static_cast<WebKitWebViewBackend*>(self)->MessageReceived(std::move(raw)); });
    }

    static void ScriptDone(GObject* view, GAsyncResult* result, gpointer data) {
        // Takes back the object allocated when the script was started, so every way out of here
        // frees it.
        std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        // Empty when the page was destroyed before the reply came; the reply is then only cleaned
        // up.
        auto page = pending->page.lock();
        if (error) {
            // A page that went away, or moved on, takes its scripts with it; a result that
            // can't be handed back (a promise, a node) is no failure: results are not read.
            if (page && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) &&
                !g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR,
                                 WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT)) {
                Debug::LogWarning("web page script failed: {0}", error->message);
            }
            // On failure there is no value, so only the error is released; the success path
            // releases the value instead.
            g_error_free(error);
            return;
        }
        if (page && pending->measuresWidth && jsc_value_is_number(value)) {
            const double width = jsc_value_to_double(value);
            Guarded("zoom", [&] { (*page)->FitToWidth(width); });
        }
        g_object_unref(value);
    }
};

WebKitWebViewBackend::WebKitWebViewBackend(std::shared_ptr<WebKitOverlay> overlay)
    : overlay_(std::move(overlay)), self_(std::make_shared<WebKitWebViewBackend*>(this)) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The signal's detail must equal the name registered below, or messages never reach the
    // callback. Connecting first means none can arrive unheard.
    const std::string detailed = std::string("script-message-received::") + kMessageHandler;
    g_signal_connect(content, detailed.c_str(), G_CALLBACK(WebKitSignals::ScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler(content, kMessageHandler);
    // Context and content manager can be set only while the view is being constructed, hence
    // g_object_new with properties.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(),
                                         "user-content-manager", content, nullptr));
    g_object_unref(content);  // the view keeps it
    g_signal_connect(view_, "load-changed", G_CALLBACK(WebKitSignals::LoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(WebKitSignals::LoadFailed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(WebKitSignals::ProcessTerminated),
                     this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    // The game closes its pages itself; a window manager's close would leave it a dead page.
    g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_true), nullptr);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // Only the view is shown here; the window around it stays hidden until SetVisible(true)
    // reaches FollowParent.
    gtk_widget_show(GTK_WIDGET(view_));
    cancellable_ = g_cancellable_new();
    // A raw pointer, which the destructor must take out again: WebKitWebViews calls FollowParent
    // on every entry.
    overlay_->pages.push_back(this);
    FollowParent();
}

// The order matters. The page leaves the overlay and drops self_ before its scripts are cancelled,
// so their late replies find no page. Signals are disconnected while the view still exists,
// because destroying the window takes the view with it and must not call back into this object.
WebKitWebViewBackend::~WebKitWebViewBackend() {
    std::erase(overlay_->pages, this);
    self_.reset();
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
    g_signal_handlers_disconnect_by_data(content, this);
    webkit_user_content_manager_unregister_script_message_handler(content, kMessageHandler);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(window_);  // and the view in it
}

void WebKitWebViewBackend::Load(const std::string& url) {
    webkit_web_view_load_uri(view_, url.c_str());
}

void WebKitWebViewBackend::SetVisible(bool visible) {
    visible_ = visible;
    FollowParent();
}

// Switching it on takes effect when the next load finishes; switching it off restores normal zoom
// at once.
void WebKitWebViewBackend::SetOverviewMode(bool on) {
    overview_ = on;
    if (!on) {
        webkit_web_view_set_zoom_level(view_, 1.0);
    }
}

void WebKitWebViewBackend::EvaluateScript(const std::string& script) {
    // Returns at once. Results are not handed to the caller; ScriptDone only logs failures and
    // owns the PendingScript from here on.
    webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, cancellable_, WebKitSignals::ScriptDone,
                                        new PendingScript{self_, false});
}

void WebKitWebViewBackend::SetAlpha(float alpha) {
    // Seen only where a compositor blends windows; elsewhere the page simply shows.
    gtk_widget_set_opacity(window_, std::clamp(alpha, 0.0f, 1.0f));
}

bool WebKitWebViewBackend::Shown() const {
    return gtk_widget_get_visible(window_);
}

std::string WebKitWebViewBackend::CurrentUrl() const {
    const gchar* uri = webkit_web_view_get_uri(view_);
    // There is no address before the first load; that reads as an empty string.
    return uri ? uri : "";
}

// The one place that shows, hides and places the window. It is safe to repeat, and runs on
// visibility changes, when the game's window moves or resizes, and when the parent is gone.
void WebKitWebViewBackend::FollowParent() {
    GtkWindow* window = GTK_WINDOW(window_);
    if (!overlay_->parent) {
        gtk_widget_hide(window_);  // the game's window has closed
        return;
    }
    // GTK accepts only positive sizes, so a game window reported as 0 wide still gives 1.
    gtk_window_resize(window, std::max(1, overlay_->width), std::max(1, overlay_->height));
    gtk_window_move(window, overlay_->x, overlay_->y);
    if (!visible_) {
        gtk_widget_hide(window_);
        return;
    }
    // The GDK window needed below exists only once the widget is realized, and the parent should
    // be set before the window is first mapped, so that the window manager stacks it above the
    // game from the start.
    if (!gtk_widget_get_realized(window_)) {
        gtk_widget_realize(window_);
    }
    if (overlay_->gdkParent) {
        gdk_window_set_transient_for(gtk_widget_get_window(window_), overlay_->gdkParent);
    }
    gtk_widget_show(window_);
}

void WebKitWebViewBackend::PageFinished() {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view_);
    // Without a main resource or a response the status is reported as 0.
    WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
    const int status =
        response ? static_cast<int>(webkit_uri_response_get_status_code(response)) : 0;
    if (overview_) {
        static constexpr const char kMeasure[] = "document.documentElement.scrollWidth";
        // Back to full size first, so that the width isn't measured under the zoom left by an
        // earlier page.
        webkit_web_view_set_zoom_level(view_, 1.0);
        // The answer comes later through ScriptDone, which calls FitToWidth; the handler below
        // therefore runs before the zoom is fitted.
        webkit_web_view_evaluate_javascript(view_, kMeasure, -1, nullptr, nullptr, cancellable_,
                                            WebKitSignals::ScriptDone,
                                            new PendingScript{self_, true});
    }
    if (events_.pageFinished) {
        events_.pageFinished(status, CurrentUrl());
    }
}

void WebKitWebViewBackend::MessageReceived(std::string raw) {
    if (events_.message) {
        // The address is read when the message is delivered, so the handler learns which page the
        // view holds at that moment.
        events_.message(raw, CurrentUrl());
    }
}

void WebKitWebViewBackend::FitToWidth(double contentWidth) {
    // The overview: a page wider than the view is zoomed out until all of its width shows.
    const int viewWidth = gtk_widget_get_allocated_width(GTK_WIDGET(view_));
    // A width of 1 is what GTK reports before the widget is laid out. Pages that already fit keep
    // their zoom and are never enlarged.
    if (viewWidth > 1 && contentWidth > viewWidth) {
        // A page 1000 wide in a view of 400 gets zoom 0.4.
        webkit_web_view_set_zoom_level(view_, viewWidth / contentWidth);
    }
}

}  // namespace engine

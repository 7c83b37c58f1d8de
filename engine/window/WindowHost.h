#pragma once

#include "engine/window/EventTranslation.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Engine;
class FrameHook;
class GlRenderBackend;
class SdlMixerDevice;
class WebKitWebViews;

struct WindowOptions {
    // Portrait, with a phone's proportions (9:16), small enough for a desktop screen.
    static constexpr int kDefaultWidth = 450;
    static constexpr int kDefaultHeight = 800;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string title;  // empty: the product's name
    bool hidden = false;  // tests draw into a window nobody sees
    // Accept SDL's display-less "offscreen" driver (pixels only, nothing shown).
    bool allowOffscreen = false;
    bool sound = true;
    bool vsync = false;
    std::string font;  // a font file; empty: found through fontconfig
};

// The window build's host: an SDL2 window with an OpenGL 3.3 core context whose render backend
// and SDL2_mixer audio device it installs in place of the null ones, and whose events it feeds
// to the UI's input queue once a frame. In a build with WebKitGTK it also makes the in-app web
// pages (WebViewBackend's factory: WebKitWebViews over this window), whose GLib work it runs
// with the events. Closing it puts the null backend and device back, the pages' factory away
// and the application back to headless.
class WindowHost {
public:
    // None, after one log line saying why, when no display, window or GL 3.3 context can be
    // had; the run then stays headless. A sound device that cannot open only costs the sound.
    static std::unique_ptr<WindowHost> Open(const WindowOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Feeds events to `engine`'s input phase. Attach before the UI system is installed, so a
    // frame's events reach the same frame. Detach (or close the host) before the engine ends.
    void Attach(Engine& engine);
    void Detach();
    // Takes the window's events now: input to the queue, resizes to the screen, closing the
    // window to a quit request, focus and minimising to the application's notices.
    void PumpEvents();

    GlRenderBackend& Backend() { return *backend_; }
    // None when the sound device could not open.
    SdlMixerDevice* Sound() { return sound_; }
    glm::ivec2 PixelSize() const;
    const std::string& VideoDriver() const { return driver_; }

    static constexpr const char* kFallbackLine = "window build unavailable ({0}); running headless";

private:
    WindowHost() = default;
    void UpdateSizes();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlRenderBackend* backend_ = nullptr;  // owned by Graphics while installed
    SdlMixerDevice* sound_ = nullptr;     // owned by Audio while installed
    std::unique_ptr<FrameHook> hook_;
#ifdef RINGOUT_HAS_WEBKIT
    std::unique_ptr<WebKitWebViews> webViews_;
#endif
    EventTranslator translator_;
    std::string driver_;
};

}  // namespace engine

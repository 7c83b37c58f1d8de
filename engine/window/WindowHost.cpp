/*
 * Opens an SDL window with an OpenGL context, puts the render backend and sound device behind
 * Graphics and Audio, and takes them out again before the window goes. Open builds the host step
 * by step; a failure on the way destroys the half-built host, whose destructor undoes the steps
 * that were reached. Once attached, a frame hook calls PumpEvents in the input phase, which passes
 * input through the translator to the queue and size changes through UpdateSizes to Screen.
 */
#include "engine/window/WindowHost.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FrameHook.h"
#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Graphics.h"
#include "engine/window/FontLocator.h"
#include "engine/window/GlRenderBackend.h"
#include "engine/window/SdlLifetime.h"
#include "engine/window/SdlMixerDevice.h"
#ifdef RINGOUT_HAS_WEBKIT
#include "engine/platform/WebViewBackend.h"
#include "engine/window/WebKitWebViews.h"
#endif

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Stretches the finished off-screen colour image over the whole window, so the two may differ in
// size: a 450x800 target fills a 900x1600 drawable at twice the scale. A different aspect ratio
// distorts the picture, since no bars are added.
void Present(SDL_Window* window, const GlTarget& screen) {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window);
}

// Keeps the loaded OpenGL driver (and the compiler it brings) mapped for the rest of the
// process: a later window reuses it instead of loading it again, and what it keeps for the
// process stays attributed to it in leak reports.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos ||
                name.find("libgallium") != std::string::npos ||
                name.find("libLLVM") != std::string::npos) {
                // RTLD_NOLOAD makes dlopen find only a library that is already mapped, and
                // RTLD_NODELETE then marks it to stay. The driver must be loaded by then, so this
                // runs after the context is created.
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::Open(const WindowOptions& options) {
    auto fail = [](const std::string& why) -> std::unique_ptr<WindowHost> {
        Debug::LogWarning(kFallbackLine, why);
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0) {
        return fail("bad window size " + std::to_string(options.width) + "x" +
                    std::to_string(options.height));
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no display: ") + SDL_GetError());
    }
    // Made only after the video subsystem has started, because the destructor stops it without
    // asking; the earlier returns have nothing to undo.
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.allowOffscreen && (host->driver_ == "offscreen" || host->driver_ == "dummy")) {
        host.reset();
        return fail("no display");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen with their own
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const std::string& title = options.title.empty() ? Application::ProductName() : options.title;
    host->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!host->window_) {
        // The error text is copied before the reset, since the destructor's own SDL calls could
        // replace it.
        const std::string error = SDL_GetError();
        host.reset();
        return fail("no window: " + error);
    }
    host->context_ = SDL_GL_CreateContext(host->window_);
    if (!host->context_) {
        const std::string error = SDL_GetError();
        host.reset();
        return fail("no OpenGL 3.3 core context: " + error);
    }
    PinGlDriver();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    host->UpdateSizes();
    try {
        // The callback holds the window and not the host, so the backend must be gone before the
        // window is destroyed; the destructor keeps that order.
        SDL_Window* window = host->window_;
        auto backend = std::make_unique<GlRenderBackend>(
            [window](const GlTarget& screen) { Present(window, screen); },
            FontLocator::Find(options.font));
        host->backend_ = backend.get();
        Graphics::SetBackend(std::move(backend));
    } catch (const std::exception& e) {
        host.reset();
        return fail(std::string("OpenGL backend: ") + e.what());
    }
    if (options.sound) {
        // If the device's constructor throws, sound_ is still null, so Sound() returns null and
        // the destructor leaves Audio alone.
        try {
            auto sound = std::make_unique<SdlMixerDevice>();
            host->sound_ = sound.get();
            Audio::SetDevice(std::move(sound));
        } catch (const std::exception& e) {
            Debug::LogWarning("{0}; playing silently", e.what());
        }
    }
#ifdef RINGOUT_HAS_WEBKIT
    host->webViews_ = std::make_unique<WebKitWebViews>(host->window_);
    // The factory keeps a plain pointer to the object in webViews_, so the destructor clears the
    // factory before it frees that object.
    WebViewBackend::SetFactory([views = host->webViews_.get()] { return views->Create(); });
#endif
    Application::SetHeadless(false);
    Debug::Log("window {0}x{1} open on {2}", Screen::Width(), Screen::Height(), host->driver_);
    return host;
}

// Also runs for a host that Open gave up on, so each resource is tested before it is released. The
// hook goes first because it calls back into this object; the context and window go last because
// the backend needs them while it is freed.
WindowHost::~WindowHost() {
    Detach();
#ifdef RINGOUT_HAS_WEBKIT
    if (webViews_) {
        WebViewBackend::SetFactory(nullptr);
        webViews_.reset();
    }
#endif
    if (sound_) {
        Audio::SetDevice(nullptr);
    }
    if (backend_) {
        Graphics::SetBackend(nullptr);  // frees device objects while the context is current
        Application::SetHeadless(true);
    }
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    QuitSdlWhenUnused();
}

// Drops any earlier hook before the check, so a call that throws leaves the host detached.
void WindowHost::Attach(Engine& engine) {
    Detach();
    if (Engine::TryCurrent() != &engine) {
        throw std::logic_error("the window host attaches to the running engine only");
    }
    hook_ = std::make_unique<FrameHook>(FramePhase::Input, [this] { PumpEvents(); });
}

void WindowHost::Detach() {
    hook_.reset();
}

glm::ivec2 WindowHost::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// Gives the translator both sizes because they differ on a high-density display: a 450x800 window
// may have 900x1600 pixels. Screen works in pixels and is told only when they change.
void WindowHost::UpdateSizes() {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 pixels = PixelSize();
    translator_.SetSizes({ww, wh}, pixels);
    if (pixels.x != Screen::Width() || pixels.y != Screen::Height()) {
        Screen::SetSize(pixels.x, pixels.y);
    }
}

void WindowHost::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A quit request does not end the loop; events queued behind it are still handled.
        if (e.type == SDL_QUIT) {
            Application::Quit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateSizes();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::RaiseFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::RaiseFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::RaisePause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Application::RaisePause(false);
                    break;
                default:
                    break;
            }
            continue;
        }
        for (InputEvent& ev : translator_.Translate(e)) {
            Input::Enqueue(std::move(ev));
        }
    }
#ifdef RINGOUT_HAS_WEBKIT
    if (webViews_) {
        webViews_->Pump();
    }
#endif
}

}  // namespace engine

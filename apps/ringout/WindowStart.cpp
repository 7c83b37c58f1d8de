/*
 * Decides whether a run gets a window and installs the matching share sheet. The build picks one
 * of two StartWindow bodies through RINGOUT_HAS_WINDOW, both with the same signature, so callers
 * need no conditional code. Each path that returns sets a share sheet first, and a null result
 * tells the caller to go on without a window.
 */
#include "WindowStart.h"

#include "ClientOptions.h"
#include "LogShareSheet.h"

#include "engine/platform/ShareSheet.h"

#ifdef RINGOUT_HAS_WINDOW
#include "engine/window/SdlShareSheet.h"
#include "engine/window/WindowHost.h"
#else
#include "engine/data/Log.h"
#endif

#include <memory>

namespace ringout {

#ifdef RINGOUT_HAS_WINDOW
std::shared_ptr<engine::WindowHost> StartWindow(const ClientOptions& options,
                                                engine::Engine& engine) {
    if (options.headless) {
        engine::ShareSheet::SetInstance(std::make_unique<LogShareSheet>());
        return nullptr;
    }
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    std::shared_ptr<engine::WindowHost> host = engine::WindowHost::Open(window);
    // Open can come back empty, in which case the engine stays unattached and sharing falls back
    // to the log.
    if (host) {
        host->Attach(engine);
        engine::ShareSheet::SetInstance(std::make_unique<engine::SdlShareSheet>());
    } else {
        engine::ShareSheet::SetInstance(std::make_unique<LogShareSheet>());
    }
    return host;
}
#else
std::shared_ptr<engine::WindowHost> StartWindow(const ClientOptions& options, engine::Engine&) {
    engine::ShareSheet::SetInstance(std::make_unique<LogShareSheet>());
    // The warning is kept for runs that wanted a window; an explicit headless run loses nothing.
    if (!options.headless) {
        engine::Debug::LogWarning(
            "window build unavailable (built without SDL2); running headless");
    }
    return nullptr;
}
#endif

}  // namespace ringout

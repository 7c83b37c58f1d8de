#include "WindowStart.h"

#include "ClientOptions.h"

#ifdef RINGOUT_HAS_WINDOW
#include "engine/window/WindowHost.h"
#else
#include "engine/data/Log.h"
#endif

namespace ringout {

#ifdef RINGOUT_HAS_WINDOW
std::shared_ptr<engine::WindowHost> StartWindow(const ClientOptions& options,
                                                engine::Engine& engine) {
    if (options.headless) {
        return nullptr;
    }
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    std::shared_ptr<engine::WindowHost> host = engine::WindowHost::Open(window);
    if (host) {
        host->Attach(engine);
    }
    return host;
}
#else
std::shared_ptr<engine::WindowHost> StartWindow(const ClientOptions& options, engine::Engine&) {
    if (!options.headless) {
        engine::Debug::LogWarning(
            "window build unavailable (built without SDL2); running headless");
    }
    return nullptr;
}
#endif

}  // namespace ringout

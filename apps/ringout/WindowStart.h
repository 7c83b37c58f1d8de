#pragma once

#include <memory>

namespace engine {
class Engine;
class WindowHost;
}  // namespace engine

namespace ringout {

struct ClientOptions;

// The window for a run that is not headless, attached to `engine`; none in a headless run or
// when no window can open (the run then goes on headless, after one log line). Installs the
// share sheet that fits: the desktop's clipboard with a window, a log line without.
std::shared_ptr<engine::WindowHost> StartWindow(const ClientOptions& options,
                                                engine::Engine& engine);

}  // namespace ringout

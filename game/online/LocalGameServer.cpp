/*
 * Keeps at most one real-time server for the process, owned by a function-local static that Start,
 * Stop, IsRunning and Port all go through. A null pointer there means that none is running.
 */
#include "game/online/LocalGameServer.h"

#include "services/realtime/LocalServer.h"

#include <memory>

namespace game {
namespace {

std::unique_ptr<services::realtime::LocalServer>& Instance() {
    static std::unique_ptr<services::realtime::LocalServer> server;
    return server;
}

const char* BindAddress(engine::ListenerInterface listener) {
    switch (listener) {
        case engine::ListenerInterface::AnyIPv4:
            return "0.0.0.0";
        case engine::ListenerInterface::AnyIPv6:
            return "::";
        case engine::ListenerInterface::Loopback:
            break;
    }
    return "127.0.0.1";
}

}  // namespace

std::uint16_t LocalGameServer::Start(const std::string& saveFile, std::uint16_t port,
                                     engine::ListenerInterface listener) {
    // The old server goes before the new one is built, so the two never hold the same port or save
    // file at once. If construction then throws, no server is left running.
    Instance().reset();
    services::realtime::ServerOptions options;
    options.port = port;
    options.saveFile = saveFile;
    options.bind = BindAddress(listener);
    Instance() = std::make_unique<services::realtime::LocalServer>(options);
    return Instance()->Port();
}

void LocalGameServer::Stop() {
    Instance().reset();
}

bool LocalGameServer::IsRunning() {
    return Instance() != nullptr;
}

std::uint16_t LocalGameServer::Port() {
    return Instance() ? Instance()->Port() : engine::kRealtimeDefaultPort;
}

}  // namespace game

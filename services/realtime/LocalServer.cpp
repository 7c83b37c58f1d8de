/*
 * Starts the server before giving it threads, so a failed bind throws from the constructor;
 * destruction stops it.
 */
#include "services/realtime/LocalServer.h"

namespace services::realtime {

LocalServer::LocalServer(ServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<Server>(options_)) {
    port_ = server_->Start();
    server_->RunInThread();
}

LocalServer::~LocalServer() {
    server_->Stop();
}

}  // namespace services::realtime

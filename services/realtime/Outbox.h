#pragma once

#include "services/realtime/ProtocolNames.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace services::realtime {

using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;

// Where the lobby's messages go: each player's send queue. Calls come from the thread that
// drives the lobby, so the order of the calls is the order on the wire.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void Send(PlayerId to, const Frame& frame) = 0;
    // Bytes queued for `to` and not yet written.
    virtual std::size_t Queued(PlayerId to) const = 0;
    // `to` has more waiting for it than its queue may hold: it is not reading.
    virtual void Overflow(PlayerId to) = 0;
};

}  // namespace services::realtime

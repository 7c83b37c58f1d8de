#pragma once

#include <cstddef>

namespace services::realtime {

// What one client may hold on the server. The defaults leave room for any real match; a test
// or a load run sets what it needs. Requests past a quota are refused with the reason.
struct Quotas {
    // Objects a client has created that still exist.
    std::size_t objectsPerClient = 256;
    // Encoded bytes a client has stored: object creations, object and channel data it wrote,
    // calls saved for late joiners.
    std::size_t storedBytesPerClient = 8 * 1024 * 1024;
    // Persistent channels a client has opened.
    std::size_t persistentChannelsPerClient = 4;
    // Open connections from one IP address: a household behind one address never meets it.
    std::size_t connectionsPerAddress = 32;
};

}  // namespace services::realtime

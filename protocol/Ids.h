#pragma once

#include <cstdint>

namespace protocol {

// The server numbers each kind from 1; 0 stands for none.
using PlayerId = std::uint32_t;
using ChannelId = std::uint32_t;
using ObjectId = std::uint32_t;

}  // namespace protocol

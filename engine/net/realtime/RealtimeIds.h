#pragma once

#include "protocol/Ids.h"

namespace engine {

using ChannelId = protocol::ChannelId;
using PlayerId = protocol::PlayerId;
using ObjectId = protocol::ObjectId;

}  // namespace engine

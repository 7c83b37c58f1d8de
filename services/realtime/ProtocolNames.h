#pragma once

// The wire protocol's names the server speaks in, brought into its own namespace.
#include "protocol/Codec.h"
#include "protocol/Messages.h"
#include "protocol/Value.h"
#include "protocol/Wire.h"

namespace services::realtime {

namespace msg = protocol::msg;
using protocol::AppendFrame;
using protocol::Bytes;
using protocol::ChannelId;
using protocol::DecodeBody;
using protocol::DecodeDatagram;
using protocol::DecodeError;
using protocol::EncodeBody;
using protocol::EncodeDatagram;
using protocol::EncodeFrame;
using protocol::FrameSplitter;
using protocol::KeyValues;
using protocol::kFrameHeader;
using protocol::kMaxFrameBody;
using protocol::kProtocolVersion;
using protocol::Message;
using protocol::MessageType;
using protocol::NameOf;
using protocol::ObjectId;
using protocol::PlayerId;
using protocol::RpcTarget;
using protocol::TypeOf;
using protocol::Value;
using protocol::ValueList;
using protocol::ValueMap;
using protocol::Vec3;
using protocol::WireReader;
using protocol::WireWriter;

}  // namespace services::realtime

/*
 * Defines what client and server say to each other as plain structs, gathered in the variant
 * Message. Client requests are numbered from 1 and server messages from 64. TypeOf finds the
 * number from the struct's type, not from the variant's index, so reordering the alternatives
 * doesn't change it; Hello comes first and is therefore what a default Message holds. Channel,
 * player and object ids default to 0, which stands for none.
 */
#pragma once

#include "protocol/Ids.h"
#include "protocol/Value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace protocol {

// The first byte of every message body. Values are fixed by docs/realtime-protocol.md.
enum class MessageType : std::uint8_t {
    // client -> server
    Hello = 1,
    SetTimeout = 2,
    Ping = 3,
    JoinRandom = 4,
    Leave = 5,
    Close = 6,
    SetChannelData = 7,
    CreateObject = 8,
    OpenCall = 9,
    Rpc = 10,
    SetObjectData = 11,
    UdpHello = 12,
    // server -> client
    Welcome = 64,
    Pong = 65,
    Joined = 66,
    Left = 67,
    MemberJoined = 68,
    MemberLeft = 69,
    ChannelClosed = 70,
    ChannelDataChanged = 71,
    ObjectCreated = 72,
    ObjectDestroyed = 73,
    RpcCall = 74,
    ObjectDataChanged = 75,
    Refused = 76,
    Error = 77,
    // Each number added here needs a case in NameOf, since WireReader refuses a type byte that
    // NameOf can't name.
    UdpWelcome = 78,
};

// WireReader accepts each byte from 0 up to OthersSaved. The values must stay contiguous, and one
// added after OthersSaved needs that bound moved.
enum class RpcTarget : std::uint8_t { All = 0, Others = 1, OthersSaved = 2 };

using KeyValues = std::vector<std::pair<std::string, Value>>;

inline constexpr std::uint16_t kProtocolVersion = 1;

namespace msg {

struct Hello {
    std::uint16_t version = kProtocolVersion;
    bool operator==(const Hello&) const = default;
};
struct SetTimeout {
    std::uint32_t milliseconds = 0;
    bool operator==(const SetTimeout&) const = default;
};
// Pong has a sequence of the same width, so a reply can be matched to its ping.
struct Ping {
    std::uint32_t sequence = 0;
    bool operator==(const Ping&) const = default;
};
struct JoinRandom {
    std::string name;
    bool persistent = false;
    std::uint16_t playerLimit = 0;
    std::string password;
    bool leaveCurrent = false;
    std::int32_t buildNumber = 0;
    bool operator==(const JoinRandom&) const = default;
};
struct Leave {
    ChannelId channel = 0;
    bool operator==(const Leave&) const = default;
};
struct Close {
    ChannelId channel = 0;
    bool operator==(const Close&) const = default;
};
struct SetChannelData {
    ChannelId channel = 0;
    std::string key;
    Value value;
    // Equality reaches into the value. A float NaN makes the message unequal even to its own copy.
    bool operator==(const SetChannelData&) const = default;
};
// The request has no object id because the server numbers objects. ObjectCreated has these same
// fields and adds the sender, the id and the object's data.
struct CreateObject {
    ChannelId channel = 0;
    std::int32_t callId = 0;
    std::string resource;
    bool persistent = false;
    ValueList args;
    bool operator==(const CreateObject&) const = default;
};
struct OpenCall {
    ChannelId channel = 0;
    ObjectId object = 0;
    std::int32_t callId = 0;
    bool operator==(const OpenCall&) const = default;
};
// RpcCall is the server's counterpart: it has the sender in place of the target, and otherwise the
// same fields.
struct Rpc {
    ChannelId channel = 0;
    ObjectId object = 0;
    std::int32_t callId = 0;
    RpcTarget target = RpcTarget::All;
    ValueList args;
    bool operator==(const Rpc&) const = default;
};
struct SetObjectData {
    ChannelId channel = 0;
    ObjectId object = 0;
    std::string key;
    Value value;
    bool operator==(const SetObjectData&) const = default;
};
// With no fields, the body is the type byte alone. The player id and token that precede a
// datagram's body tell who sent it.
struct UdpHello {
    bool operator==(const UdpHello&) const = default;
};

// Both fields go in front of the body of each datagram the client sends, so it needs this message
// before it can use UDP.
struct Welcome {
    PlayerId player = 0;
    std::uint64_t udpToken = 0;
    bool operator==(const Welcome&) const = default;
};
struct Pong {
    std::uint32_t sequence = 0;
    bool operator==(const Pong&) const = default;
};
struct Joined {
    ChannelId channel = 0;
    bool success = false;
    std::string message;
    std::string name;
    PlayerId host = 0;
    bool closed = false;
    bool persistent = false;
    std::uint16_t playerLimit = 0;
    // PlayerId is an alias of std::uint32_t, so this list uses the wire overloads for
    // std::vector<std::uint32_t>. Making PlayerId a distinct type would need overloads of its own.
    std::vector<PlayerId> members;
    // A vector of pairs keeps the order of entries and doesn't merge duplicate keys, unlike
    // ValueMap.
    KeyValues data;
    bool operator==(const Joined&) const = default;
};
struct Left {
    ChannelId channel = 0;
    bool operator==(const Left&) const = default;
};
struct MemberJoined {
    ChannelId channel = 0;
    PlayerId player = 0;
    bool operator==(const MemberJoined&) const = default;
};
struct MemberLeft {
    ChannelId channel = 0;
    PlayerId player = 0;
    PlayerId host = 0;
    bool operator==(const MemberLeft&) const = default;
};
struct ChannelClosed {
    ChannelId channel = 0;
    PlayerId sender = 0;
    bool operator==(const ChannelClosed&) const = default;
};
struct ChannelDataChanged {
    ChannelId channel = 0;
    PlayerId sender = 0;
    std::string key;
    Value value;
    bool operator==(const ChannelDataChanged&) const = default;
};
struct ObjectCreated {
    ChannelId channel = 0;
    PlayerId sender = 0;
    ObjectId object = 0;
    std::int32_t callId = 0;
    std::string resource;
    bool persistent = false;
    ValueList args;
    KeyValues data;
    bool operator==(const ObjectCreated&) const = default;
};
struct ObjectDestroyed {
    ChannelId channel = 0;
    ObjectId object = 0;
    bool operator==(const ObjectDestroyed&) const = default;
};
struct RpcCall {
    ChannelId channel = 0;
    PlayerId sender = 0;
    ObjectId object = 0;
    std::int32_t callId = 0;
    ValueList args;
    bool operator==(const RpcCall&) const = default;
};
struct ObjectDataChanged {
    ChannelId channel = 0;
    PlayerId sender = 0;
    ObjectId object = 0;
    std::string key;
    Value value;
    bool operator==(const ObjectDataChanged&) const = default;
};
struct Refused {
    // Holds the type number of a request. When read through WireReader's MessageType overload it
    // must be a number NameOf knows, or decoding throws.
    MessageType request = MessageType::Hello;
    ChannelId channel = 0;
    std::string reason;
    bool operator==(const Refused&) const = default;
};
struct Error {
    std::string message;
    bool operator==(const Error&) const = default;
};
struct UdpWelcome {
    bool operator==(const UdpWelcome&) const = default;
};

}  // namespace msg

using Message =
    std::variant<msg::Hello, msg::SetTimeout, msg::Ping, msg::JoinRandom, msg::Leave, msg::Close,
                 msg::SetChannelData, msg::CreateObject, msg::OpenCall, msg::Rpc,
                 msg::SetObjectData, msg::UdpHello, msg::Welcome, msg::Pong, msg::Joined, msg::Left,
                 msg::MemberJoined, msg::MemberLeft, msg::ChannelClosed, msg::ChannelDataChanged,
                 msg::ObjectCreated, msg::ObjectDestroyed, msg::RpcCall, msg::ObjectDataChanged,
                 msg::Refused, msg::Error, msg::UdpWelcome>;

MessageType TypeOf(const Message& message);
// Gives a string literal, which the caller must not free. The result is never null: a number
// outside the enum gives "unknown".
const char* NameOf(MessageType type);

}  // namespace protocol

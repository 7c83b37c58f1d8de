/*
 * Turns a message into its type number and a type number into its name. TypeOf looks up the struct
 * held in the variant in a compile-time table, and NameOf switches over the number. Both lists are
 * kept by hand, so a new message needs a line in each.
 */
#include "protocol/Messages.h"

namespace protocol {

namespace {

// Hello is the value for any struct without a specialization, which is why the list below has no
// line for it. Another struct left out would still compile and report Hello.
template <class T>
constexpr MessageType kTypeOf = MessageType::Hello;
#define PROTOCOL_MESSAGE_TYPE(Name) \
    template <>                    \
    constexpr MessageType kTypeOf<msg::Name> = MessageType::Name;
PROTOCOL_MESSAGE_TYPE(SetTimeout)
PROTOCOL_MESSAGE_TYPE(Ping)
PROTOCOL_MESSAGE_TYPE(JoinRandom)
PROTOCOL_MESSAGE_TYPE(Leave)
PROTOCOL_MESSAGE_TYPE(Close)
PROTOCOL_MESSAGE_TYPE(SetChannelData)
PROTOCOL_MESSAGE_TYPE(CreateObject)
PROTOCOL_MESSAGE_TYPE(OpenCall)
PROTOCOL_MESSAGE_TYPE(Rpc)
PROTOCOL_MESSAGE_TYPE(SetObjectData)
PROTOCOL_MESSAGE_TYPE(UdpHello)
PROTOCOL_MESSAGE_TYPE(Welcome)
PROTOCOL_MESSAGE_TYPE(Pong)
PROTOCOL_MESSAGE_TYPE(Joined)
PROTOCOL_MESSAGE_TYPE(Left)
PROTOCOL_MESSAGE_TYPE(MemberJoined)
PROTOCOL_MESSAGE_TYPE(MemberLeft)
PROTOCOL_MESSAGE_TYPE(ChannelClosed)
PROTOCOL_MESSAGE_TYPE(ChannelDataChanged)
PROTOCOL_MESSAGE_TYPE(ObjectCreated)
PROTOCOL_MESSAGE_TYPE(ObjectDestroyed)
PROTOCOL_MESSAGE_TYPE(RpcCall)
PROTOCOL_MESSAGE_TYPE(ObjectDataChanged)
PROTOCOL_MESSAGE_TYPE(Refused)
PROTOCOL_MESSAGE_TYPE(Error)
PROTOCOL_MESSAGE_TYPE(UdpWelcome)
#undef PROTOCOL_MESSAGE_TYPE

}  // namespace

// The lambda sees each alternative as a const reference. The qualifiers must come off before the
// lookup, or the primary template would match and give Hello.
MessageType TypeOf(const Message& message) {
    return std::visit([](const auto& m) { return kTypeOf<std::remove_cvref_t<decltype(m)>>; },
                      message);
}

const char* NameOf(MessageType type) {
    switch (type) {
#define PROTOCOL_MESSAGE_NAME(Name) \
    case MessageType::Name:        \
        return #Name;
        PROTOCOL_MESSAGE_NAME(Hello)
        PROTOCOL_MESSAGE_NAME(SetTimeout)
        PROTOCOL_MESSAGE_NAME(Ping)
        PROTOCOL_MESSAGE_NAME(JoinRandom)
        PROTOCOL_MESSAGE_NAME(Leave)
        PROTOCOL_MESSAGE_NAME(Close)
        PROTOCOL_MESSAGE_NAME(SetChannelData)
        PROTOCOL_MESSAGE_NAME(CreateObject)
        PROTOCOL_MESSAGE_NAME(OpenCall)
        PROTOCOL_MESSAGE_NAME(Rpc)
        PROTOCOL_MESSAGE_NAME(SetObjectData)
        PROTOCOL_MESSAGE_NAME(UdpHello)
        PROTOCOL_MESSAGE_NAME(Welcome)
        PROTOCOL_MESSAGE_NAME(Pong)
        PROTOCOL_MESSAGE_NAME(Joined)
        PROTOCOL_MESSAGE_NAME(Left)
        PROTOCOL_MESSAGE_NAME(MemberJoined)
        PROTOCOL_MESSAGE_NAME(MemberLeft)
        PROTOCOL_MESSAGE_NAME(ChannelClosed)
        PROTOCOL_MESSAGE_NAME(ChannelDataChanged)
        PROTOCOL_MESSAGE_NAME(ObjectCreated)
        PROTOCOL_MESSAGE_NAME(ObjectDestroyed)
        PROTOCOL_MESSAGE_NAME(RpcCall)
        PROTOCOL_MESSAGE_NAME(ObjectDataChanged)
        PROTOCOL_MESSAGE_NAME(Refused)
        PROTOCOL_MESSAGE_NAME(Error)
        PROTOCOL_MESSAGE_NAME(UdpWelcome)
#undef PROTOCOL_MESSAGE_NAME
    }
    // A byte cast to MessageType that matches no case, such as 13, ends here. WireReader compares
    // with this exact text to refuse unknown types, so the two must change together.
    return "unknown";
}

}  // namespace protocol

/*
 * Maps each message struct to its MessageType, and each MessageType to a printable name. TypeOf
 * finds the struct held in the variant and looks up a compile-time constant, while NameOf is a
 * plain switch. Two macro lists feed them, so a new message needs a line in both.
 */
#include "services/realtime/Messages.h"

namespace services::realtime {

namespace {

// The fallback for a type with no line below. Hello relies on it; another message left out of the
// list would compile and also report itself as Hello.
template <class T>
constexpr MessageType kTypeOf = MessageType::Hello;
// Struct and enumerator must share a name: the line for Ping ties msg::Ping to MessageType::Ping.
#define RINGOUT_MESSAGE_TYPE(Name) \
    template <>                    \
    constexpr MessageType kTypeOf<msg::Name> = MessageType::Name;
RINGOUT_MESSAGE_TYPE(SetTimeout)
RINGOUT_MESSAGE_TYPE(Ping)
RINGOUT_MESSAGE_TYPE(JoinRandom)
RINGOUT_MESSAGE_TYPE(Leave)
RINGOUT_MESSAGE_TYPE(Close)
RINGOUT_MESSAGE_TYPE(SetChannelData)
RINGOUT_MESSAGE_TYPE(CreateObject)
RINGOUT_MESSAGE_TYPE(OpenCall)
RINGOUT_MESSAGE_TYPE(Rpc)
RINGOUT_MESSAGE_TYPE(SetObjectData)
RINGOUT_MESSAGE_TYPE(UdpHello)
RINGOUT_MESSAGE_TYPE(Welcome)
RINGOUT_MESSAGE_TYPE(Pong)
RINGOUT_MESSAGE_TYPE(Joined)
RINGOUT_MESSAGE_TYPE(Left)
RINGOUT_MESSAGE_TYPE(MemberJoined)
RINGOUT_MESSAGE_TYPE(MemberLeft)
RINGOUT_MESSAGE_TYPE(ChannelClosed)
RINGOUT_MESSAGE_TYPE(ChannelDataChanged)
RINGOUT_MESSAGE_TYPE(ObjectCreated)
RINGOUT_MESSAGE_TYPE(ObjectDestroyed)
RINGOUT_MESSAGE_TYPE(RpcCall)
RINGOUT_MESSAGE_TYPE(ObjectDataChanged)
RINGOUT_MESSAGE_TYPE(Refused)
RINGOUT_MESSAGE_TYPE(Error)
RINGOUT_MESSAGE_TYPE(UdpWelcome)
#undef RINGOUT_MESSAGE_TYPE

}  // namespace

MessageType TypeOf(const Message& message) {
    // The lambda sees a const reference. Without remove_cvref_t it would match no specialisation,
    // and every message would come out as Hello.
    return std::visit([](const auto& m) { return kTypeOf<std::remove_cvref_t<decltype(m)>>; },
                      message);
}

const char* NameOf(MessageType type) {
    switch (type) {
#define RINGOUT_MESSAGE_NAME(Name) \
    case MessageType::Name:        \
        return #Name;
        RINGOUT_MESSAGE_NAME(Hello)
        RINGOUT_MESSAGE_NAME(SetTimeout)
        RINGOUT_MESSAGE_NAME(Ping)
        RINGOUT_MESSAGE_NAME(JoinRandom)
        RINGOUT_MESSAGE_NAME(Leave)
        RINGOUT_MESSAGE_NAME(Close)
        RINGOUT_MESSAGE_NAME(SetChannelData)
        RINGOUT_MESSAGE_NAME(CreateObject)
        RINGOUT_MESSAGE_NAME(OpenCall)
        RINGOUT_MESSAGE_NAME(Rpc)
        RINGOUT_MESSAGE_NAME(SetObjectData)
        RINGOUT_MESSAGE_NAME(UdpHello)
        RINGOUT_MESSAGE_NAME(Welcome)
        RINGOUT_MESSAGE_NAME(Pong)
        RINGOUT_MESSAGE_NAME(Joined)
        RINGOUT_MESSAGE_NAME(Left)
        RINGOUT_MESSAGE_NAME(MemberJoined)
        RINGOUT_MESSAGE_NAME(MemberLeft)
        RINGOUT_MESSAGE_NAME(ChannelClosed)
        RINGOUT_MESSAGE_NAME(ChannelDataChanged)
        RINGOUT_MESSAGE_NAME(ObjectCreated)
        RINGOUT_MESSAGE_NAME(ObjectDestroyed)
        RINGOUT_MESSAGE_NAME(RpcCall)
        RINGOUT_MESSAGE_NAME(ObjectDataChanged)
        RINGOUT_MESSAGE_NAME(Refused)
        RINGOUT_MESSAGE_NAME(Error)
        RINGOUT_MESSAGE_NAME(UdpWelcome)
#undef RINGOUT_MESSAGE_NAME
    }
    // Reached when the value matches no case, such as an unlisted number cast to MessageType.
    return "unknown";
}

}  // namespace services::realtime

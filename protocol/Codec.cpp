/*
 * Converts messages to bytes and back. A body is the message type followed by the fields in the
 * order of its Fields overload; a stream frame puts a length header before it, and a datagram puts
 * the player and token there instead. WriteBody serves all the encoders, and DecodeBody reads
 * bodies from either form. FrameSplitter collects stream bytes and cuts them into bodies for
 * decoding.
 */
#include "protocol/Codec.h"

#include "protocol/Wire.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace protocol {
namespace {

// One field list per message serves both directions: the writer reads the fields, the reader
// fills them.
template <class A>
void Fields(A& a, msg::Hello& m) {
    a(m.version);
}
template <class A>
void Fields(A& a, msg::SetTimeout& m) {
    a(m.milliseconds);
}
template <class A>
void Fields(A& a, msg::Ping& m) {
    a(m.sequence);
}
template <class A>
void Fields(A& a, msg::JoinRandom& m) {
    // The comma operator runs left to right, so the order here is the byte order on the wire.
    // Moving, adding or dropping a field changes the format for both ends.
    a(m.name), a(m.persistent), a(m.playerLimit), a(m.password), a(m.leaveCurrent),
        a(m.buildNumber);
}
template <class A>
void Fields(A& a, msg::Leave& m) {
    a(m.channel);
}
template <class A>
void Fields(A& a, msg::Close& m) {
    a(m.channel);
}
template <class A>
void Fields(A& a, msg::SetChannelData& m) {
    a(m.channel), a(m.key), a(m.value);
}
template <class A>
void Fields(A& a, msg::CreateObject& m) {
    a(m.channel), a(m.callId), a(m.resource), a(m.persistent), a(m.args);
}
template <class A>
void Fields(A& a, msg::OpenCall& m) {
    a(m.channel), a(m.object), a(m.callId);
}
template <class A>
void Fields(A& a, msg::Rpc& m) {
    // `target` travels only in this request; RpcCall has `sender` instead.
    a(m.channel), a(m.object), a(m.callId), a(m.target), a(m.args);
}
template <class A>
void Fields(A& a, msg::SetObjectData& m) {
    a(m.channel), a(m.object), a(m.key), a(m.value);
}
// No fields, so the body is the type alone. EncodeDatagram puts the player and token ahead of it.
template <class A>
void Fields(A&, msg::UdpHello&) {}
template <class A>
void Fields(A& a, msg::Welcome& m) {
    a(m.player), a(m.udpToken);
}
template <class A>
void Fields(A& a, msg::Pong& m) {
    a(m.sequence);
}
template <class A>
void Fields(A& a, msg::Joined& m) {
    // All ten fields are written whatever `success` holds, because the reader has no way to skip
    // any.
    a(m.channel), a(m.success), a(m.message), a(m.name), a(m.host), a(m.closed), a(m.persistent),
        a(m.playerLimit), a(m.members), a(m.data);
}
template <class A>
void Fields(A& a, msg::Left& m) {
    a(m.channel);
}
template <class A>
void Fields(A& a, msg::MemberJoined& m) {
    a(m.channel), a(m.player);
}
template <class A>
void Fields(A& a, msg::MemberLeft& m) {
    a(m.channel), a(m.player), a(m.host);
}
template <class A>
void Fields(A& a, msg::ChannelClosed& m) {
    a(m.channel), a(m.sender);
}
template <class A>
void Fields(A& a, msg::ChannelDataChanged& m) {
    a(m.channel), a(m.sender), a(m.key), a(m.value);
}
template <class A>
void Fields(A& a, msg::ObjectCreated& m) {
    a(m.channel), a(m.sender), a(m.object), a(m.callId), a(m.resource), a(m.persistent), a(m.args),
        a(m.data);
}
template <class A>
void Fields(A& a, msg::ObjectDestroyed& m) {
    a(m.channel), a(m.object);
}
template <class A>
void Fields(A& a, msg::RpcCall& m) {
    a(m.channel), a(m.sender), a(m.object), a(m.callId), a(m.args);
}
template <class A>
void Fields(A& a, msg::ObjectDataChanged& m) {
    a(m.channel), a(m.sender), a(m.object), a(m.key), a(m.value);
}
template <class A>
void Fields(A& a, msg::Refused& m) {
    a(m.request), a(m.channel), a(m.reason);
}
template <class A>
void Fields(A& a, msg::Error& m) {
    a(m.message);
}
template <class A>
void Fields(A&, msg::UdpWelcome&) {}

void WriteBody(std::vector<std::uint8_t>& out, const Message& message) {
    WireWriter w(out);
    w(TypeOf(message));
    // Fields takes a non-const reference because the reader fills the same fields. Casting const
    // away holds only while WireWriter leaves them unchanged.
    std::visit([&](const auto& m) { Fields(w, const_cast<std::remove_cvref_t<decltype(m)>&>(m)); },
               message);
}

constexpr std::size_t kAlternatives = std::variant_size_v<Message>;

// The type byte of each alternative of Message, in alternative order.
const std::array<MessageType, kAlternatives>& AlternativeTypes() {
    // Default-constructs each alternative once and asks TypeOf for its type, so the table follows
    // the variant when alternatives are added or reordered.
    static const auto types = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<MessageType, kAlternatives>{TypeOf(Message(std::in_place_index<I>))...};
    }
    (std::make_index_sequence<kAlternatives>{});
    return types;
}

// Tries the alternatives in order, one template instance per index, until the type matches. The
// index one past the last ends the recursion and raises the DecodeError that DecodeBody reports.
template <std::size_t I = 0>
Message ReadAs(MessageType type, WireReader& r) {
    if constexpr (I < kAlternatives) {
        if (AlternativeTypes()[I] == type) {
            std::variant_alternative_t<I, Message> m;
            Fields(r, m);
            return Message(std::move(m));
        }
        return ReadAs<I + 1>(type, r);
    } else {
        throw DecodeError(fmt::format("unknown message type {}", static_cast<int>(type)));
    }
}

}  // namespace

// The body's length is unknown until it is written, so space for the header is reserved first and
// filled in afterwards. Frames already in `out` stay untouched, which lets several be gathered in
// one buffer.
void AppendFrame(std::vector<std::uint8_t>& out, const Message& message) {
    const std::size_t start = out.size();
    out.resize(start + kFrameHeader);
    WriteBody(out, message);
    const std::size_t body = out.size() - start - kFrameHeader;
    if (body > kMaxFrameBody) {
        // Takes the partial frame off again, so after the throw `out` has the length it came with.
        out.resize(start);
        throw std::length_error(
            fmt::format("{} message of {} bytes exceeds the {}-byte frame limit",
                        NameOf(TypeOf(message)), body, kMaxFrameBody));
    }
    // Lowest byte first: a body of 300 bytes (0x012C) starts its header with 0x2C, 0x01.
    // FrameSplitter::Next reads it back in the same order.
    for (std::size_t i = 0; i < kFrameHeader; ++i) {
        out[start + i] = static_cast<std::uint8_t>(body >> (8 * i));
    }
}

std::vector<std::uint8_t> EncodeFrame(const Message& message) {
    std::vector<std::uint8_t> out;
    AppendFrame(out, message);
    return out;
}

// The same bytes as EncodeFrame, but a body over the limit gives an empty result instead of an
// exception.
std::optional<std::vector<std::uint8_t>> TryEncodeFrame(const Message& message) {
    std::vector<std::uint8_t> out(kFrameHeader);
    WriteBody(out, message);
    const std::size_t body = out.size() - kFrameHeader;
    if (body > kMaxFrameBody)
        return std::nullopt;
    for (std::size_t i = 0; i < kFrameHeader; ++i)
        out[i] = static_cast<std::uint8_t>(body >> (8 * i));
    return out;
}

std::vector<std::uint8_t> EncodeBody(const Message& message) {
    std::vector<std::uint8_t> out;
    WriteBody(out, message);
    return out;
}

// Bad input ends as text in `error` with no message, not as an exception. Only DecodeError is
// caught; anything else, such as a failed allocation, reaches the caller.
Decoded DecodeBody(std::span<const std::uint8_t> body) {
    Decoded result;
    try {
        if (body.empty())
            throw DecodeError("empty frame");
        if (body.size() > kMaxFrameBody)
            throw DecodeError("oversized frame");
        WireReader r(body);
        MessageType type{};
        r(type);
        result.message = ReadAs(type, r);
        r.ExpectEnd();
    } catch (const DecodeError& e) {
        // The message is already stored when ExpectEnd runs, so a failure there must clear it, or
        // the caller would see both a message and an error.
        result.message.reset();
        result.error = e.what();
    }
    return result;
}

std::vector<std::uint8_t> EncodeDatagram(PlayerId player, std::uint64_t token,
                                         const Message& message) {
    std::vector<std::uint8_t> out;
    WireWriter w(out);
    w(player);
    w(token);
    WriteBody(out, message);
    return out;
}

DecodedDatagram DecodeDatagram(std::span<const std::uint8_t> datagram) {
    DecodedDatagram result;
    // The player and token take the first 12 bytes. A datagram of exactly 12 passes this test and
    // then fails in DecodeBody as an empty frame.
    if (datagram.size() < 12) {
        result.decoded.error = "datagram too short";
        return result;
    }
    WireReader r(datagram.first(12));
    r(result.player);
    r(result.token);
    // The player and token are set by now, so they are filled in even when the body fails to
    // decode.
    result.decoded = DecodeBody(datagram.subspan(12));
    return result;
}

void FrameSplitter::Append(const std::uint8_t* data, std::size_t size) {
    // Bytes already handed out are dropped only once they make up half the buffer: with 600 of
    // 1000 used, 400 are moved. Erasing after every frame would move the rest each time.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

// Returns the next whole body, or an untouched result while bytes are still lacking. Call it
// repeatedly after each Append, since one read may bring several frames.
FrameSplitter::Result FrameSplitter::Next() {
    Result result;
    const std::size_t available = buffer_.size() - start_;
    if (available < kFrameHeader)
        return result;
    std::size_t length = 0;
    for (std::size_t i = 0; i < kFrameHeader; ++i) {
        length |= static_cast<std::size_t>(buffer_[start_ + i]) << (8 * i);
    }
    // Every body holds at least its type, so zero cannot be a real length. Neither Bad case moves
    // `start_`, so later calls report the same error again.
    if (length == 0) {
        result.status = Status::Bad;
        result.error = "empty frame";
        return result;
    }
    if (length > kMaxFrameBody) {
        result.status = Status::Bad;
        result.error = fmt::format("oversized frame of {} bytes (limit {})", length, kMaxFrameBody);
        return result;
    }
    // Nothing is consumed yet: with a length of 300 and 100 body bytes present, the header is read
    // again on the next call.
    if (available < kFrameHeader + length)
        return result;
    result.status = Status::Frame;
    // The body is a view into `buffer_`, not a copy. Use or copy it before the next Append, which
    // may move or reallocate those bytes.
    result.body = std::span<const std::uint8_t>(buffer_.data() + start_ + kFrameHeader, length);
    start_ += kFrameHeader + length;
    return result;
}

}  // namespace protocol

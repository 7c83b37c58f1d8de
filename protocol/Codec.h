#pragma once

#include "protocol/Messages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace protocol {

// Largest message body either side accepts; a longer frame is refused before it is buffered.
inline constexpr std::size_t kMaxFrameBody = 256 * 1024;
inline constexpr std::size_t kFrameHeader = 4;

struct Decoded {
    std::optional<Message> message;
    std::string error;  // set when message is empty
};

// A whole frame: the 4-byte little-endian body length, then the body. Throws
// std::length_error when the body would exceed kMaxFrameBody.
std::vector<std::uint8_t> EncodeFrame(const Message& message);
void AppendFrame(std::vector<std::uint8_t>& out, const Message& message);
// The same frame, or nothing when the body would exceed kMaxFrameBody: for a sender that must
// refuse what it can't send rather than throw.
std::optional<std::vector<std::uint8_t>> TryEncodeFrame(const Message& message);
// One message body (type byte and fields), without the length prefix.
std::vector<std::uint8_t> EncodeBody(const Message& message);
Decoded DecodeBody(std::span<const std::uint8_t> body);

// UDP datagrams carry the sender's player id and the token from its welcome before the body.
struct DecodedDatagram {
    PlayerId player = 0;
    std::uint64_t token = 0;
    Decoded decoded;
};
std::vector<std::uint8_t> EncodeDatagram(PlayerId player, std::uint64_t token,
                                         const Message& message);
DecodedDatagram DecodeDatagram(std::span<const std::uint8_t> datagram);

// Splits a byte stream into frame bodies. Bytes arrive in any pieces; Next hands out one body
// at a time (valid until the next Append or Next).
class FrameSplitter {
public:
    enum class Status { Frame, NeedMore, Bad };
    struct Result {
        Status status = Status::NeedMore;
        std::span<const std::uint8_t> body;
        std::string error;
    };

    void Append(const std::uint8_t* data, std::size_t size);
    Result Next();
    std::size_t Buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
};

}  // namespace protocol

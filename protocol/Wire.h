#pragma once

#include "protocol/Messages.h"
#include "protocol/Value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace protocol {

// Thrown by WireReader for input it can't read; the message says what was wrong.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxValueDepth = 16;

bool IsValidUtf8(std::string_view text);

// Bytes a string or a value takes on the wire, without writing it: what a sender weighs
// against the frame cap before it stores something it must send again later.
std::size_t EncodedSize(const std::string& text);
std::size_t EncodedSize(const Value& value);
std::size_t EncodedSize(const ValueList& values);

// Little-endian writer of the primitive wire types (see docs/realtime-protocol.md).
class WireWriter {
public:
    explicit WireWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void operator()(std::uint8_t v) { out_.push_back(v); }
    void operator()(bool v) { out_.push_back(v ? 1 : 0); }
    void operator()(std::uint16_t v) { PutLe(v, 2); }
    void operator()(std::uint32_t v) { PutLe(v, 4); }
    void operator()(std::uint64_t v) { PutLe(v, 8); }
    void operator()(std::int32_t v) { PutLe(static_cast<std::uint32_t>(v), 4); }
    void operator()(float v);
    void operator()(const std::string& v);
    void operator()(const Bytes& v);
    void operator()(const Vec3& v);
    void operator()(const Value& v);
    void operator()(const ValueList& v);
    void operator()(const KeyValues& v);
    void operator()(const std::vector<std::uint32_t>& v);
    void operator()(RpcTarget v) { (*this)(static_cast<std::uint8_t>(v)); }
    void operator()(MessageType v) { (*this)(static_cast<std::uint8_t>(v)); }

private:
    void PutLe(std::uint64_t v, int bytes);
    void PutCount(std::size_t count);
    std::vector<std::uint8_t>& out_;
};

// Reader matching WireWriter. Every read checks the remaining length first; a failed check
// throws DecodeError, so a truncated or lying input never reads past its end.
class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> in) : in_(in) {}

    void operator()(std::uint8_t& v) { v = Take(1)[0]; }
    void operator()(bool& v);
    void operator()(std::uint16_t& v) { v = static_cast<std::uint16_t>(GetLe(2)); }
    void operator()(std::uint32_t& v) { v = static_cast<std::uint32_t>(GetLe(4)); }
    void operator()(std::uint64_t& v) { v = GetLe(8); }
    void operator()(std::int32_t& v) { v = static_cast<std::int32_t>(GetLe(4)); }
    void operator()(float& v);
    void operator()(std::string& v);
    void operator()(Bytes& v);
    void operator()(Vec3& v);
    void operator()(Value& v) { ReadValue(v, 0); }
    void operator()(ValueList& v);
    void operator()(KeyValues& v);
    void operator()(std::vector<std::uint32_t>& v);
    void operator()(RpcTarget& v);
    void operator()(MessageType& v);

    std::size_t Remaining() const { return in_.size() - pos_; }
    void ExpectEnd() const;

private:
    std::span<const std::uint8_t> Take(std::size_t n);
    std::uint64_t GetLe(int bytes);
    std::uint32_t GetCount(std::size_t minElementSize);
    void ReadValue(Value& v, int depth);
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

}  // namespace protocol

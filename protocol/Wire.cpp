/*
 * Converts values and message fields to and from little-endian bytes. Variable-length items start
 * with a 4-byte count, and each Value starts with a tag byte that tells the reader which type
 * follows. EncodedSize, WireWriter and WireReader each spell out this layout on their own, so a
 * change to one must be made in all three. The reader moves a single position forward through its
 * input and throws DecodeError at the first thing it can't accept.
 */
#include "protocol/Wire.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <limits>

namespace protocol {
namespace {

// These numbers are the bytes on the wire, so renumbering one breaks peers built with the old
// numbers. A new type also needs a case in ReadValue.
enum class Tag : std::uint8_t {
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Vec3 = 5,
    Bytes = 6,
    Array = 7,
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // C0 and C1 are left out because they could only start overlong forms. A stray
        // continuation byte, 80 to BF, falls through to the refusal.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its continuation bytes must all fit. With 2 bytes left and extra 2, 2
        // <= 2 refuses the text before the loop reads past its end.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past the Unicode range.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::size_t EncodedSize(const std::string& text) {
    return 4 + text.size();
}

// The leading 1 is the tag. The string "hi" takes 1 + 4 + 2 = 7 bytes, and an array of true and 5
// takes 1 + 4 + 2 + 5 = 12.
std::size_t EncodedSize(const Value& value) {
    struct Visitor {
        std::size_t operator()(bool) const { return 1; }
        std::size_t operator()(std::int32_t) const { return 4; }
        std::size_t operator()(float) const { return 4; }
        std::size_t operator()(const std::string& v) const { return EncodedSize(v); }
        std::size_t operator()(const Vec3&) const { return 12; }
        std::size_t operator()(const Bytes& v) const { return 4 + v.size(); }
        std::size_t operator()(const Value::Array& v) const {
            std::size_t n = 4;
            for (const auto& item : v)
                n += EncodedSize(item);
            return n;
        }
    };
    return 1 + std::visit(Visitor{}, value.Raw());
}

// A list has a count but no tag of its own, so true and 5 take 11 bytes here, one less than as an
// array Value.
std::size_t EncodedSize(const ValueList& values) {
    std::size_t n = 4;
    for (const auto& v : values)
        n += EncodedSize(v);
    return n;
}

// Lowest byte first: 0x01020304 in 4 bytes goes out as 04 03 02 01.
void WireWriter::PutLe(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::PutCount(std::size_t count) {
    // The count field is 32 bits wide. A larger size would be cut off by PutLe and no longer match
    // the data after it.
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many items");
    PutLe(count, 4);
}

void WireWriter::operator()(float v) {
    // Copies the bit pattern rather than converting the number, so negative zero and infinities
    // come back as they were.
    PutLe(std::bit_cast<std::uint32_t>(v), 4);
}

void WireWriter::operator()(const std::string& v) {
    PutCount(v.size());
    out_.insert(out_.end(), v.begin(), v.end());
}

void WireWriter::operator()(const Bytes& v) {
    PutCount(v.size());
    out_.insert(out_.end(), v.begin(), v.end());
}

void WireWriter::operator()(const Vec3& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
}

void WireWriter::operator()(const Value& value) {
    struct Visitor {
        WireWriter& w;
        // The tag goes first, and the comma operator keeps that order. The payload then goes to
        // the overload for the plain type, which writes no tag.
        void Put(Tag tag) const { w(static_cast<std::uint8_t>(tag)); }
        void operator()(bool v) const { Put(Tag::Bool), w(v); }
        void operator()(std::int32_t v) const { Put(Tag::Int), w(v); }
        void operator()(float v) const { Put(Tag::Float), w(v); }
        void operator()(const std::string& v) const { Put(Tag::String), w(v); }
        void operator()(const Vec3& v) const { Put(Tag::Vec3), w(v); }
        void operator()(const Bytes& v) const { Put(Tag::Bytes), w(v); }
        void operator()(const Value::Array& v) const {
            Put(Tag::Array);
            w.PutCount(v.size());
            // Each item goes back through the Value overload, so it gets its own tag and arrays
            // can nest.
            for (const auto& item : v)
                w(item);
        }
    };
    std::visit(Visitor{*this}, value.Raw());
}

void WireWriter::operator()(const ValueList& v) {
    PutCount(v.size());
    for (const auto& item : v)
        (*this)(item);
}

void WireWriter::operator()(const KeyValues& v) {
    PutCount(v.size());
    for (const auto& [key, value] : v) {
        (*this)(key);
        (*this)(value);
    }
}

void WireWriter::operator()(const std::vector<std::uint32_t>& v) {
    PutCount(v.size());
    for (auto item : v)
        (*this)(item);
}

// Every read ends up here. The check comes before the position moves, so a failed read consumes
// nothing. The span points into the input and isn't a copy.
std::span<const std::uint8_t> WireReader::Take(std::size_t n) {
    if (n > Remaining()) {
        throw DecodeError(fmt::format("truncated: needed {} bytes, {} left", n, Remaining()));
    }
    auto out = in_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::uint64_t WireReader::GetLe(int bytes) {
    auto b = Take(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    // Widening before the shift matters: a byte would otherwise be promoted to int, too narrow for
    // the shifts of 32 and more in an 8-byte read.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return v;
}

// A count is checked against what is left before anything is allocated, so a lying count
// can't make the reader reserve gigabytes.
std::uint32_t WireReader::GetCount(std::size_t minElementSize) {
    const auto count = static_cast<std::uint32_t>(GetLe(4));
    // The product is taken in 64 bits so that a large count can't wrap on a 32-bit size_t. Three
    // 4-byte ids need 12 bytes left; with 11 the count is refused.
    if (static_cast<std::uint64_t>(count) * minElementSize > Remaining()) {
        throw DecodeError(
            fmt::format("truncated: count {} exceeds the {} bytes left", count, Remaining()));
    }
    return count;
}

void WireReader::operator()(bool& v) {
    const auto b = Take(1)[0];
    // Only 0 and 1 are accepted, so each bool has a single encoding.
    if (b > 1)
        throw DecodeError(fmt::format("bad bool byte {}", b));
    v = b == 1;
}

void WireReader::operator()(float& v) {
    v = std::bit_cast<float>(static_cast<std::uint32_t>(GetLe(4)));
}

void WireReader::operator()(std::string& v) {
    const auto n = GetCount(1);
    auto b = Take(n);
    v.assign(reinterpret_cast<const char*>(b.data()), b.size());
    // The check runs after the copy, so v already holds the refused text when this throws.
    if (!IsValidUtf8(v))
        throw DecodeError("string is not UTF-8");
}

void WireReader::operator()(Bytes& v) {
    const auto n = GetCount(1);
    auto b = Take(n);
    v.assign(b.begin(), b.end());
}

void WireReader::operator()(Vec3& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
}

void WireReader::ReadValue(Value& v, int depth) {
    // The outermost value is at depth 0 and each array adds one, so 16 levels, 0 to 15, are
    // accepted. The limit bounds the recursion that hostile nesting could otherwise drive.
    if (depth >= kMaxValueDepth)
        throw DecodeError("values nested too deeply");
    std::uint8_t tag = 0;
    (*this)(tag);
    switch (static_cast<Tag>(tag)) {
        case Tag::Bool: {
            bool b = false;
            (*this)(b);
            v = Value(b);
            return;
        }
        case Tag::Int: {
            std::int32_t i = 0;
            (*this)(i);
            v = Value(i);
            return;
        }
        case Tag::Float: {
            float f = 0;
            (*this)(f);
            v = Value(f);
            return;
        }
        case Tag::String: {
            std::string s;
            (*this)(s);
            v = Value(std::move(s));
            return;
        }
        case Tag::Vec3: {
            Vec3 p;
            (*this)(p);
            v = Value(p);
            return;
        }
        case Tag::Bytes: {
            Bytes b;
            (*this)(b);
            v = Value(std::move(b));
            return;
        }
        case Tag::Array: {
            // The smallest value is 2 bytes, a tag and a bool, so n items need at least 2n bytes.
            const auto n = GetCount(2);
            Value::Array items(n);
            for (auto& item : items)
                ReadValue(item, depth + 1);
            v = Value(std::move(items));
            return;
        }
    }
    // The switch has no default, so a byte outside Tag, such as 0 or 8, reaches this throw.
    throw DecodeError(fmt::format("unknown value tag {}", tag));
}

void WireReader::operator()(ValueList& v) {
    const auto n = GetCount(2);
    v.assign(n, Value());
    // Each item starts again at depth 0; the list itself doesn't count as a level.
    for (auto& item : v)
        (*this)(item);
}

void WireReader::operator()(KeyValues& v) {
    // The smallest pair is 6 bytes: a 4-byte count for an empty key and a 2-byte value.
    const auto n = GetCount(6);
    v.clear();
    v.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string key;
        Value value;
        (*this)(key);
        (*this)(value);
        v.emplace_back(std::move(key), std::move(value));
    }
}

void WireReader::operator()(std::vector<std::uint32_t>& v) {
    const auto n = GetCount(4);
    v.assign(n, 0);
    for (auto& item : v)
        (*this)(item);
}

void WireReader::operator()(RpcTarget& v) {
    std::uint8_t b = 0;
    (*this)(b);
    if (b > static_cast<std::uint8_t>(RpcTarget::OthersSaved)) {
        throw DecodeError(fmt::format("bad call target {}", b));
    }
    v = static_cast<RpcTarget>(b);
}

void WireReader::operator()(MessageType& v) {
    std::uint8_t b = 0;
    (*this)(b);
    // The enum has a fixed underlying type, so any byte can be cast before it is checked. On a
    // throw v keeps the unknown number.
    v = static_cast<MessageType>(b);
    if (std::string_view(NameOf(v)) == "unknown") {
        throw DecodeError(fmt::format("unknown message type {}", b));
    }
}

// Call it after the last field. Bytes left over mean that the input and the expected layout
// disagree, even though every read succeeded.
void WireReader::ExpectEnd() const {
    if (Remaining() != 0)
        throw DecodeError(fmt::format("{} trailing bytes", Remaining()));
}

}  // namespace protocol

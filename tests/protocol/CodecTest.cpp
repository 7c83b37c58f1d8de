/*
 * Checks that messages survive the trip through the wire format and that broken bytes are refused
 * with a reason. EncodeFrame puts a four-byte length before a body, FrameSplitter gathers incoming
 * bytes into whole bodies, and DecodeBody turns a body into either a message or an error text.
 * Datagrams take a separate path that adds a player and a token. The hand-written byte rows rely
 * on little-endian integers and on the numbers of the message types and value tags, so changing
 * either means rewriting them.
 */
#include "protocol/Codec.h"

#include "protocol/Wire.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

// Includes bytes at both ends of their range, text outside ASCII and an empty array inside an
// array. Several messages below carry it, so nested values are tried as channel data, creation
// arguments and call arguments alike.
const Value kEveryType = Value(Value::Array{Value(true), Value(-7), Value(2.5f), Value("日本語"),
                                            Value(Vec3{1, -2, 3}), Value(Bytes{0, 255, 7}),
                                            Value(Value::Array{Value(1), Value(Value::Array{})})});

TEST(CodecTest, EveryMessageSurvivesARoundTrip) {
    const std::vector<Message> messages = {
        msg::Hello{},
        msg::SetTimeout{10000},
        msg::Ping{9},
        msg::JoinRandom{"Battle2", false, 16, "", true, 8},
        msg::Leave{3},
        msg::Close{3},
        msg::SetChannelData{3, "ObstacleObjectsData/position/0", Value(Vec3{1, 0, 2})},
        msg::CreateObject{3, 101, "Prefabs/Chara/Usagi", false, {Value(2), Value(Vec3{})}},
        msg::OpenCall{3, 4, 11},
        msg::Rpc{3, 4, 19, RpcTarget::OthersSaved, {Value("nick"), Value(101), Value(true)}},
        msg::SetObjectData{3, 4, "playerRank", Value(5)},
        msg::UdpHello{},
        msg::Welcome{12, 0xFFFFFFFFFFFFFFFFull},
        msg::Pong{9},
        msg::Joined{
            3, true, "joined", "Battle2", 12, false, false, 16, {12, 13}, {{"k", kEveryType}}},
        msg::Left{3},
        msg::MemberJoined{3, 13},
        msg::MemberLeft{3, 12, 13},
        msg::ChannelClosed{3, 12},
        msg::ChannelDataChanged{3, 12, "k", Value(1)},
        msg::ObjectCreated{
            3, 12, 4, 101, "Prefabs/Chara/Kaeru", true, {kEveryType}, {{"level", Value(2)}}},
        msg::ObjectDestroyed{3, 4},
        msg::RpcCall{3, 12, 4, 4, {Value(12), Value(Vec3{0, 0, 1}), kEveryType}},
        msg::ObjectDataChanged{3, 12, 4, "level", Value(3)},
        msg::Refused{MessageType::Rpc, 3, "no object 4"},
        msg::Error{"bad"},
        msg::UdpWelcome{},
    };
    // The list has one entry for each alternative of Message, so a newly added type fails here
    // until it gets an entry.
    ASSERT_EQ(messages.size(), std::variant_size_v<Message>) << "a message type is not covered";
    for (const auto& m : messages) {
        SCOPED_TRACE(NameOf(TypeOf(m)));
        const auto frame = EncodeFrame(m);
        FrameSplitter splitter;
        // Byte by byte: the splitter must put a frame together from any pieces.
        for (auto b : frame)
            splitter.Append(&b, 1);
        auto next = splitter.Next();
        ASSERT_EQ(next.status, FrameSplitter::Status::Frame);
        auto decoded = DecodeBody(next.body);
        ASSERT_TRUE(decoded.message) << decoded.error;
        EXPECT_EQ(*decoded.message, m);
        // Nothing may be left in the splitter once the frame has been taken out.
        EXPECT_EQ(splitter.Next().status, FrameSplitter::Status::NeedMore);
    }
}

// Writes a valid Rpc body up to its arguments (channel 1, object 2, call 13, target All) and then
// appends argBytes untouched. The count is passed separately so that it can disagree with the
// bytes that follow.
std::vector<std::uint8_t> RpcWith(std::vector<std::uint8_t> argBytes, std::uint32_t count = 1) {
    std::vector<std::uint8_t> body;
    WireWriter w(body);
    w(MessageType::Rpc), w(std::uint32_t{1}), w(std::uint32_t{2}), w(std::int32_t{13});
    w(RpcTarget::All), w(count);
    body.insert(body.end(), argBytes.begin(), argBytes.end());
    return body;
}

// Encodes an integer 0 inside `depth` one-element arrays. Each level is five bytes, tag 7 and a
// count of 1, and the core is tag 2 with four zero bytes, so Nested(2) is 15 bytes and means
// [[0]].
std::vector<std::uint8_t> Nested(int depth) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < depth; ++i)
        bytes.insert(bytes.end(), {7, 1, 0, 0, 0});
    bytes.insert(bytes.end(), {2, 0, 0, 0, 0});
    return bytes;
}

// Message bodies the decoder must refuse, and what it must say. Inputs found by fuzzing are
// kept at the end.
TEST(CodecTest, MalformedBodiesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
        const char* error;
    };
    // The first byte is the message type, and strings start with a four-byte length. In the
    // trailing bytes row, type 3 uses up the 1 as its only field and leaves the 9 over. C0 AF is a
    // two-byte spelling of '/', ED A0 80 encodes the surrogate U+D800, and E6 97 lacks the third
    // byte its lead byte calls for.
    const std::vector<Case> cases = {
        {"empty body", {}, "empty frame"},
        {"unknown message type", {0}, "unknown message type 0"},
        {"unknown message type high", {255}, "unknown message type 255"},
        {"truncated fixed field", {2, 1, 0}, "truncated"},
        {"trailing bytes", {3, 1, 0, 0, 0, 9}, "1 trailing bytes"},
        {"string length past end", {77, 5, 0, 0, 0, 'a'}, "truncated"},
        {"string not UTF-8", {77, 1, 0, 0, 0, 0xFF}, "not UTF-8"},
        {"overlong UTF-8", {77, 2, 0, 0, 0, 0xC0, 0xAF}, "not UTF-8"},
        {"UTF-8 surrogate", {77, 3, 0, 0, 0, 0xED, 0xA0, 0x80}, "not UTF-8"},
        {"cut UTF-8 sequence", {77, 2, 0, 0, 0, 0xE6, 0x97}, "not UTF-8"},
        {"bad bool", {4, 1, 0, 0, 0, 'x', 2}, "bad bool"},
        {"unknown value tag", RpcWith({0, 0}), "unknown value tag 0"},
        {"truncated float", RpcWith({3, 0, 0}), "truncated"},
        {"truncated vector", RpcWith({5, 0, 0, 0, 0, 0, 0, 0, 0}), "truncated"},
        {"byte array past end", RpcWith({6, 9, 0, 0, 0, 1}), "truncated"},
        {"argument count lies", RpcWith({2, 1, 0, 0, 0}, 0x10000000), "count 268435456"},
        {"array count lies", RpcWith({7, 0xFF, 0xFF, 0xFF, 0xFF}), "exceeds"},
        {"values nested too deeply", RpcWith(Nested(kMaxValueDepth + 1)), "nested too deeply"},
        {"bad call target",
         {10, 1, 0, 0, 0, 2, 0, 0, 0, 13, 0, 0, 0, 3, 0, 0, 0, 0},
         "bad call target 3"},
        {"bad request type in refusal", {76, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "unknown message type 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = DecodeBody(c.body);
        EXPECT_FALSE(decoded.message);
        // Matches part of the text, so an error may say more than the row lists.
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
    }
    // Nesting just inside the limit is fine.
    EXPECT_TRUE(DecodeBody(RpcWith(Nested(kMaxValueDepth - 2))).message);
}

// The length prefix alone must decide: each row supplies only those four bytes, and the splitter
// has to answer Bad instead of waiting for a body. The bytes 01 00 04 00 read as 0x00040001, or
// 262145, one above the limit of 262144.
TEST(CodecTest, SplitterRefusesFramesItMustNotBuffer) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"zero length", {0, 0, 0, 0}, "empty frame"},
        {"one byte over the limit", {0x01, 0x00, 0x04, 0x00}, "oversized frame of 262145 bytes"},
        {"huge length", {0xFF, 0xFF, 0xFF, 0xFF}, "oversized frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameSplitter splitter;
        splitter.Append(c.bytes.data(), c.bytes.size());
        auto next = splitter.Next();
        EXPECT_EQ(next.status, FrameSplitter::Status::Bad);
        EXPECT_NE(next.error.find(c.error), std::string::npos) << next.error;
    }
    // A frame of exactly the limit is read.
    msg::Error big{std::string(kMaxFrameBody - 5, 'a')};
    // An Error body is a type byte and a four-byte length before the text, which is why the text
    // is five bytes short of the limit.
    auto frame = EncodeFrame(big);
    FrameSplitter splitter;
    splitter.Append(frame.data(), frame.size());
    EXPECT_EQ(splitter.Next().status, FrameSplitter::Status::Frame);
    // Here the text alone fills the limit, so the body would be five bytes over and the encoder
    // throws without producing a frame.
    EXPECT_THROW(EncodeFrame(msg::Error{std::string(kMaxFrameBody, 'a')}), std::length_error);
}

// The player and token come back beside the decoded message. Input too short to hold them is
// reported through the same error field that a bad body uses, not by an exception.
TEST(CodecTest, DatagramsCarryPlayerAndToken) {
    auto bytes = EncodeDatagram(5, 77, msg::Ping{3});
    auto d = DecodeDatagram(bytes);
    EXPECT_EQ(d.player, 5u);
    EXPECT_EQ(d.token, 77u);
    EXPECT_EQ(d.decoded.message, Message(msg::Ping{3}));
    EXPECT_EQ(DecodeDatagram(std::vector<std::uint8_t>{1, 2}).decoded.error, "datagram too short");
}

// Reading a value as the wrong type does not throw. It gives the caller's fallback where one is
// passed, as with -1 here, and otherwise an empty result such as a zero vector or an empty array.
TEST(ValueTest, TypedReadsFallBackOnAnotherType) {
    EXPECT_EQ(Value(3).AsInt(), 3);
    EXPECT_EQ(Value("x").AsInt(-1), -1);
    EXPECT_EQ(Value(1.5f).AsFloat(), 1.5f);
    EXPECT_EQ(Value(3).AsVec3(), Vec3{});
    EXPECT_TRUE(Value(3).AsArray().empty());
    EXPECT_EQ(ToString(Value(Value::Array{Value(1), Value("a")})), "[1, a]");
}

}  // namespace
}  // namespace protocol

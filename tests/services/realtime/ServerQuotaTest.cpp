// Each quota at its limit and one past it: what passes is refused with the reason.
#include "tests/services/realtime/TestPeer.h"

#include <gtest/gtest.h>

namespace services::realtime::test {
namespace {

using namespace std::chrono_literals;

ServerOptions Small() {
    ServerOptions options;
    options.quotas.objectsPerClient = 2;
    options.quotas.storedBytesPerClient = 1000;
    options.quotas.persistentChannelsPerClient = 1;
    options.quotas.connectionsPerAddress = 3;
    return options;
}

TEST(ServerQuotaTest, ObjectsAndStoredBytesPerClient) {
    RunningServer server(Small());
    TestPeer a(server.Port()), b(server.Port());
    const ChannelId ch = a.Join("Battle2").channel;
    b.Join("Battle2");
    a.Expect<msg::MemberJoined>();

    // Creation costs its resource and arguments: "R" (5 bytes) and no arguments (4).
    const auto first = a.Create(ch, 1, "R");
    a.Create(ch, 1, "R");
    b.ReceiveAll();
    a.Send(msg::CreateObject{ch, 1, "R", false, {}});
    auto r = a.Expect<msg::Refused>();
    EXPECT_NE(r.reason.find("at most 2 objects"), std::string::npos) << r.reason;

    // 18 bytes stored; a data entry "k" (5) with n bytes (5 + n) fills the rest at n = 972.
    a.Send(msg::SetObjectData{ch, first.object, "k", Value(Bytes(972))});
    EXPECT_EQ(b.Expect<msg::ObjectDataChanged>().key, "k");
    // Replacing the entry gives its bytes back first, so one byte more is the one too many.
    a.Send(msg::SetObjectData{ch, first.object, "k", Value(Bytes(973))});
    r = a.Expect<msg::Refused>();
    EXPECT_NE(r.reason.find("at most 1000 bytes"), std::string::npos) << r.reason;
    a.Send(msg::Rpc{ch, first.object, 3, RpcTarget::OthersSaved, {}});
    EXPECT_EQ(a.Expect<msg::Refused>().request, MessageType::Rpc);
    EXPECT_EQ(b.ReceiveAll(), std::vector<Message>{}) << "a refused request was relayed";

    // Another client's quota is its own.
    const auto other = b.Create(ch, 1, "R");
    EXPECT_EQ(other.sender, b.id);
    // Leaving gives the objects and their bytes back.
    a.Send(msg::Leave{ch});
    a.ReceiveAll();
    const ChannelId again = a.Join("Battle2").channel;
    a.ReceiveAll();
    const auto renewed = a.Create(again, 1, "R");
    a.Create(again, 1, "R");
    a.Send(msg::SetObjectData{again, renewed.object, "k", Value(Bytes(972))});
    EXPECT_EQ(a.ReceiveAll(), std::vector<Message>{})
        << "the bytes of the objects gone stay charged";
}

TEST(ServerQuotaTest, PersistentChannelsPerClient) {
    RunningServer server(Small());
    TestPeer a(server.Port());
    EXPECT_TRUE(a.Join("Hall", 0, 8, "", true).success);
    auto refused = a.Join("Other", 0, 8, "", true);
    EXPECT_FALSE(refused.success);
    EXPECT_NE(refused.message.find("at most 1 persistent"), std::string::npos) << refused.message;
    // Joining one that exists opens nothing, and a plain channel is no persistent one.
    TestPeer b(server.Port());
    EXPECT_TRUE(b.Join("Hall", 0, 8, "", true).success);
    a.Expect<msg::MemberJoined>();
    EXPECT_TRUE(a.Join("Battle2").success);
}

TEST(ServerQuotaTest, ConnectionsPerAddressAtTheCapAndOnePast) {
    SafeLogCapture log;
    RunningServer server(Small());
    auto first = std::make_unique<TestPeer>(server.Port());
    TestPeer second(server.Port()), third(server.Port());
    TestPeer fourth(server.Port(), false);
    fourth.Send(msg::Hello{});
    auto error = fourth.Expect<msg::Error>();
    EXPECT_NE(error.message.find("too many connections from 127.0.0.1 (limit 3)"),
              std::string::npos)
        << error.message;
    EXPECT_TRUE(fourth.WaitClosed());
    EXPECT_TRUE(log.WaitFor("refused 1 connections over the limit of 3 per address"));
    // One leaves: its place is free again.
    first.reset();
    EXPECT_TRUE(log.WaitFor("disconnected: connection closed"));
    TestPeer fifth(server.Port());
    EXPECT_NE(fifth.id, 0u);
}

}  // namespace
}  // namespace services::realtime::test

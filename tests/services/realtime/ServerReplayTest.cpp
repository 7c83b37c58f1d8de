// A late joiner's replay is sent as fast as the joiner reads, however much the channel stores;
// a client that stops reading is still dropped at its queue cap.
#include "services/realtime/Lobby.h"
#include "tests/services/realtime/TestPeer.h"

#include <gtest/gtest.h>

namespace services::realtime::test {
namespace {

using namespace std::chrono_literals;

ServerOptions Roomy() {
    ServerOptions options;
    options.quotas.storedBytesPerClient = 64 * 1024 * 1024;
    options.quotas.objectsPerClient = 1000;
    return options;
}

// `count` objects of 250 KB each, created by `a` in `channel`, numbered by their first argument.
std::vector<ObjectId> StoreObjects(TestPeer& a, ChannelId channel, int count) {
    const Bytes payload(250 * 1000, 3);
    std::vector<ObjectId> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(a.Create(channel, 101, "Prefabs/Block", {Value(i), Value(payload)}).object);
    return ids;
}

TEST(ServerReplayTest, AReadingLateJoinerGetsFiftyMegabytesOfStateThenTheLiveTraffic) {
    SafeLogCapture log;
    RunningServer server(Roomy());
    TestPeer a(server.Port());
    const ChannelId ch = a.Join("Battle2").channel;
    // 200 objects of 250 KB: three times the send queue's cap.
    constexpr int kObjects = 200;
    const auto ids = StoreObjects(a, ch, kObjects);
    a.Send(msg::Rpc{ch, ids[0], 19, RpcTarget::OthersSaved, {Value("saved")}});

    TestPeer b(server.Port());
    b.Join("Battle2");
    // Live traffic sent while the replay is under way comes after all of it.
    a.Expect<msg::MemberJoined>();
    a.Send(msg::Rpc{ch, ids[5], 13, RpcTarget::Others, {Value("live")}});
    auto first = b.Expect<msg::ObjectCreated>();
    EXPECT_EQ(first.object, ids[0]);
    EXPECT_EQ(b.Expect<msg::RpcCall>().args, ValueList{Value("saved")});
    for (int i = 1; i < kObjects; ++i) {
        auto m = b.Receive(5s);
        ASSERT_TRUE(m && std::holds_alternative<msg::ObjectCreated>(*m)) << "object " << i;
        const auto& created = std::get<msg::ObjectCreated>(*m);
        ASSERT_EQ(created.object, ids[static_cast<std::size_t>(i)]);
        ASSERT_EQ(created.args.at(0), Value(i));
    }
    auto live = b.Expect<msg::RpcCall>();
    EXPECT_EQ(live.args, ValueList{Value("live")});
    EXPECT_FALSE(log.Contains("dropping player"));
    b.Send(msg::Leave{ch});
    b.Expect<msg::Left>();
    a.Expect<msg::MemberLeft>();

    // One that joins and never reads is dropped once the traffic behind its replay passes the
    // cap; the others go on.
    TestPeer stuck(server.Port());
    stuck.Send(msg::JoinRandom{"Battle2", false, 16, "", false, 8});
    a.Expect<msg::MemberJoined>();
    const Bytes chunk(200 * 1000, 4);
    for (std::size_t sent = 0; sent < 2 * kMaxQueuedBytes; sent += chunk.size())
        a.Send(msg::Rpc{ch, ids[1], 13, RpcTarget::Others, {Value(chunk)}});
    EXPECT_TRUE(log.WaitFor(fmt::format("dropping player #{}", stuck.id), 10s));
    EXPECT_TRUE(log.Contains("send queue overflow (client not reading)"));
    EXPECT_EQ(a.Expect<msg::MemberLeft>().player, stuck.id);
    a.Send(msg::Ping{1});
    EXPECT_EQ(a.Expect<msg::Pong>().sequence, 1u);
}

// What changes while a replay waits on a slow joiner arrives once: an object created after the
// join comes live only, and a saved call replaced before its object's turn only in its new form.
TEST(ServerReplayTest, ChangesDuringAStalledReplayArriveOnceAndInOrder) {
    RunningServer server(Roomy());
    TestPeer a(server.Port());
    const ChannelId ch = a.Join("Battle2").channel;
    const auto ids = StoreObjects(a, ch, 100);
    a.Send(msg::Rpc{ch, ids.back(), 19, RpcTarget::OthersSaved, {Value("old")}});

    TestPeer b(server.Port());
    b.Join("Battle2");  // and reads no further for now: the replay stalls
    a.Expect<msg::MemberJoined>();
    const auto late = a.Create(ch, 102, "Prefabs/Late");
    a.Send(msg::Rpc{ch, ids.back(), 19, RpcTarget::OthersSaved, {Value("new")}});
    a.Send(msg::Ping{1});
    a.Expect<msg::Pong>();

    std::vector<ObjectId> created;
    std::vector<ValueList> calls;
    while (auto m = b.Receive(std::chrono::seconds(2))) {
        if (auto* c = std::get_if<msg::ObjectCreated>(&*m))
            created.push_back(c->object);
        if (auto* c = std::get_if<msg::RpcCall>(&*m))
            calls.push_back(c->args);
    }
    auto expected = ids;
    expected.push_back(late.object);
    EXPECT_EQ(created, expected);
    EXPECT_EQ(calls, std::vector<ValueList>{ValueList{Value("new")}});
}

}  // namespace
}  // namespace services::realtime::test

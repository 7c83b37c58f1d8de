/*
 * Runs a real server inside the test process and talks to it over loopback sockets, checking what
 * each peer is sent and what the log says. The fixture starts a fresh server for each case and
 * loop count and leaves its port in port_; the cases connect their peers to it. The tests on order
 * across loops and on the save file start servers of their own, since they need other options or a
 * restart. Messages are read in the order they arrive, so many cases first drain what earlier
 * steps caused and then act, so that what comes next can be put down to that action.
 */
#include "services/realtime/Server.h"

#include "services/realtime/ProtocolNames.h"
#include "tests/services/realtime/TestPeer.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>
#include <fstream>

namespace services::realtime::test {
namespace {

using namespace std::chrono_literals;

// Every case runs on one event loop and on four, where a channel's members may start on
// different loops and move to the channel's.
class ServerTest : public ::testing::TestWithParam<unsigned> {
protected:
    // Start comes before RunInThread because it binds and returns the port the system chose for 0;
    // the peers need that number to connect.
    void SetUp() override {
        ServerOptions options;
        options.port = 0;
        options.threads = GetParam();
        server_ = std::make_unique<Server>(options);
        port_ = server_->Start();
        server_->RunInThread();
    }
    // The peers are locals of the test body, so they are gone before the server is stopped here.
    void TearDown() override { server_->Stop(); }

    std::unique_ptr<Server> server_;
    std::uint16_t port_ = 0;
};

// Sends one call of each kind before b joins, to show which of them outlive the moment: the stored
// object comes with its data and its saved call, the plain calls leave nothing behind.
TEST_P(ServerTest, LateJoinerGetsReplyThenStoredObjectsWithDataAndSavedCallsOnly) {
    TestPeer a(port_);
    auto joined = a.Join("Battle2");
    EXPECT_EQ(joined.host, a.id);
    EXPECT_EQ(joined.message, "created");
    const ChannelId ch = joined.channel;
    a.Send(msg::SetChannelData{ch, "ObstacleObjectsData/objName/0", Value("Rock")});
    auto obj = a.Create(ch, 101, "Prefabs/Chara/Usagi", {Value(2), Value(Vec3{1, 0, 2})});
    a.Send(msg::SetObjectData{ch, obj.object, "playerRank", Value(3)});
    a.Send(msg::Rpc{ch, obj.object, 19, RpcTarget::OthersSaved, {Value("first")}});
    a.Send(msg::Rpc{ch, obj.object, 13, RpcTarget::All, {Value(1.5f)}});
    a.Send(msg::Rpc{ch, obj.object, 11, RpcTarget::Others, {Value(true)}});
    // The same call id on the same object replaces the saved "first", so b is later sent "second"
    // alone.
    a.Send(msg::Rpc{ch, obj.object, 19, RpcTarget::OthersSaved, {Value("second")}});
    // Only the all-target call comes back to its sender.
    auto echo = a.Expect<msg::RpcCall>();
    EXPECT_EQ(echo.callId, 13);
    EXPECT_EQ(echo.sender, a.id);

    TestPeer b(port_);
    auto late = b.Join("Battle2");
    EXPECT_EQ(late.channel, ch);
    EXPECT_EQ(late.host, a.id);
    EXPECT_EQ(late.members, (std::vector<PlayerId>{a.id, b.id}));
    ASSERT_EQ(late.data.size(), 1u);
    EXPECT_EQ(late.data[0].second, Value("Rock"));
    auto created = b.Expect<msg::ObjectCreated>();
    EXPECT_EQ(created.object, obj.object);
    EXPECT_EQ(created.sender, a.id);
    EXPECT_EQ(created.resource, "Prefabs/Chara/Usagi");
    EXPECT_EQ(created.args, (ValueList{Value(2), Value(Vec3{1, 0, 2})}));
    EXPECT_EQ(created.data, (KeyValues{{"playerRank", Value(3)}}));
    auto saved = b.Expect<msg::RpcCall>();
    EXPECT_EQ(saved.callId, 19);
    EXPECT_EQ(saved.args, ValueList{Value("second")});
    // Silence here proves that calls 13 and 11, sent to All and Others, were not stored.
    EXPECT_EQ(b.ReceiveAll(), std::vector<Message>{});

    // Once the replay is done, b gets live calls like any other member.
    a.Send(msg::Rpc{ch, obj.object, 13, RpcTarget::All, {}});
    EXPECT_EQ(b.Expect<msg::RpcCall>().callId, 13);
}

TEST_P(ServerTest, OnlyTheOwnerOrAnOpenCallActsOnAnObjectAndOnlyTheHostOnTheChannel) {
    TestPeer a(port_), b(port_);
    const ChannelId ch = a.Join("Battle2").channel;
    b.Join("Battle2");
    a.Expect<msg::MemberJoined>();
    auto obj = a.Create(ch, 101, "Prefabs/Chara/Usagi");
    b.Expect<msg::ObjectCreated>();

    struct Case {
        const char* name;
        Message request;
        const char* reason;
    };
    // b is a member but neither owner nor host, so each row breaks one rule. The rows with ch +
    // 100 name a channel b isn't in, and 9999 is an object id that doesn't exist.
    const std::vector<Case> refused = {
        {"call by non-owner", msg::Rpc{ch, obj.object, 13, RpcTarget::All, {}}, "not open"},
        {"object data by non-owner", msg::SetObjectData{ch, obj.object, "level", Value(2)},
         "not the owner"},
        {"open call by non-owner", msg::OpenCall{ch, obj.object, 13}, "not the owner"},
        {"channel data by guest", msg::SetChannelData{ch, "k", Value(1)}, "only the host"},
        {"close by guest", msg::Close{ch}, "only the host"},
        {"call on missing object", msg::Rpc{ch, 9999, 13, RpcTarget::All, {}}, "no object 9999"},
        {"call in foreign channel", msg::Rpc{ch + 100, obj.object, 13, RpcTarget::All, {}},
         "not in channel"},
        {"leave foreign channel", msg::Leave{ch + 100}, "not in that channel"},
    };
    // Each refusal is read before the next request goes out, which keeps the answers matched to
    // their rows.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        b.Send(c.request);
        auto r = b.Expect<msg::Refused>();
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
    // The calls in the table target All, so one let through by mistake would show up at a. This
    // has to be checked before the call is opened below, after which a does receive one.
    EXPECT_EQ(a.ReceiveAll(), std::vector<Message>{}) << "a refused request reached the owner";

    // Declared open, the call goes through and carries the real sender.
    a.Send(msg::OpenCall{ch, obj.object, 11});
    b.Send(msg::Rpc{ch, obj.object, 11, RpcTarget::All, {Value(7)}});
    auto call = a.Expect<msg::RpcCall>();
    EXPECT_EQ(call.sender, b.id);
    EXPECT_EQ(b.Expect<msg::RpcCall>().sender, b.id);
}

// a makes one plain and one persistent object and b makes its own. When a leaves, the plain one
// goes, the persistent one stays, and b takes over as host because it joined before c.
TEST_P(ServerTest, CreatorLeavingDestroysItsObjectsAndTheOldestMemberHosts) {
    TestPeer a(port_), b(port_), c(port_);
    const ChannelId ch = a.Join("Battle2").channel;
    b.Join("Battle2");
    c.Join("Battle2");
    a.ReceiveAll();
    b.ReceiveAll();
    auto mine = a.Create(ch, 101, "Prefabs/Chara/Usagi");
    auto kept = a.Create(ch, 102, "Room", {}, true);
    auto theirs = b.Create(ch, 102, "Room");
    // Clears the creation messages, so that the first thing b and c read next comes from a's
    // leaving.
    for (TestPeer* peer : {&a, &b, &c})
        peer->ReceiveAll();

    a.Send(msg::Leave{ch});
    // The destroyed object is announced before the departure, and the departure already names the
    // new host.
    for (TestPeer* peer : {&b, &c}) {
        auto destroyed = peer->Expect<msg::ObjectDestroyed>();
        EXPECT_EQ(destroyed.object, mine.object);
        auto left = peer->Expect<msg::MemberLeft>();
        EXPECT_EQ(left.player, a.id);
        EXPECT_EQ(left.host, b.id);
    }
    // The one who leaves gets its confirmation and nothing about its own objects or the new host.
    EXPECT_EQ(a.ReceiveAll(), (std::vector<Message>{msg::Left{ch}}));

    // The new host may write channel data and, for the creator's persistent object, call it.
    b.Send(msg::SetChannelData{ch, "k", Value(1)});
    EXPECT_EQ(c.Expect<msg::ChannelDataChanged>().sender, b.id);
    b.Send(msg::Rpc{ch, kept.object, 52, RpcTarget::Others, {}});
    EXPECT_EQ(c.Expect<msg::RpcCall>().object, kept.object);
    // c is neither the host nor the owner of b's object, so the same call that b could make is
    // refused.
    c.Send(msg::Rpc{ch, theirs.object, 52, RpcTarget::Others, {}});
    EXPECT_EQ(c.Expect<msg::Refused>().request, MessageType::Rpc);
}

TEST_P(ServerTest, RandomJoinSkipsClosedFullForeignBuildAndPasswordChannels) {
    TestPeer host(port_);
    const ChannelId closed = host.Join("Battle2", 16).channel;
    host.Send(msg::Close{closed});
    EXPECT_EQ(host.Expect<msg::ChannelClosed>().channel, closed);

    TestPeer p(port_), q(port_), r(port_), s(port_), t(port_);
    // p opens a channel for two and q fills it, so r has to be given a new one. That one still has
    // a free place, so s and t would fit in it but for their build and password.
    const ChannelId open = p.Join("Battle2", 2).channel;
    EXPECT_NE(open, closed);
    EXPECT_EQ(q.Join("Battle2", 2).channel, open);
    const ChannelId third = r.Join("Battle2", 2).channel;  // open is full now
    EXPECT_NE(third, open);
    EXPECT_NE(s.Join("Battle2", 2, 0).channel, third);        // other build
    EXPECT_NE(t.Join("Battle2", 2, 8, "pw").channel, third);  // other password
    EXPECT_FALSE(host.Join("Battle2", 16).closed);
}

TEST_P(ServerTest, EmptyChannelVanishesUnlessPersistentAndLeaveCurrentLeavesFirst) {
    TestPeer a(port_);
    // a is the sole member, so its move to "Other" empties this channel and ends it. That is why
    // b, asking for the same name, gets a new id and the message "created".
    const ChannelId first = a.Join("Battle2").channel;
    a.Send(msg::JoinRandom{"Other", false, 4, "", true, 8});
    EXPECT_EQ(a.Expect<msg::Left>().channel, first);
    EXPECT_EQ(a.Expect<msg::Joined>().name, "Other");

    TestPeer b(port_);
    auto again = b.Join("Battle2");
    EXPECT_NE(again.channel, first);
    EXPECT_EQ(again.message, "created");

    // A persistent channel keeps its id and data with nobody in it. The next to join becomes host,
    // whoever held that role before.
    const ChannelId kept = b.Join("Lobby", 0, 8, "", true).channel;
    b.Send(msg::SetChannelData{kept, "motd", Value("hi")});
    b.Send(msg::Leave{kept});
    b.Expect<msg::Left>();
    TestPeer c(port_);
    auto back = c.Join("Lobby", 0, 8);
    EXPECT_EQ(back.channel, kept);
    EXPECT_EQ(back.host, c.id);
    EXPECT_EQ(back.data, (KeyValues{{"motd", Value("hi")}}));
}

TEST_P(ServerTest, SilentClientIsDroppedAfterItsTimeOutAndItsObjectsGo) {
    // The capture begins after SetUp has started the server, so it holds the lines from this point
    // on.
    SafeLogCapture log;
    TestPeer quiet(port_), watcher(port_);
    const ChannelId ch = quiet.Join("Battle2").channel;
    watcher.Join("Battle2");
    quiet.Expect<msg::MemberJoined>();
    auto obj = quiet.Create(ch, 101, "Prefabs/Chara/Usagi");
    watcher.Expect<msg::ObjectCreated>();
    // From here quiet must send nothing, as its silence is what is being timed. Its object goes
    // first and then its membership, just as when a member leaves of its own accord.
    quiet.Send(msg::SetTimeout{200});
    // The watcher keeps itself alive with the default time-out; the quiet one says nothing more.
    auto destroyed = watcher.Expect<msg::ObjectDestroyed>();
    EXPECT_EQ(destroyed.object, obj.object);
    EXPECT_EQ(watcher.Expect<msg::MemberLeft>().player, quiet.id);
    EXPECT_TRUE(quiet.WaitClosed());
    EXPECT_TRUE(log.WaitFor(fmt::format("dropping player #{}", quiet.id)));
    EXPECT_TRUE(log.Contains("timed out after 200 ms"));
}

TEST_P(ServerTest, PingIsAnsweredOverTcpAndUdp) {
    TestPeer a(port_);
    a.Send(msg::Ping{42});
    EXPECT_EQ(a.Expect<msg::Pong>().sequence, 42u);

    asio::io_context io;
    asio::ip::udp::socket udp(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const asio::ip::udp::endpoint server(asio::ip::make_address("127.0.0.1"), port_);
    // Sends one datagram under a's player id with the given token and returns the decoded answer,
    // or nullopt if none comes within 500 ms. The wait is bounded because receive would block for
    // good when the server stays silent.
    auto roundTrip = [&](std::uint64_t token, const Message& m) -> std::optional<Message> {
        udp.send_to(asio::buffer(EncodeDatagram(a.id, token, m)), server);
        pollfd fd{udp.native_handle(), POLLIN, 0};
        if (::poll(&fd, 1, 500) <= 0)
            return std::nullopt;
        std::array<std::uint8_t, 512> buffer;
        const auto n = udp.receive(asio::buffer(buffer));
        return DecodeDatagram({buffer.data(), n}).decoded.message;
    };
    EXPECT_EQ(roundTrip(a.token, msg::UdpHello{}), Message(msg::UdpWelcome{}));
    EXPECT_EQ(roundTrip(a.token, msg::Ping{7}), Message(msg::Pong{7}));
    // A wrong token gets no answer at all, so this costs the full half second. Both earlier
    // answers have been read, so a late one can't be mistaken for a reply to this ping.
    EXPECT_EQ(roundTrip(a.token + 1, msg::Ping{8}), std::nullopt) << "wrong token obeyed";
}

// Frames that can't be trusted end the connection; the log names the peer and the reason.
TEST_P(ServerTest, MalformedFramesDropThePeerWithAReason) {
    // Puts the length in front of a body, as 32 bits that count the body alone: a body of one byte
    // gets a length of 1 and makes five bytes in all.
    auto frame = [](std::vector<std::uint8_t> body) {
        std::vector<std::uint8_t> out;
        WireWriter w(out);
        w(static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    // Writes the head of a call with one argument and appends the argument's bytes just as given.
    // Each row can thus spoil the value while everything before it stays well formed, so that the
    // value is what the reason is about.
    auto rpcWithArg = [](std::vector<std::uint8_t> value) {
        std::vector<std::uint8_t> body;
        WireWriter w(body);
        w(MessageType::Rpc), w(std::uint32_t{1}), w(std::uint32_t{1}), w(std::int32_t{13});
        w(RpcTarget::All), w(std::uint32_t{1});
        body.insert(body.end(), value.begin(), value.end());
        return body;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
        // False in the rows whose own bytes must be the first thing the server reads on the
        // connection.
        bool hello = true;
    };
    const std::vector<Case> cases = {
        {"oversized frame", {0x00, 0x00, 0x10, 0x00}, "oversized frame"},
        {"empty frame", {0, 0, 0, 0}, "empty frame"},
        {"unknown message type", frame({200}), "unknown message type 200"},
        {"server message from client", frame(EncodeBody(msg::Pong{1})), "unexpected Pong"},
        {"bad value tag", frame(rpcWithArg({99, 0})), "unknown value tag 99"},
        {"truncated int", frame(rpcWithArg({2, 1, 0})), "truncated"},
        {"string not UTF-8", frame(rpcWithArg({4, 2, 0, 0, 0, 0xC3, 0x28})), "not UTF-8"},
        {"bad bool", frame(rpcWithArg({1, 7})), "bad bool"},
        {"bad call target", frame({10, 1, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0, 9, 0, 0, 0, 0}),
         "bad call target"},
        {"request before hello", EncodeFrame(msg::Ping{1}), "Ping before Hello", false},
        {"wrong protocol version", EncodeFrame(msg::Hello{99}), "protocol version 99", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so a reason logged for an earlier row can't satisfy this
        // one.
        SafeLogCapture log;
        TestPeer peer(port_, c.hello);
        peer.SendRaw(c.bytes);
        EXPECT_TRUE(peer.WaitClosed());
        EXPECT_TRUE(log.WaitFor(c.reason));
        EXPECT_TRUE(log.Contains("dropping player #"));
    }
    // The server is still serving.
    TestPeer after(port_);
    EXPECT_TRUE(after.Join("Battle2").success);
}

// Each TEST_P above runs twice, with names ending in Threads1 and Threads4; the plain TESTs below
// run once.
INSTANTIATE_TEST_SUITE_P(Loops, ServerTest, ::testing::Values(1u, 4u),
                         [](const auto& info) { return fmt::format("Threads{}", info.param); });

// Spread over event loops, each channel still has one order, the same for every member.
TEST(ServerThreadsTest, EveryMemberOfAChannelSeesItsCallsInOneOrderAcrossLoops) {
    ServerOptions options;
    options.threads = 4;
    RunningServer server(options);
    // Twelve peers are kept in one flat list, channel by channel: peer i is in channel i /
    // kMembers, so peer 7 is in channel 1, and member m of channel c sits at c * kMembers + m.
    constexpr int kChannels = 3, kMembers = 4, kCalls = 40;
    std::vector<std::unique_ptr<TestPeer>> peers;
    std::vector<ObjectId> objects;
    std::vector<ChannelId> channels;
    for (int c = 0; c < kChannels; ++c) {
        const std::string name = fmt::format("Battle-{}", c);
        for (int m = 0; m < kMembers; ++m) {
            peers.push_back(std::make_unique<TestPeer>(server.Port()));
            const auto joined = peers.back()->Join(name, kMembers);
            if (m == 0)
                channels.push_back(joined.channel);
        }
    }
    // Clears the join notices, which differ in number from peer to peer.
    for (auto& p : peers)
        p->ReceiveAll(std::chrono::milliseconds(50));
    for (int i = 0; i < kChannels * kMembers; ++i) {
        auto& p = *peers[static_cast<std::size_t>(i)];
        p.Send(msg::CreateObject{channels[static_cast<std::size_t>(i / kMembers)], 1, "R", false, {}});
        auto created = p.Expect<msg::ObjectCreated>();
        // Members earlier in the list have already created objects, and those announcements are
        // waiting too. The third member of a channel reads two of them before its own, so it skips
        // on until the sender is itself.
        while (created.sender != p.id)
            created = p.Expect<msg::ObjectCreated>();
        objects.push_back(created.object);
    }
    for (auto& p : peers)
        p->ReceiveAll(std::chrono::milliseconds(50));
    // Every member sends at once, interleaved.
    for (int n = 0; n < kCalls; ++n) {
        // Each peer calls on its own object, since a call on another's would be refused. The
        // rounds go across all channels, which keeps the loops busy at the same time.
        for (int i = 0; i < kChannels * kMembers; ++i) {
            peers[static_cast<std::size_t>(i)]->Send(
                msg::Rpc{channels[static_cast<std::size_t>(i / kMembers)],
                         objects[static_cast<std::size_t>(i)], 5, RpcTarget::All, {Value(n)}});
        }
    }
    for (int c = 0; c < kChannels; ++c) {
        std::vector<std::pair<PlayerId, std::int32_t>> first;
        for (int m = 0; m < kMembers; ++m) {
            auto& p = *peers[static_cast<std::size_t>(c * kMembers + m)];
            std::vector<std::pair<PlayerId, std::int32_t>> seen;
            // Target All includes the sender, so each member must see 4 * 40 = 160 calls.
            while (seen.size() < static_cast<std::size_t>(kMembers * kCalls)) {
                auto call = p.Expect<msg::RpcCall>();
                ASSERT_EQ(call.channel, channels[static_cast<std::size_t>(c)]);
                seen.emplace_back(call.sender, call.args.at(0).AsInt());
            }
            if (m == 0)
                first = seen;
            // The first member's sequence is the yardstick: the order among senders isn't fixed,
            // but it has to be the same for all four.
            EXPECT_EQ(seen, first) << "member " << m << " of channel " << c;
        }
        // Equal sequences could still be equally wrong, so each sender's numbers must also run 0,
        // 1, 2 and so on, with no gap or swap. Ids from other channels don't occur in this
        // sequence and pass without a comparison.
        for (PlayerId sender = 1; sender <= kChannels * kMembers; ++sender) {
            std::int32_t expected = 0;
            for (const auto& [from, n] : first) {
                if (from == sender) {
                    EXPECT_EQ(n, expected++);
                }
            }
        }
    }
}

TEST(ServerPersistenceTest, PersistentChannelsSurviveARestartThroughTheSaveFile) {
    const auto dir = std::filesystem::temp_directory_path() / "ringout-realtime-save-test";
    // Removes what an earlier run may have left; an old save file would bring back its channels,
    // and an old ".bad" file would satisfy the check at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ServerOptions options;
    options.port = 0;
    options.saveFile = (dir / "server.dat").string();
    {
        Server server(options);
        auto port = server.Start();
        server.RunInThread();
        TestPeer a(port);
        const ChannelId ch = a.Join("Hall", 0, 8, "", true).channel;
        a.Send(msg::SetChannelData{ch, "title", Value("kept")});
        // The last argument makes the object persistent. Its saved call must come back with it,
        // while the next object, created without that flag, must not.
        auto obj = a.Create(ch, 7, "Prefabs/Board", {Value(1)}, true);
        a.Send(msg::Rpc{ch, obj.object, 3, RpcTarget::OthersSaved, {Value("note")}});
        a.Create(ch, 8, "Prefabs/Temp");
        a.Join("Battle2");  // a round trip: everything before it was handled
        // Sent just before the stop, with no answer awaited: the stop still reads it.
        a.Send(msg::SetChannelData{ch, "last", Value("words")});
        server.Stop();
    }
    Server server(options);
    auto port = server.Start();
    server.RunInThread();
    TestPeer b(port);
    auto joined = b.Join("Hall", 0, 8);
    // The data comes back in key order, so "last" stands before "title" although it was set later.
    EXPECT_EQ(joined.data, (KeyValues{{"last", Value("words")}, {"title", Value("kept")}}));
    auto board = b.Expect<msg::ObjectCreated>();
    EXPECT_EQ(board.resource, "Prefabs/Board");
    EXPECT_EQ(b.Expect<msg::RpcCall>().args, ValueList{Value("note")});
    EXPECT_EQ(b.ReceiveAll(), std::vector<Message>{}) << "a non-persistent object was kept";
    // Stopped before the file is damaged, so this server can't save over the damage.
    server.Stop();

    // A damaged save file is set aside, not overwritten, and the server starts empty.
    { std::ofstream(options.saveFile, std::ios::trunc) << "garbage"; }
    SafeLogCapture log;
    Server fresh(options);
    // A bad save file must not keep the server from starting, unlike one that can't be written.
    EXPECT_NO_THROW(fresh.Start());
    EXPECT_TRUE(log.Contains("could not read"));
    EXPECT_TRUE(std::filesystem::exists(options.saveFile + ".bad"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services::realtime::test

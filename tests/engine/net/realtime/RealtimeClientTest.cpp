/*
 * Runs real clients against a real server in the same process and checks what each player gets to
 * see. A Player wraps one client and records its events, created objects, calls and refusals.
 * Callbacks are delivered when the test thread drains the main-thread queue, so tests act, wait
 * for a condition while draining, and then compare the records. Messages on one connection keep
 * their order but those on different connections do not, which is why tests wait for each client
 * that they inspect. The last test checks the parsing of addresses and needs no server.
 */
#include "engine/net/realtime/RealtimeClient.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/net/realtime/NetworkAddresses.h"
#include "services/realtime/Server.h"

#include <gtest/gtest.h>
#include <asio.hpp>

#include <filesystem>
#include <set>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;
using services::realtime::Server;
using services::realtime::ServerOptions;

// Drains the main-thread queue until `done` holds or the wait runs out.
template <class F>
bool WaitUntil(F done, std::chrono::milliseconds wait = 3s) {
    // The condition is checked before each drain, so one that already holds returns at once and
    // leaves the queue alone. It sleeps only when the queue was empty, so a run of messages is
    // handled without pauses.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (MainThreadQueue::Drain() == 0)
            std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Drains for a short while, for checks that something did not happen.
void Settle(std::chrono::milliseconds wait = 150ms) {
    // The condition never holds, so this drains for the full time and the result is of no
    // interest.
    WaitUntil([] { return false; }, wait);
}

// One call as it was heard. The defaulted comparison covers sender, id and arguments, so whole
// logs of two players can be compared with ==.
struct Call {
    PlayerId sender;
    std::int32_t id;
    RealtimeValues args;
    bool operator==(const Call&) const = default;
};

// A client with the bookkeeping every test reads: its events, created objects, calls heard.
struct Player {
    // The callbacks set up in the constructor capture this, so a Player has to stay where it was
    // built. Tests keep players as locals and pass pointers to them.
    RealtimeClient client;
    std::vector<std::string> events;
    std::vector<NetworkObject> created;
    std::vector<Call> calls;
    std::vector<std::string> refused;
    ChannelId channel = 0;

    // Sets up the listener and the creation handlers before connecting, so nothing that arrives
    // early is missed. Port 0 leaves the player unconnected.
    explicit Player(std::uint16_t port) {
        RealtimeListener l;
        l.onConnect = [this](bool ok, const std::string&) {
            events.push_back(ok ? "connect" : "connect failed");
        };
        l.onDisconnect = [this] { events.push_back("disconnect"); };
        l.onJoin = [this](ChannelId id, bool ok, const std::string&) {
            // Stored whatever the outcome of the join, so look at the events to see whether it
            // succeeded.
            channel = id;
            events.push_back(ok ? "join" : "join failed");
        };
        l.onLeave = [this](ChannelId) { events.push_back("leave"); };
        l.onError = [this](const std::string& e) { events.push_back("error: " + e); };
        l.onChannelData = [this](ChannelId, const std::string& key, const RealtimeValue& v) {
            events.push_back("data " + key + "=" + ToString(v));
        };
        l.onRefused = [this](const std::string& reason) { refused.push_back(reason); };
        client.AddListener(l);
        auto onCreate = [this](NetworkObject o, const std::string& resource,
                               const RealtimeValues&) {
            events.push_back("create " + resource);
            created.push_back(o);
            // RPC handlers are attached while the creation is being handled, so calls that follow
            // right behind it are recorded. The id is captured by value because each handler must
            // log its own.
            for (std::int32_t id : {11, 13, 19, 51}) {
                o.OnRpc(id, [this, id](const RpcInfo& info, const RealtimeValues& args) {
                    calls.push_back({info.sender, id, args});
                });
            }
        };
        client.RegisterCreation(101, onCreate);
        client.RegisterCreation(102, onCreate);
        if (port != 0) {
            client.Connect("127.0.0.1", port);
            EXPECT_TRUE(WaitUntil([&] { return client.IsConnected(); }));
        }
    }

    void Join(const std::string& name = "Battle2") {
        // Counts the joins so far and waits for one more, so an earlier "join" event cannot
        // satisfy the wait when a player joins again.
        const auto before = std::count(events.begin(), events.end(), "join");
        client.JoinRandomChannel({name, false, 16, "", true, 8});
        ASSERT_TRUE(
            WaitUntil([&] { return std::count(events.begin(), events.end(), "join") > before; }));
    }
    // Asks for an object and returns this player's handle once its creation has come back from the
    // server. If that does not happen in time, the check fails and the handle returned is not
    // alive.
    NetworkObject CreateOwn(std::int32_t callId = 101, RealtimeValues args = {}) {
        // Other players' creations may arrive meanwhile: wait for a new object of our own.
        std::set<ObjectId> known;
        for (auto& o : created)
            known.insert(o.Id());
        client.CreateObject(channel, callId, "Prefabs/Chara/Usagi", false, std::move(args));
        NetworkObject mine;
        EXPECT_TRUE(WaitUntil([&] {
            for (auto& o : created) {
                // IsMine leaves out what other players create meanwhile, and the known ids leave
                // out this player's earlier objects.
                if (o.IsMine() && !known.contains(o.Id()))
                    mine = o;
            }
            return mine.IsAlive();
        }));
        return mine;
    }
};

class RealtimeClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process, so anything left from an earlier test is
        // thrown out before this one begins.
        MainThreadQueue::Drain();
        ServerOptions options;
        // Port 0 lets the system choose. Start returns the port it got, and the players connect to
        // that.
        options.port = 0;
        server_ = std::make_unique<Server>(options);
        port_ = server_->Start();
        server_->RunInThread();
    }
    void TearDown() override {
        // The server is stopped before the drain, so it posts nothing more that the next test
        // would receive.
        server_->Stop();
        MainThreadQueue::Drain();
    }
    std::unique_ptr<Server> server_;
    std::uint16_t port_ = 0;
};

TEST_F(RealtimeClientTest, SenderHearsItsOwnAllTargetCallButNotItsOthersCall) {
    Player a(port_), b(port_);
    a.Join();
    b.Join();
    auto mine = a.CreateOwn(101, {RealtimeValue(2), RealtimeValue(RealtimeVec3{1, 0, 3})});
    // CreateOwn waits only for a's copy. The copy for b comes over another connection and needs
    // its own wait.
    ASSERT_TRUE(WaitUntil([&] { return b.created.size() == 1; }));
    EXPECT_TRUE(mine.IsMine());
    EXPECT_EQ(mine.OwnerId(), a.client.OwnPlayerId());
    EXPECT_FALSE(b.created[0].IsMine());
    EXPECT_EQ(b.created[0].OwnerId(), a.client.OwnPlayerId());

    mine.Rpc(11, RpcTarget::Others, {RealtimeValue(RealtimeVec3{1, 2, 3})});
    mine.Rpc(13, RpcTarget::All, {RealtimeValue(1.5f)});
    // The call to Others reaches b alone and the call to All reaches both, which makes one for a
    // and two for b.
    ASSERT_TRUE(WaitUntil([&] { return a.calls.size() == 1 && b.calls.size() == 2; }));
    EXPECT_EQ(a.calls[0], (Call{a.client.OwnPlayerId(), 13, {RealtimeValue(1.5f)}}));
    EXPECT_EQ(b.calls[0].id, 11);
    EXPECT_EQ(b.calls[1].id, 13);
}

// Sends one call of each kind before the second player exists, and then checks which of them the
// server replays to it.
TEST_F(RealtimeClientTest, LateJoinerGetsStoredCreationsDataAndSavedCallsButNotUnsavedOnes) {
    Player a(port_);
    a.Join();
    auto chara = a.CreateOwn(101, {RealtimeValue(3)});
    a.CreateOwn(102);
    chara.SetData("playerRank", RealtimeValue(4));
    chara.Rpc(19, RpcTarget::OthersSaved,
              {RealtimeValue("Taro"), RealtimeValue(101), RealtimeValue(true)});
    chara.Rpc(13, RpcTarget::All, {RealtimeValue(1.0f)});
    chara.Rpc(11, RpcTarget::Others, {});
    // The echo shows that the server has handled what a sent before it: both creations, the data
    // and the saved call. Without this wait, b might join before they were stored.
    ASSERT_TRUE(WaitUntil([&] { return a.calls.size() == 1; }));  // the echo of call 13

    Player b(port_);
    // Reads the object's data when its creation arrives, as a copy's network start does.
    std::optional<std::int32_t> rankAtCreation;
    // Takes the place of the Player's own handler for 101, while 102 keeps the standard one. That
    // is why only the first creation below is logged with its argument.
    b.client.RegisterCreation(
        101, [&](NetworkObject o, const std::string& r, const RealtimeValues& args) {
            // The data must already be on the object when its creation is announced, not follow as
            // a later change.
            if (auto* rank = o.GetData("playerRank"))
                rankAtCreation = rank->AsInt();
            b.events.push_back("create " + r + " " + ToString(args[0]));
            o.OnRpc(19, [&](const RpcInfo& info, const RealtimeValues& v) {
                b.calls.push_back({info.sender, 19, v});
            });
            o.OnRpc(13, [&](const RpcInfo& info, const RealtimeValues& v) {
                b.calls.push_back({info.sender, 13, v});
            });
        });
    b.Join();
    // Gives unsaved calls time to turn up, so that their absence below means something.
    Settle();
    // The stored creations come after the join and in the order they were made.
    EXPECT_EQ(b.events, (std::vector<std::string>{"connect", "join", "create Prefabs/Chara/Usagi 3",
                                                  "create Prefabs/Chara/Usagi"}));
    EXPECT_EQ(rankAtCreation, 4);
    ASSERT_EQ(b.calls.size(), 1u);
    // A replayed call still names the player who made it as its sender, although it comes from the
    // server's store.
    EXPECT_EQ(b.calls[0], (Call{a.client.OwnPlayerId(),
                                19,
                                {RealtimeValue("Taro"), RealtimeValue(101), RealtimeValue(true)}}));
}

TEST_F(RealtimeClientTest, CreatorsObjectsVanishOnEveryClientWhenItLeaves) {
    Player a(port_), b(port_), c(port_);
    a.Join();
    b.Join();
    c.Join();
    a.CreateOwn(101);
    a.CreateOwn(102);
    auto kept = b.CreateOwn(101);
    // CreateOwn returns only after the server has answered, so the creations happened in the order
    // a, a, b. In c's list the first two are therefore a's and the third is b's.
    ASSERT_TRUE(WaitUntil([&] { return c.created.size() == 3; }));
    int destroyed = 0;
    for (auto& o : c.created)
        o.OnDestroyed([&] { ++destroyed; });

    a.client.LeaveChannel(a.channel);
    // The leaver's answer and the others' notices are on different connections: either may
    // come first.
    ASSERT_TRUE(WaitUntil([&] {
        // Two of the three objects go. The one that b keeps is its own.
        return destroyed == 2 && b.client.Objects(b.channel).size() == 1 &&
               !a.client.IsInChannel(a.channel);
    }));
    EXPECT_FALSE(c.created[0].IsAlive());
    // Looking up an object that is gone gives a handle that is not alive, so callers can test the
    // result directly.
    EXPECT_FALSE(c.client.FindObject(c.created[1].Id()).IsAlive());
    EXPECT_TRUE(c.client.FindObject(kept.Id()).IsAlive());
    EXPECT_FALSE(a.client.IsInChannel(a.channel));
    EXPECT_FALSE(a.created[0].IsAlive()) << "leaving drops the leaver's copies too";
    EXPECT_FALSE(a.created[0].Rpc(13, RpcTarget::All)) << "a dead handle still sends";
}

TEST_F(RealtimeClientTest, CallsFromThreeClientsArriveInTheSameOrderEverywhere) {
    Player a(port_), b(port_), c(port_);
    std::array<Player*, 3> players{&a, &b, &c};
    for (auto* p : players)
        p->Join();
    std::array<NetworkObject, 3> own;
    for (int i = 0; i < 3; ++i)
        own[i] = players[i]->CreateOwn(102);
    // All nine copies must exist before the calls begin, so that each call finds an object with
    // its handlers attached.
    ASSERT_TRUE(WaitUntil([&] {
        return std::all_of(players.begin(), players.end(),
                           [](Player* p) { return p->created.size() == 3; });
    }));
    constexpr int kRounds = 40;
    for (int n = 0; n < kRounds; ++n) {
        // The three players take turns, so their calls meet at the server on different
        // connections. The order they end up in is not known beforehand, only that it must be the
        // same for all.
        for (int i = 0; i < 3; ++i)
            own[i].Rpc(51, RpcTarget::All, {RealtimeValue(n)});
    }
    EXPECT_TRUE(WaitUntil([&] {
        // Each player hears its own calls too: 3 senders times 40 rounds are 120 calls.
        return std::all_of(players.begin(), players.end(),
                           [](Player* p) { return p->calls.size() == 3 * kRounds; });
    }));
    EXPECT_EQ(a.calls.size(), 3u * kRounds) << b.calls.size() << " " << c.calls.size();
    EXPECT_EQ(a.calls, b.calls);
    EXPECT_EQ(a.calls, c.calls);
    // Each sender's own calls keep their order.
    std::map<PlayerId, int> next;
    // The map starts each sender at 0 and counts up, so the arguments must run 0, 1, 2 and so on
    // for each sender, however the three are mixed.
    for (const auto& call : a.calls)
        EXPECT_EQ(call.args[0].AsInt(), next[call.sender]++);
}

TEST_F(RealtimeClientTest, NonOwnerCallIsRefusedAndReachesNobody) {
    Player a(port_), b(port_);
    a.Join();
    b.Join();
    a.CreateOwn(101);
    ASSERT_TRUE(WaitUntil([&] { return b.created.size() == 1; }));
    // The object belongs to a, so b may neither call on it nor set its data.
    b.created[0].Rpc(13, RpcTarget::All, {});
    b.created[0].SetData("playerRank", RealtimeValue(9));
    // One refusal for the call and one for the data.
    ASSERT_TRUE(WaitUntil([&] { return b.refused.size() == 2; }));
    Settle();
    EXPECT_TRUE(a.calls.empty());
    EXPECT_TRUE(b.calls.empty());
    // A null result means that the key was never set, so the refused write left no trace on the
    // owner's copy.
    EXPECT_EQ(a.created[0].GetData("playerRank"), nullptr);
    EXPECT_TRUE(std::none_of(b.events.begin(), b.events.end(), [](const std::string& e) {
        return e.starts_with("error");
    })) << "a refusal is not a connection error";
}

TEST_F(RealtimeClientTest, HostLeavesAndTheOldestMemberHostsAndWritesChannelData) {
    Player a(port_), b(port_), c(port_);
    // Each Join waits for its answer, so the players enter in the order a, b, c. That makes b the
    // oldest member once a has left.
    a.Join();
    b.Join();
    c.Join();
    EXPECT_TRUE(a.client.IsHosting(a.channel));
    EXPECT_FALSE(b.client.IsHosting(b.channel));
    EXPECT_TRUE(
        a.client.SetChannelData(a.channel, "ObstacleObjectsData/objName/0", RealtimeValue("Rock")));
    ASSERT_TRUE(WaitUntil(
        [&] { return c.client.GetChannelData(c.channel, "ObstacleObjectsData/objName/0"); }));
    EXPECT_EQ(c.events.back(), "data ObstacleObjectsData/objName/0=Rock");
    // A guest is refused right away through the return value.
    EXPECT_FALSE(c.client.SetChannelData(c.channel, "x", RealtimeValue(1)))
        << "a guest wrote channel data";

    a.client.LeaveChannel(a.channel);
    // The leaver's answer and the others' notices are on different connections.
    ASSERT_TRUE(WaitUntil(
        [&] { return b.client.IsHosting(b.channel) && a.client.ChannelCount() == 0; }));
    EXPECT_FALSE(c.client.IsHosting(c.channel));
    // Who hosts is also checked from c's side, because the remaining members must agree on it.
    EXPECT_EQ(c.client.GetChannel(c.channel)->host, b.client.OwnPlayerId());
    EXPECT_EQ(a.events.back(), "leave");
    EXPECT_EQ(a.client.ChannelCount(), 0u);
}

TEST_F(RealtimeClientTest, ClosedChannelIsSkippedByRandomJoin) {
    Player a(port_), b(port_);
    a.Join();
    a.client.CloseChannel(a.channel);
    // Waits until the closing has come back from the server. Only then is it certain that b's
    // search cannot still find the channel open.
    ASSERT_TRUE(WaitUntil([&] { return a.client.GetChannel(a.channel)->closed; }));
    b.Join();
    // With the only channel closed, b gets a new one and is its host.
    EXPECT_NE(b.channel, a.channel);
    EXPECT_FALSE(b.client.GetChannel(b.channel)->closed);
    EXPECT_TRUE(b.client.IsHosting(b.channel));
}

TEST_F(RealtimeClientTest, JoiningLoadsTheSceneAndHoldsMessagesUntilItStarted) {
    Player a(port_), b(port_);
    a.Join();
    a.CreateOwn(101);
    std::vector<std::string> loads;
    // With a loader set, joining first asks for the scene and holds back the events until
    // SceneStarted is called.
    b.client.SetSceneLoader([&](const std::string& scene) { loads.push_back(scene); });
    // Called directly because Player::Join waits for the "join" event, which is held back here.
    b.client.JoinRandomChannel({"Battle2", false, 16, "", true, 8});
    ASSERT_TRUE(WaitUntil([&] { return !loads.empty(); }));
    // Created while b is still loading, so it has to wait in the held queue behind the first
    // object.
    a.CreateOwn(102);
    Settle();
    EXPECT_EQ(loads, std::vector<std::string>{"Battle2"});
    // Uses a's channel id, since b's own is filled in by the join event that it has not received
    // yet.
    EXPECT_TRUE(b.client.IsInChannel(a.channel)) << "the loading scene can ask about its channel";
    EXPECT_EQ(b.events, std::vector<std::string>{"connect"});
    EXPECT_FALSE(b.client.IsMessageQueueRunning());

    // The held messages are delivered inside this call, in order, so the events can be checked
    // straight after it without draining.
    b.client.SceneStarted();
    EXPECT_EQ(b.events, (std::vector<std::string>{"connect", "join", "create Prefabs/Chara/Usagi",
                                                  "create Prefabs/Chara/Usagi"}));
}

TEST_F(RealtimeClientTest, ConnectionEventsAndRequestsWithoutConnection) {
    // Port 0 means that this player has not connected.
    Player idle(0);
    // The request fails on the spot, and its error event is there without draining the queue.
    EXPECT_FALSE(idle.client.JoinRandomChannel({"Battle2"}));
    ASSERT_FALSE(idle.events.empty());
    EXPECT_TRUE(idle.events.back().starts_with("error: JoinRandom while not connected"));

    // A port nobody listens on: the failure arrives as a failed connect.
    const auto closedPort = [] {
        // Binds to a port the system picks and gives it up when the lambda returns, which leaves a
        // port number with no listener.
        asio::io_context io;
        asio::ip::tcp::acceptor acc(io, {asio::ip::make_address("127.0.0.1"), 0});
        return acc.local_endpoint().port();
    }();
    idle.client.Connect("127.0.0.1", closedPort);
    ASSERT_TRUE(WaitUntil([&] { return idle.events.back() == "connect failed"; }));

    Player a(port_);
    // A connected client has a player id other than 0.
    EXPECT_NE(a.client.OwnPlayerId(), 0u);
    EXPECT_TRUE(a.client.StartUdp(0));
    EXPECT_TRUE(WaitUntil([&] { return a.client.IsUdpRunning(); }));
    a.Join();
    a.client.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return a.events.back() == "disconnect"; }));
    EXPECT_FALSE(a.client.IsConnected());
    // Disconnecting also drops the joined channel, with no separate leave.
    EXPECT_EQ(a.client.ChannelCount(), 0u);

    // The server going away is a disconnect too.
    Player b(port_);
    // TearDown stops the server again, so Stop has to cope with being called twice.
    server_->Stop();
    ASSERT_TRUE(WaitUntil([&] { return b.events.back() == "disconnect"; }));
}

// The game picks its UDP port at random: one that another socket holds falls back to a free
// port instead of ending the session with an error.
TEST_F(RealtimeClientTest, UdpOnAPortInUseTakesAnotherOne) {
    asio::io_context io;
    // Holds its port until the test ends, so the client cannot get the one it asks for.
    asio::ip::udp::socket holder(io, {asio::ip::make_address("127.0.0.1"), 0});
    Player a(port_);
    const std::size_t before = a.events.size();
    EXPECT_TRUE(a.client.StartUdp(holder.local_endpoint().port()));
    EXPECT_TRUE(WaitUntil([&] { return a.client.IsUdpRunning(); }));
    a.Join();
    // Only events since the UDP start are looked at. The port being taken must not show up as an
    // error, and the connection must survive it.
    for (std::size_t i = before; i < a.events.size(); ++i) {
        EXPECT_FALSE(a.events[i].starts_with("error")) << a.events[i];
    }
    EXPECT_TRUE(a.client.IsConnected());
}

TEST(NetworkAddressesTest, HostAndPortParsing) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::string, std::uint16_t>> expected;
    };
    // Text without a port gets the default passed in, 5127. An IPv6 address has colons of its own,
    // so it needs brackets to carry a port, and a bare "::1" is taken as a host only. A colon with
    // no valid port after it is refused and does not fall back to the default.
    const std::vector<Case> cases = {
        {"10.0.0.5", std::pair{"10.0.0.5", 5127}},
        {"10.0.0.5:6000", std::pair{"10.0.0.5", 6000}},
        {"game.example:7000", std::pair{"game.example", 7000}},
        {"[::1]:6000", std::pair{"::1", 6000}},
        {"::1", std::pair{"::1", 5127}},
        {"[::1]", std::pair{"::1", 5127}},
        {"", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:70000", std::nullopt},
        {"host:12x", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseHostPort(c.text, 5127);
        // Stops at the first mismatch. Past this point, a parsed result means that the expected
        // pair exists too.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->host, c.expected->first);
            EXPECT_EQ(parsed->port, c.expected->second);
        }
    }
    auto local = ResolveLocalAddresses();
    EXPECT_NE(std::find(local.begin(), local.end(), "127.0.0.1"), local.end());
    // An address that is already numeric resolves to itself as the only entry.
    EXPECT_EQ(ResolveHost("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
}

}  // namespace
}  // namespace engine

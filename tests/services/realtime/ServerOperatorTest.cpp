// What the operator sees: start-up failures that say why, the log of joins and channels, the
// pause when descriptors run out, and a log that a flood of bad datagrams can't fill.
#include "tests/services/realtime/TestPeer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <poll.h>

#include <thread>

namespace services::realtime::test {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

// Adds the user and system time of the whole process, all its threads included, so a server
// running in the test's own process is counted. The figure is a running total: take it twice and
// subtract, as the descriptor test does.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST(ServerOperatorTest, StartUpFailuresNameWhatAndWhy) {
    RunningServer first;
    ServerOptions taken;
    taken.port = first.Port();
    Server second(taken);
    try {
        second.Start();
        ADD_FAILURE() << "bound a port in use";
    } catch (const std::system_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(fmt::format("127.0.0.1 port {}", first.Port())), std::string::npos)
            << what;
        EXPECT_NE(what.find("in use"), std::string::npos) << what;
    }

    // Port 0 lets the system pick a free port, which leaves the save file as the reason to fail. A
    // std::system_error is a std::runtime_error too, so the handler below would also take a bind
    // failure; the text check tells them apart.
    ServerOptions unwritable;
    unwritable.port = 0;
    unwritable.saveFile = "/nonexistent-ringout-folder/server.dat";
    Server third(unwritable);
    try {
        third.Start();
        ADD_FAILURE() << "started with a save file it can't write";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("server.dat can't be written"), std::string::npos)
            << e.what();
    }
}

TEST(ServerOperatorTest, JoinsLeavesAndChannelsAreLoggedAndCountedEveryInterval) {
    SafeLogCapture log;
    ServerOptions options;
    options.statsInterval = 100ms;
    RunningServer server(options);
    {
        TestPeer a(server.Port()), b(server.Port());
        const ChannelId ch = a.Join("Battle2").channel;
        b.Join("Battle2");
        // The counts are written on a timer, so this line is waited for, while the peers are both
        // still members.
        EXPECT_TRUE(log.WaitFor("realtime: 2 players, 1 channels,"));
        EXPECT_TRUE(log.Contains(fmt::format("player #{} opened channel #{} 'Battle2'", a.id, ch)));
        EXPECT_TRUE(log.Contains(
            fmt::format("player #{} joined channel #{} 'Battle2' (2 members)", b.id, ch)));
        b.Send(msg::Leave{ch});
        b.Expect<msg::Left>();
        EXPECT_TRUE(log.Contains(fmt::format("player #{} left channel #{}", b.id, ch)));
    }
    // b has left by now, so it is the end of a's connection, at the close of the block, that
    // empties the channel.
    EXPECT_TRUE(log.WaitFor("removed: its last member left"));
    EXPECT_TRUE(log.WaitFor("disconnected: connection closed"));
    EXPECT_FALSE(log.Contains("dropping player")) << "an ordinary goodbye was logged as a fault";
}

TEST(ServerOperatorTest, BadDatagramsAreCountedAndLoggedAtMostOnceASecond) {
    SafeLogCapture log;
    RunningServer server;
    asio::io_context io;
    asio::ip::udp::socket udp(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const asio::ip::udp::endpoint target(asio::ip::make_address("127.0.0.1"), server.Port());
    // No client has connected, so id 99 belongs to no player. The 200 datagrams may leave one line
    // with the reason and one with the count; waiting for the count first makes the totals below
    // final for that second.
    for (int i = 0; i < 200; ++i)
        udp.send_to(asio::buffer(EncodeDatagram(99, 1, msg::Ping{1})), target);
    EXPECT_TRUE(log.WaitFor("bad datagrams in the last second", 3s));
    EXPECT_EQ(log.Count("unknown player or token"), 1u);
    EXPECT_LE(log.Count("datagram"), 2u);
}

// Out of descriptors, the pending connection stays ready to accept: the server must wait, not
// spin, and pick it up once descriptors are free.
TEST(ServerOperatorTest, OutOfDescriptorsTheServerPausesAndServesAgainOnceTheyAreFree) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to check calls";
#endif
    SafeLogCapture log;
    RunningServer server;
    asio::io_context io;
    // These sockets get their descriptors before the limit drops, so connecting later needs no new
    // ones.
    std::vector<tcp::socket> clients;
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back(io);
        clients.back().open(tcp::v4());
    }
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup returns the lowest free number, and the limit is one above the highest number allowed.
    // If it returns 20, a limit of 20 allows 0 to 19, all taken, so the next accept fails, while
    // descriptors already open go on working.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), server.Port());
    // The kernel completes these connections in the listen queue, so connect succeeds although the
    // server can't accept.
    for (auto& c : clients)
        c.connect(endpoint);
    EXPECT_TRUE(log.WaitFor("pausing accepts"));
    // A loop that spins would use about 1.5 s of processor time during this sleep, well over the
    // 0.5 s allowed.
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(1500ms);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
    EXPECT_LT(cpu, 0.5) << "the accept loop spins";
    EXPECT_EQ(log.Count("accept failed"), 1u);

    for (auto& c : clients) {
        asio::write(c, asio::buffer(EncodeFrame(msg::Hello{})));
        pollfd fd{c.native_handle(), POLLIN, 0};
        // read_some below blocks, so a client that isn't served would hang the test without this 3
        // s bound.
        ASSERT_EQ(::poll(&fd, 1, 3000), 1) << "not served after descriptors were freed";
        std::array<std::uint8_t, 256> buffer;
        FrameSplitter splitter;
        const auto n = c.read_some(asio::buffer(buffer));
        splitter.Append(buffer.data(), n);
        auto next = splitter.Next();
        ASSERT_EQ(next.status, FrameSplitter::Status::Frame);
        auto decoded = DecodeBody(next.body);
        ASSERT_TRUE(decoded.message);
        EXPECT_TRUE(std::holds_alternative<msg::Welcome>(*decoded.message));
    }
    EXPECT_TRUE(log.Contains("accepting connections again"));
}

}  // namespace
}  // namespace services::realtime::test

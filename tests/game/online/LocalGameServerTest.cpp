/*
 * Runs the game server inside the test process, lets one client store a value in a channel, stops
 * the server, starts it again on the same save file and reads the value back through a second
 * client. The clients report through callbacks, and the test thread keeps draining the main-thread
 * queue while it waits for them. A client asks the server for its port when it is built, so the
 * server has to be started first.
 */
#include "game/online/LocalGameServer.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/core/Application.h"
#include "engine/net/realtime/RealtimeClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace game {
namespace {

using namespace std::chrono_literals;

template <class F>
bool WaitUntil(F done, std::chrono::milliseconds wait = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        // The clock is read only after `done` has failed, so a condition that is met late still
        // counts as met.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (engine::MainThreadQueue::Drain() == 0)
            std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A client that joins the persistent channel "Hall" of the local server.
struct HallMember {
    engine::RealtimeClient client;
    engine::ChannelId channel = 0;

    HallMember() {
        engine::RealtimeListener l;
        // The callbacks hold this object's address, so it must stay where it was built. The
        // listener is added before connecting so that no result can come too early for it.
        l.onConnect = [this](bool ok, const std::string&) {
            if (ok)
                client.JoinRandomChannel({"Hall", true, 0, "", true, 0});
        };
        l.onJoin = [this](engine::ChannelId id, bool ok, const std::string&) {
            // A refused join leaves 0, which the waits take as not joined yet, so a refusal shows
            // up as a timeout.
            channel = ok ? id : 0;
        };
        client.AddListener(l);
        client.ConnectToLocalDefault(LocalGameServer::Port());
    }
};

TEST(LocalGameServerTest, RunsInProcessAndKeepsPersistentChannelsAcrossRestarts) {
    engine::MainThreadQueue::Drain();
    const std::string save = (engine::Application::PersistentDataPath() / "server.dat").string();
    // A file from an earlier run could already hold "best" and let the last check pass without
    // anything being saved now.
    std::filesystem::remove(save);
    LocalGameServer::Start(save, 0, engine::ListenerInterface::Loopback);
    ASSERT_TRUE(LocalGameServer::IsRunning());
    EXPECT_NE(LocalGameServer::Port(), 0);
    {
        HallMember host;
        ASSERT_TRUE(WaitUntil([&] { return host.channel != 0; }));
        host.client.SetChannelData(host.channel, "best", engine::RealtimeValue(12));
        host.client.Disconnect();
        ASSERT_TRUE(WaitUntil([&] { return !host.client.IsConnected(); }));
    }
    LocalGameServer::Stop();
    EXPECT_FALSE(LocalGameServer::IsRunning());

    LocalGameServer::Start(save, 0, engine::ListenerInterface::Loopback);
    HallMember again;
    ASSERT_TRUE(WaitUntil([&] { return again.channel != 0; }));
    const engine::RealtimeValue* best = again.client.GetChannelData(again.channel, "best");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->AsInt(), 12);
    again.client.Disconnect();
    LocalGameServer::Stop();
    engine::MainThreadQueue::Drain();
}

}  // namespace
}  // namespace game

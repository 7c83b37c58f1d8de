// The engine's real-time session against a local server in this process: a join loads the
// channel's scene, the channel's messages wait for it, and networked objects get views.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"
#include "services/realtime/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Each test builds a fresh fixture, so its Engine exists before SetUp points Resources at the
// temporary scene folder, and TearDown restores the root while that Engine is still alive.
class NetworkServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process share the path, which works because TearDown deletes it each
        // time.
        root_ = std::filesystem::temp_directory_path() / ("ringout-net-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Scenes");
        // The unnamed stream closes at the end of this statement, so the scene is fully on disk
        // before a join asks for "Arena".
        std::ofstream(root_ / "Scenes" / "Arena.json") << R"({"kind": "scene", "objects": []})";
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root goes back first, so Resources is not left pointing at a folder that is about to
        // be deleted.
        Resources::SetRoot(std::filesystem::path(RINGOUT_SOURCE_RESOURCES_DIR));
        std::filesystem::remove_all(root_);
    }

    // Steps frames until `done` holds or three seconds pass.
    template <class F>
    bool StepUntil(F done) {
        // The limit is measured in real time, not engine time. The condition is tested before the
        // first step, so one that already holds returns true without running a frame.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // A frame advances the engine by a thirtieth of a second but waits only about a
            // millisecond, which leaves network work some real time between frames.
            engine.Step(1.0f / 30.0f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::filesystem::path root_;
    Engine engine;
};

TEST_F(NetworkServiceTest, JoinLoadsTheChannelsSceneAndHoldsItsMessagesUntilItRuns) {
    RealtimeClient& client = NetworkService::Current().Client();
    services::realtime::ServerOptions serverOptions;
    // Port 0 lets the system pick a free port, so the real number has to be read back from the
    // server.
    serverOptions.port = 0;
    services::realtime::LocalServer server(serverOptions);
    const auto port = server.Port();
    std::vector<std::string> events;
    RealtimeListener listener;
    listener.onConnect = [&](bool ok, const std::string&) { events.push_back(ok ? "connect" : "fail"); };
    ChannelId joined = 0;
    listener.onJoin = [&](ChannelId id, bool ok, const std::string&) {
        joined = id;
        // The scene name is read inside the callback, so the entry shows which scene was active
        // when the join was reported, not some frames later.
        events.push_back(ok ? "join in " + Engine::Current().ActiveScene().Name() : "join failed");
    };
    client.AddListener(listener);
    GameObject* made = nullptr;
    // The id 101 must match the one given to CreateObject below, as it selects this handler.
    client.RegisterCreation(101, [&](NetworkObject network, const std::string& resource,
                                     const RealtimeValues&) {
        made = GameObject::Create(resource);
        NetworkService::Current().Attach(*made, network);
        events.push_back("create in " + Engine::Current().ActiveScene().Name());
    });

    client.Connect("127.0.0.1", port);
    ASSERT_TRUE(StepUntil([&] { return client.IsConnected(); }));
    JoinOptions options;
    options.name = "Arena";
    options.playerLimit = 16;
    ASSERT_TRUE(client.JoinRandomChannel(options));
    // A failed connect or join also adds an entry and would end this wait, which is why the text
    // of the second entry is compared afterwards.
    ASSERT_TRUE(StepUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[1], "join in Arena");

    ASSERT_TRUE(client.IsInChannel(joined));
    ASSERT_TRUE(client.CreateObject(joined, 101, "Chara", false));
    ASSERT_TRUE(StepUntil([&] { return made != nullptr; }));
    auto* view = made->GetComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsMine());
    EXPECT_EQ(view->OwnerId(), client.OwnPlayerId());

    int heard = 0;
    view->OnRpc(11, [&](const RpcInfo& info, const RealtimeValues&) {
        // Only a call whose sender is this client counts, so reaching 1 shows that RpcTarget::All
        // includes the caller.
        heard += info.sender == client.OwnPlayerId() ? 1 : 0;
    });
    ASSERT_TRUE(view->Rpc(11, RpcTarget::All, {}));
    ASSERT_TRUE(StepUntil([&] { return heard == 1; }));

    // Leaving the channel takes its objects, and so their game objects, with it.
    Ref<GameObject> handle(made);
    // The Ref was taken before leaving because it can still be asked about the object after
    // destruction, which the raw pointer cannot.
    client.LeaveChannel(joined);
    EXPECT_TRUE(StepUntil([&] { return handle.IsDestroyed(); }));
    client.Disconnect();
}

// With no Attach call the view reports itself as mine although its owner id is 0, and Rpc returns
// false.
TEST_F(NetworkServiceTest, ViewWithoutANetworkedObjectIsOwnedAndSendsNothing) {
    auto* view = GameObject::Create("Offline")->AddComponent<NetworkView>();
    EXPECT_TRUE(view->IsMine());
    EXPECT_FALSE(view->IsOnline());
    EXPECT_FALSE(view->Rpc(11, RpcTarget::All, {}));
    EXPECT_EQ(view->OwnerId(), 0u);
}

}  // namespace
}  // namespace engine

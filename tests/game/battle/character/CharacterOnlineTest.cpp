// A character as a networked object against a local server on loopback: what its owner sends
// to the other clients when it moves, and what it keeps to itself.
#include "tests/game/battle/BattleFixture.h"

#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"
#include "services/realtime/LocalServer.h"

#include <chrono>
#include <thread>


namespace game::testing {
namespace {

using namespace std::chrono_literals;

class CharacterOnlineTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Game::isOnline = true;
    }
    void TearDown() override {
        peer_.Disconnect();
        engine::NetworkService::Current().Client().Disconnect();
        server_.reset();
        BattleFixture::TearDown();
    }

    template <class F>
    bool StepUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine.Step(kFrame);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::unique_ptr<services::realtime::LocalServer> server_;
    engine::RealtimeClient peer_;
};

TEST_F(CharacterOnlineTest, OwnerSendsSnappedMovesAndNothingForPointsOffTheMesh) {
    engine::RealtimeClient& client = engine::NetworkService::Current().Client();
    services::realtime::ServerOptions serverOptions;
    serverOptions.port = 0;
    server_ = std::make_unique<services::realtime::LocalServer>(serverOptions);
    const auto port = server_->Port();
    Character2* chara = nullptr;
    client.RegisterCreation(101, [&](engine::NetworkObject network, const std::string& resource,
                                     const engine::RealtimeValues&) {
        auto prefab = engine::Resources::Load<engine::Prefab>(resource);
        engine::GameObject* made = engine::Instantiate(*prefab);
        engine::NetworkService::Current().Attach(*made, network);
        chara = made->GetComponent<Character2>();
    });
    std::vector<engine::RealtimeValues> heard;
    engine::NetworkObject remote;
    peer_.RegisterCreation(
        101, [&](engine::NetworkObject network, const std::string&, const engine::RealtimeValues&) {
            remote = network;
            network.OnRpc(static_cast<std::int32_t>(CharaRpc::SetNextMovePosition),
                          [&](const engine::RpcInfo&, const engine::RealtimeValues& args) {
                              heard.push_back(args);
                          });
        });

    engine::ChannelId joined = 0;
    engine::RealtimeListener listener;
    listener.onJoin = [&](engine::ChannelId id, bool ok, const std::string&) {
        joined = ok ? id : 0;
    };
    client.AddListener(listener);
    engine::JoinOptions options;
    options.name = "Battle2";
    options.playerLimit = 16;
    options.buildNumber = Game::buildNumber;
    client.Connect("127.0.0.1", port);
    ASSERT_TRUE(StepUntil([&] { return client.IsConnected(); }));
    ASSERT_TRUE(client.JoinRandomChannel(options));
    ASSERT_TRUE(StepUntil([&] { return client.ChannelCount() == 1; }));
    ASSERT_TRUE(StepUntil([&] { return engine.ActiveScene().Name() == "Battle2"; }));
    peer_.Connect("127.0.0.1", port);
    ASSERT_TRUE(StepUntil([&] { return peer_.IsConnected(); }));
    ASSERT_TRUE(peer_.JoinRandomChannel(options));
    ASSERT_TRUE(StepUntil([&] { return peer_.ChannelCount() == 1; }));

    ASSERT_NE(joined, 0u);
    ASSERT_TRUE(client.CreateObject(joined, 101, "Prefabs/Chara/Kaeru", false));
    ASSERT_TRUE(StepUntil([&] { return chara && remote.IsAlive(); }));
    ASSERT_TRUE(chara->IsMine());
    Step();
    chara->SetIdleState();

    chara->SetNextMovePosition({30, 0, 0}, 0.0f, true, false);  // beyond throwForce of the mesh
    chara->SetNextMovePosition({15, 0, 0}, 0.0f, true, false);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    Step(5);
    ASSERT_EQ(heard.size(), 1u) << "the far point sent nothing";
    const engine::RealtimeValues& args = heard.front();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_NEAR(args[0].AsVec3().x, 11.6f, 0.4f) << "the snapped point, not the tapped one";
    EXPECT_FLOAT_EQ(args[1].AsFloat(), 0.0f);
    EXPECT_TRUE(args[2].AsBool());
    EXPECT_TRUE(args[3].AsBool());

    // The owner shares its rank as object data.
    ASSERT_TRUE(StepUntil([&] {
        const engine::RealtimeValue* rank = remote.GetData(kPlayerRankDataKey);
        return rank && rank->AsInt() == 16;
    }));
}

}  // namespace
}  // namespace game::testing

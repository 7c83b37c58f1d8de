// A character as a networked object against a local server on loopback: what its owner sends
// to the other clients when it moves, and what it keeps to itself.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/match/RoomProtocol.h"
#include "game/core/SceneManager.h"

#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"
#include "services/realtime/LocalServer.h"

#include <chrono>
#include <thread>

namespace game::testing {
namespace {

using namespace std::chrono_literals;

// Joins two clients, the engine's own and a bare peer, to one channel on a server started for the
// test, and compares what one side does with what the other receives. Creation handlers have to be
// registered before the join, since joining is what makes characters appear. Each test then waits
// for both sides of the character to exist, takes it out of Init and sends moves or data across.
// Nothing arrives within the call that sent it, so results are awaited with StepUntil.
class CharacterOnlineTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Game::isOnline = true;
        // The battle scene that joining loads builds this client's character from the choice.
        SceneManager::SetSceneArgs(std::make_shared<SceneArgsMap>(
            SceneArgsMap{{"prefabName", std::string("Kaeru")}, {"materialIndex", 0}}));
    }
    void TearDown() override {
        // Both clients leave before the server they are connected to is destroyed, and the base
        // fixture goes last.
        peer_.Disconnect();
        engine::NetworkService::Current().Client().Disconnect();
        server_.reset();
        BattleFixture::TearDown();
    }

    template <class F>
    bool StepUntil(F done) {
        // The limit is real time, not frame count, because the traffic passes through real
        // sockets. The short sleep on each turn gives the network time to work between frames. A
        // condition that already holds returns true without a step.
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

    // This client and the peer in one "Battle2" channel on a fresh local server.
    void JoinBoth(engine::ChannelId& joined) {
        engine::RealtimeClient& client = engine::NetworkService::Current().Client();
        services::realtime::ServerOptions serverOptions;
        // Port 0 lets the system pick a free one, which is read back below, so runs side by side
        // do not collide.
        serverOptions.port = 0;
        server_ = std::make_unique<services::realtime::LocalServer>(serverOptions);
        const auto port = server_->Port();
        engine::RealtimeListener listener;
        // A failed join leaves the id at 0, which the last check catches. The caller's variable is
        // held by reference and must outlive the join.
        listener.onJoin = [&joined](engine::ChannelId id, bool ok, const std::string&) {
            joined = ok ? id : 0;
        };
        client.AddListener(listener);
        engine::JoinOptions options;
        options.name = "Battle2";
        options.playerLimit = 16;
        options.buildNumber = Game::buildNumber;
        client.Connect("127.0.0.1", port);
        // A failed ASSERT returns from this function alone, not from the test, which is why
        // callers look at HasFatalFailure afterwards.
        ASSERT_TRUE(StepUntil([&] { return client.IsConnected(); }));
        ASSERT_TRUE(client.JoinRandomChannel(options));
        ASSERT_TRUE(StepUntil([&] { return client.ChannelCount() == 1; }));
        // The peer connects only when the battle scene is up here, so this client is the first in
        // the channel and the peer joins it with the same options.
        ASSERT_TRUE(StepUntil([&] { return engine.ActiveScene().Name() == "Battle2"; }));
        peer_.Connect("127.0.0.1", port);
        ASSERT_TRUE(StepUntil([&] { return peer_.IsConnected(); }));
        ASSERT_TRUE(peer_.JoinRandomChannel(options));
        ASSERT_TRUE(StepUntil([&] { return peer_.ChannelCount() == 1; }));
        ASSERT_NE(joined, 0u);
    }
    // Builds this client's copy of every character made by call 101 and keeps the one that
    // is (or is not) this client's own in `chara`.
    void BuildCharactersHere(Character2*& chara, bool mine) {
        engine::NetworkService::Current().Client().RegisterCreation(
            101, [&chara, mine](engine::NetworkObject network, const std::string& resource,
                                const engine::RealtimeValues&) {
                auto prefab = engine::Resources::Load<engine::Prefab>(resource);
                engine::GameObject* made = engine::Instantiate(*prefab);
                // Characters of both sides are built and attached, but only the wanted side is
                // stored. The pointer is written through the caller's variable when a creation
                // arrives, so it stays null until then.
                const bool own = network.IsMine();
                engine::NetworkService::Current().Attach(*made, network);
                if (own == mine) {
                    chara = made->GetComponent<Character2>();
                }
            });
    }

    std::unique_ptr<services::realtime::LocalServer> server_;
    engine::RealtimeClient peer_;
};

TEST_F(CharacterOnlineTest, OwnerSendsSnappedMovesAndNothingForPointsOffTheMesh) {
    Character2* chara = nullptr;
    BuildCharactersHere(chara, true);
    std::vector<engine::RealtimeValues> heard;
    engine::NetworkObject remote;
    peer_.RegisterCreation(
        101, [&](engine::NetworkObject network, const std::string&, const engine::RealtimeValues&) {
            remote = network;
            // Subscribed while the object is being created, so that no move sent afterwards can be
            // missed.
            network.OnRpc(static_cast<std::int32_t>(CharaRpc::SetNextMovePosition),
                          [&](const engine::RpcInfo&, const engine::RealtimeValues& args) {
                              heard.push_back(args);
                          });
        });
    engine::ChannelId joined = 0;
    JoinBoth(joined);
    if (HasFatalFailure()) {
        return;
    }
    // The join sends this client's character.
    ASSERT_TRUE(StepUntil([&] { return chara && remote.IsAlive(); }));
    ASSERT_TRUE(chara->IsMine());
    Step();
    // Moves of a character still in Init are refused, so it has to be idle before the taps.
    chara->SetIdleState();

    chara->SetNextMovePosition({30, 0, 0}, 0.0f, true, false);  // beyond throwForce of the mesh
    chara->SetNextMovePosition({15, 0, 0}, 0.0f, true, false);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    // A few more frames give a second message the chance to show up before the count is taken.
    Step(5);
    ASSERT_EQ(heard.size(), 1u) << "the far point sent nothing";
    const engine::RealtimeValues& args = heard.front();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_NEAR(args[0].AsVec3().x, 11.6f, 0.4f) << "the snapped point, not the tapped one";
    EXPECT_FLOAT_EQ(args[1].AsFloat(), 0.0f);
    EXPECT_TRUE(args[2].AsBool());
    // The tap passed false here. The sent copy carries true, marking it as a remote call, so the
    // receiver follows the point without snapping it again.
    EXPECT_TRUE(args[3].AsBool());

    // The owner shares its rank as object data.
    ASSERT_TRUE(StepUntil([&] {
        const engine::RealtimeValue* rank = remote.GetData(kPlayerRankDataKey);
        return rank && rank->AsInt() == 16;
    }));
}

// What a peer says of its own character is brought within bounds here: its rank onto the
// ladder, and the speed of its moves to the character's own fastest.
TEST_F(CharacterOnlineTest, PeerRankAndMoveSpeedAreBoundedOnReceipt) {
    Character2* chara = nullptr;
    // This time the copy of the peer's character is kept, as this client is the receiver.
    BuildCharactersHere(chara, false);
    engine::ChannelId joined = 0;
    JoinBoth(joined);
    if (HasFatalFailure()) {
        return;
    }
    engine::NetworkObject own;
    peer_.RegisterCreation(101, [&](engine::NetworkObject network, const std::string&,
                                    const engine::RealtimeValues&) { own = network; });
    ASSERT_TRUE(peer_.CreateObject(joined, 101, "Prefabs/Chara/Kaeru", false));
    ASSERT_TRUE(StepUntil([&] { return chara && own.IsAlive(); }));
    ASSERT_FALSE(chara->IsMine());
    Step();
    chara->SetIdleState();

    // Anything outside 1 to 16 becomes 16, the unknown rank, and this holds below the range too: 0
    // and -3 do not turn into 1.
    const struct {
        std::int32_t sent;
        int taken;
    } ranks[] = {{5, 5}, {32, 16}, {0, 16}, {-3, 16}, {17, 16}, {1, 1}, {1000, 16}};
    for (const auto& k : ranks) {
        ASSERT_TRUE(own.SetData(kPlayerRankDataKey, engine::RealtimeValue(k.sent)));
        own.SetData("nudge", engine::RealtimeValue(k.sent));  // a change even when it repeats
        // The rank itself cannot show that a message came in, since several cases in a row end at
        // 16. The second value is sent after the rank, so once it is here the rank has been
        // handled.
        ASSERT_TRUE(StepUntil([&] {
            const engine::RealtimeValue* nudge = nullptr;
            if (const auto* view = chara->GetGameObject().GetComponent<engine::NetworkView>()) {
                nudge = view->GetData("nudge");
            }
            return nudge && nudge->AsInt() == k.sent;
        }));
        EXPECT_EQ(chara->playerRank.Value(), k.taken) << "sent " << k.sent;
        // Taken as sent, rank 32 would give a mass of 1 + (16 - 32) / 16 = 0, and the hop divides
        // by the mass.
        EXPECT_GE(chara->Mass(), 1.0f) << "sent " << k.sent;
    }

    // The peer calls the move directly with a speed of 1000. A positive speed sets the velocity
    // outright, so without the bound it would show in the first velocity seen here.
    own.Rpc(static_cast<std::int32_t>(CharaRpc::SetNextMovePosition), engine::RpcTarget::Others,
            {RoomProtocol::ToValue(glm::vec3(3, 0, 0)), engine::RealtimeValue(1000.0f),
             engine::RealtimeValue(false), engine::RealtimeValue(true)});
    ASSERT_TRUE(StepUntil([&] { return glm::length(chara->navMeshAgent->Velocity()) > 0.1f; }));
    EXPECT_LE(glm::length(chara->navMeshAgent->Velocity()), chara->MaxMoveSpeed() + 1e-3f);
    EXPECT_FLOAT_EQ(chara->MaxMoveSpeed(), Character2::kFlightSpeed);
}

}  // namespace
}  // namespace game::testing

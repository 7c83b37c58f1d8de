// Joining a battle channel on a real server: what a join costs and sends, what a late joiner
// builds, what peers may not make us build, and every way back to the title.
#include "MatchFixture.h"

#include "game/battle/presentation/CameraController.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace game::testing {
namespace {

// Takes a game client into battle channels and back out, with extra peers in the same channel as
// witnesses. Most tests set the scene arguments, add a peer, join, and then step the engine until
// an expected state arrives, because creations and departures have to cross the server first.
// Results are read from four places: the unit registry, the creations the peer recorded, the
// captured log, and the scene arguments left for the title. The tests that loop over cases return
// to the title and disconnect their peer at the end of each pass, so the next one starts from
// there.
class MatchJoinTest : public MatchFixture {
protected:
    // Counts by prefix, so the total covers refusals of every path logged since the capture began
    // or was last cleared.
    static std::size_t Refusals(const engine::LogCapture& log) {
        return static_cast<std::size_t>(std::count_if(
            log.Lines().begin(), log.Lines().end(),
            [](const auto& line) { return line.text.starts_with("!! refused creation of"); }));
    }
};

TEST_F(MatchJoinTest, AJoinCountsOneBattleSpendsOneStaminaAndSendsCharacterThenRoomPlayer) {
    // A bare model name gets the template folder put in front of it, while a full path is sent as
    // it stands.
    const struct {
        const char* prefabName;
        const char* sent;
    } cases[] = {{"Kaeru", "Prefabs/Chara/Kaeru"}, {"Prefabs/Chara/Usagi", "Prefabs/Chara/Usagi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefabName);
        SceneManager::SetSceneArgs(std::make_shared<SceneArgsMap>(
            SceneArgsMap{{"prefabName", std::string(c.prefabName)}, {"materialIndex", 2}}));
        PlayerStatus& status = GamePlayerStatus::PlayerStatus();
        // Both passes share one player status, so each compares with the values it read itself and
        // not with fixed numbers.
        const int started = status.gameStartCount;
        const int stamina = status.GetCurrentStamina();
        Peer& peer = AddPeer();
        ASSERT_TRUE(JoinAndSettle());
        EXPECT_EQ(status.gameStartCount, started + 1);
        EXPECT_EQ(status.GetCurrentStamina(), stamina - 1);

        // The join settles on this client before the peer has necessarily heard of it, so the
        // creations are waited for.
        ASSERT_TRUE(StepUntil([&] { return peer.created.size() == 2; }));
        EXPECT_EQ(peer.created[0].callId, RoomProtocol::kMakeCharacterCall);
        EXPECT_EQ(peer.created[0].path, c.sent);
        const engine::RealtimeValues& args = peer.created[0].args;
        // The size is asserted before indexing: argument 0 is the material index from the scene
        // arguments, argument 1 the spawn position.
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(args[0].AsInt(), 2);
        const engine::RealtimeVec3 at = args[1].AsVec3();
        EXPECT_EQ(at.y, 0.0f);
        // The spawn point is drawn at random, so only its bound can be checked: within 6 of the
        // centre on the ground plane.
        EXPECT_LE(std::hypot(at.x, at.z), 6.0f);
        // Wherever that draw lands, the stage holds it: no one loses the moment they arrive.
        for (int k = 0; k < 16; ++k) {
            // One step is pi/8, or 22.5 degrees, so 16 steps go once round the circle of radius 6;
            // k = 4, for example, tests the point at about (0, 0, 6).
            const float a = static_cast<float>(k) * 0.3926991f;
            EXPECT_FALSE(Units().IsOutOfStageArea({6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)}))
                << "direction " << k;
        }
        EXPECT_EQ(peer.created[1].callId, RoomProtocol::kMakeCPlayerCall);
        EXPECT_EQ(peer.created[1].path, "Prefabs/Room/CPlayer");
        // "Prefabs/Chara/" is 14 characters long, so the rest is the model name:
        // "Prefabs/Chara/Kaeru" gives "Kaeru".
        EXPECT_EQ(Units().ownChara->GetGameObject().Name(), std::string(c.sent).substr(14));
        // The character must stand where the message said, or this client and its peers would
        // start with it in different places.
        const glm::vec3 placed = Units().ownChara->GetTransform().Position();
        EXPECT_NEAR(placed.x, at.x, 1e-4f);
        EXPECT_NEAR(placed.z, at.z, 1e-4f);
        // The peer sent no room player of its own, so the list holds just this client's.
        EXPECT_EQ(Units().playerList.size(), 1u);

        // Neither is persistent: both go from the peer when their creator leaves.
        Client().LeaveChannel(static_cast<engine::ChannelId>(Game::channelId));
        EXPECT_TRUE(StepUntil([&] {
            return !peer.created[0].object.IsAlive() && !peer.created[1].object.IsAlive();
        }));
        ASSERT_TRUE(BackAtTitle());
        EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));
        // The next pass adds its own peer, so this one goes first and the short wait lets its
        // disconnection go through.
        peer.client.Disconnect();
        StepFor(50ms);
    }
}

// A player whose own character cannot be built has nothing to play or leave with: the join
// costs nothing, sends nothing, leaves the channel and ends back at the title.
TEST_F(MatchJoinTest, AJoinWhoseCharacterCannotBeMadeSendsNothingAndLeaves) {
    // The name is well formed but has no template behind it, so the failure comes at building and
    // not from the path.
    SceneManager::SetSceneArgs(std::make_shared<SceneArgsMap>(
        SceneArgsMap{{"prefabName", std::string("Tanuki")}, {"materialIndex", 0}}));
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    const int stamina = status.GetCurrentStamina();
    Peer& peer = AddPeer();
    // Capturing starts before the join, since the lines checked below are written while it is
    // handled.
    engine::LogCapture log;
    ASSERT_TRUE(JoinGame());
    ASSERT_TRUE(BackAtTitle());
    // Nothing having been sent can't be waited for, so a creation still on its way gets 100 ms to
    // reach the peer before the list is checked.
    StepFor(100ms);
    EXPECT_TRUE(peer.created.empty()) << "neither character nor room player was sent";
    EXPECT_TRUE(log.Contains("no character template 'Prefabs/Chara/Tanuki'"));
    EXPECT_TRUE(log.Contains("!! no own character could be built: leaving channel #"));
    EXPECT_FALSE(Client().IsInChannel(peer.channel));
    // The leave is also checked from the peer's side: one member left is the peer itself.
    EXPECT_TRUE(
        StepUntil([&] { return peer.client.GetChannel(peer.channel)->members.size() == 1; }));
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));
    EXPECT_EQ(status.gameStartCount, 0);
    EXPECT_EQ(status.GetCurrentStamina(), stamina);
}

TEST_F(MatchJoinTest, ALateJoinerBuildsEveryoneAlreadyThereThenHearsTheirActivations) {
    AddPlayingPeer("tanuki");
    AddPlayingPeer("kitsune");
    // Each activation call must find its character already built: the handler goes on as the
    // character is made, in the frame the scene starts, before the held messages run.
    std::vector<std::string> activated;
    engine::Disposable watch;
    // The hook runs every frame but must subscribe once; a second subscription would record each
    // activation twice.
    bool watching = false;
    const int hook = engine.AddHook(engine::FramePhase::Input, [&] {
        // The spawn streams exist only with the battle, and a subscription made without them hears
        // nothing, so the hook polls until they are there.
        if (watching || !BattleEventReceiver::HasSpawnStreams()) {
            return;
        }
        watching = true;
        watch = BattleEventReceiver::OnMakeCharacter().Subscribe([&](Character2* const& c) {
            c->GetGameObject().GetComponent<engine::NetworkView>()->OnRpc(
                static_cast<std::int32_t>(CharaRpc::Activate),
                [&activated](const engine::RpcInfo&, const engine::RealtimeValues& args) {
                    activated.push_back(args[0].AsString());
                });
        });
    });
    // A failed ASSERT returns from the test at once. The guard still removes the hook then, and as
    // it is declared after the locals the hook captures by reference, it is destroyed before them.
    struct HookGuard {
        engine::Engine& e;
        int id;
        ~HookGuard() { e.RemoveHook(id); }
    } guard{engine, hook};
    ASSERT_TRUE(JoinGame());
    // Three units and three players are the two peers and this client; only the peers' activations
    // are counted, one each.
    ASSERT_TRUE(StepUntil([&] {
        return Units().ownChara && Units().ownPlayer && Units().unitList.size() == 3 &&
               Units().playerList.size() == 3 && activated.size() == 2;
    })) << Units().unitList.size()
        << " units, " << Units().playerList.size() << " players, " << activated.size()
        << " activations";
    // Compared as sets because the order of the two activations is not fixed. With the count of 2
    // above, equality also shows that neither name came twice.
    EXPECT_EQ(std::set<std::string>(activated.begin(), activated.end()),
              (std::set<std::string>{"tanuki", "kitsune"}));
    int remote = 0;
    for (Character2* unit : Units().Units()) {
        remote += unit->IsMine() ? 0 : 1;
        // Looking up a unit by its network owner must lead back to that same unit, for the own
        // character as well as the remote ones.
        EXPECT_EQ(Units().GetCharaWithOwnerId(
                      unit->GetGameObject().GetComponent<engine::NetworkView>()->OwnerId()),
                  unit);
    }
    EXPECT_EQ(remote, 2);
    watch.Dispose();

    // A peer's departure takes its character and room player off the lists.
    peers_.front()->client.Disconnect();
    // Each list falls from three to two: this client and the peer that stayed.
    EXPECT_TRUE(
        StepUntil([&] { return Units().Units().size() == 2 && Units().playerList.size() == 2; }));
}

TEST_F(MatchJoinTest, CreationsOutsideTheShippedTemplatesAreRefusedLiveAndOnReplay) {
    Peer& peer = AddPeer();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sends straight through the peer's realtime client, so no game code on the sending side
    // filters the path or the arguments.
    auto send = [&](std::int32_t call, const char* path, engine::RealtimeValues args = {}) {
        peer.client.CreateObject(peer.channel, call, path, false, std::move(args));
    };
    // Valid arguments, so that a refusal of the calls below can only be due to the path or its
    // pairing with the call.
    const engine::RealtimeValues fine{engine::RealtimeValue(std::int32_t{0}),
                                      engine::RealtimeValue(engine::RealtimeVec3{1, 0, 1})};
    // Four creations to refuse: another folder, a path climbing out with "..", a character with no
    // template, and a character path under the wrong call.
    send(101, "Prefabs/Obstacles/Hako", fine);
    send(101, "Prefabs/Chara/../Room/CPlayer", fine);
    send(101, "Prefabs/Chara/Tanuki", fine);
    send(102, "Prefabs/Chara/Kaeru");
    // A real character with a position nobody can stand on and a colour the model lacks.
    send(101, "Prefabs/Chara/Usagi",
         {engine::RealtimeValue(std::int32_t{99}),
          engine::RealtimeValue(engine::RealtimeVec3{nan, 0, 3})});
    // All five must be in the channel before this client joins, so that it meets them as replay
    // and not live.
    ASSERT_TRUE(StepUntil([&] { return peer.created.size() == 5; }));

    engine::LogCapture log;
    ASSERT_TRUE(JoinAndSettle());
    // The own character and the Usagi: bad arguments do not cost a valid template its character,
    // they are just not used.
    ASSERT_TRUE(StepUntil([&] { return Units().unitList.size() == 2; }));
    EXPECT_EQ(Refusals(log), 4u);
    EXPECT_EQ(Units().playerList.size(), 1u) << "only the own room player";
    Character2* usagi = nullptr;
    for (Character2* unit : Units().Units()) {
        if (!unit->IsMine()) {
            usagi = unit;
        }
    }
    ASSERT_NE(usagi, nullptr);
    // With the NaN position dropped, the character is left at the origin on the ground plane;
    // height is ignored.
    EXPECT_LT(glm::length(CommonExtensions::WithoutY(usagi->GetTransform().Position())), 1e-4f)
        << "the position is not applied";
    EXPECT_TRUE(engine::IsFinite(usagi->GetTransform().Position()));

    // The same refusal for a call made while this client is in the channel.
    log.Clear();
    send(101, "Scenes/Battle2", fine);
    send(102, "Prefabs/Obstacles/Tawara");
    ASSERT_TRUE(StepUntil([&] { return Refusals(log) == 2; }));
    // Time for anything built in spite of the refusal to turn up before the lists are checked.
    Run(0.2f);
    EXPECT_EQ(Units().unitList.size(), 2u);
    EXPECT_EQ(Units().playerList.size(), 1u);
    // Looks for the object that the first refused creation would have left in the scene.
    EXPECT_EQ(engine::GameObject::Find("Hako"), nullptr);
}

TEST_F(MatchJoinTest, AClosedChannelCostsNothingCreatesNothingAndReturnsWithAlreadyClosed) {
    Peer& host = AddPeer();
    ASSERT_TRUE(JoinAndSettle());
    const auto id = static_cast<engine::ChannelId>(Game::channelId);
    ASSERT_TRUE(host.client.CloseChannel(id));
    ASSERT_TRUE(StepUntil([&] { return Client().GetChannel(id)->closed; }));
    // Both creations of the real join must have arrived first, or a late one would look like
    // something sent by the closed join.
    ASSERT_TRUE(StepUntil([&] { return host.created.size() == 2; }));
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    // Read after the real join, which has already counted a battle and spent stamina, so any
    // change from here on would come from the closed one.
    const int started = status.gameStartCount;
    const int stamina = status.GetCurrentStamina();

    // Random joins pass closed channels by, so the closed join is this client's own channel
    // reported again once the host has closed it.
    Receiver()->OnJoinedChannel(id, true, "joined");
    ASSERT_TRUE(BackAtTitle());
    EXPECT_EQ(status.gameStartCount, started);
    EXPECT_EQ(status.GetCurrentStamina(), stamina);
    EXPECT_EQ(host.created.size(), 2u) << "nothing more was sent";
    const SceneArgsMap& args = SceneManager::SceneArgs();
    // Exactly one argument: the title is told that the channel was closed, and does not get
    // "retry" as well.
    ASSERT_EQ(args.size(), 1u);
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("alreadyClosed"));
    EXPECT_FALSE(Client().IsInChannel(id));
}

TEST_F(MatchJoinTest, DisconnectThenLeaveChangesTheSceneOnceWithRetry) {
    AddPeer();
    ASSERT_TRUE(JoinAndSettle());
    engine::LogCapture log;
    Client().Disconnect();
    // The disconnect has to be handled before the leave is reported, so that the second request
    // for the title comes after the first.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("== OnDisconnect"); }));
    Receiver()->OnLeftChannel(static_cast<engine::ChannelId>(Game::channelId));
    int transits = 0;
    std::string last = engine.ActiveScene().Name();
    ASSERT_TRUE(StepUntil([&] {
        const std::string now = engine.ActiveScene().Name();
        // Counts entries into "Blank", the scene passed through on the way to the title, not the
        // frames spent there: Battle2, Blank, Blank, Start2 is one transit.
        transits += (now == "Blank" && last != "Blank") ? 1 : 0;
        last = now;
        return now == "Start2" && !SceneManager::IsChanging();
    }));
    // Runs on for half a second so that a second scene change, had one been queued, would show.
    Run(0.5f);
    EXPECT_EQ(engine.ActiveScene().Name(), "Start2");
    EXPECT_EQ(transits, 1);
    // Both callbacks asked for the title, yet there was one transit: the second request is logged
    // but starts no further change.
    EXPECT_EQ(log.Count("== ChangeSceneToStart"), 2u);
    ASSERT_EQ(SceneManager::SceneArgs().size(), 1u);
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));
}

TEST_F(MatchJoinTest, LosingTheOwnCharacterLeavesTheChannel) {
    Peer& peer = AddPeer();
    ASSERT_TRUE(JoinAndSettle());
    const auto id = static_cast<engine::ChannelId>(Game::channelId);
    // The peer must first see two members; otherwise the single member expected at the end could
    // be the state before the join reached it.
    ASSERT_TRUE(StepUntil([&] { return peer.client.GetChannel(id)->members.size() == 2; }));
    // Only the object is destroyed and nobody asks to leave, so the departure has to follow from
    // the loss itself.
    Units().ownChara->GetGameObject().Destroy();
    ASSERT_TRUE(BackAtTitle());
    EXPECT_FALSE(Client().IsInChannel(id));
    EXPECT_TRUE(StepUntil([&] { return peer.client.GetChannel(id)->members.size() == 1; }));
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));
}

TEST_F(MatchJoinTest, ABattleSceneLoadedWhileDisconnectedGoesBackAtOnceAndKeepsItsStreams) {
    SceneManager::SetSceneArgs(
        std::make_shared<SceneArgsMap>(SceneArgsMap{{"prefabName", std::string("Kaeru")}}));
    // Loads the scene directly with no connection, so no join ever takes place.
    ASSERT_TRUE(engine.LoadSceneNow("Battle2"));
    EXPECT_TRUE(BattleEventReceiver::HasSpawnStreams());
    int heardInBattle = 0;
    // Subscribing has to work even in a battle that is about to be left; the stream stays silent
    // since no character is made.
    auto early = BattleEventReceiver::OnMakeCharacter().Subscribe(
        [&](Character2* const&) { ++heardInBattle; });
    ASSERT_TRUE(BackAtTitle());
    early.Dispose();
    EXPECT_EQ(heardInBattle, 0);
    // The arguments set above are gone and no "retry" replaces them, unlike after a failed or lost
    // join.
    EXPECT_TRUE(SceneManager::SceneArgs().empty());
    EXPECT_FALSE(BattleEventReceiver::HasSpawnStreams());
    // A subscription after the battle hears nothing and holds nothing.
    int heard = 0;
    BattleEventReceiver::OnMakeCharacter().Subscribe([&](Character2* const&) { ++heard; });
    EXPECT_EQ(heard, 0);
}

TEST_F(MatchJoinTest, AHeadlessClientAloneForAMinuteLeavesOnce) {
    engine::Application::SetHeadless(true);
    engine::LogCapture log;
    // The screen would take the peer's leaving below as this player's win and leave; this is
    // about the receiver's own watch.
    WithoutSceneView();
    ASSERT_TRUE(JoinAndSettle());
    Peer& peer = AddPeer();  // a spectator without a character: still alone
    // Half of the minute passes alone, to be thrown away when the second character appears.
    Run(30.0f);
    // A second character for a while, then alone again: a fresh minute.
    peer.client.CreateObject(peer.channel, RoomProtocol::kMakeCharacterCall, "Prefabs/Chara/Usagi",
                             false,
                             {engine::RealtimeValue(std::int32_t{0}),
                              engine::RealtimeValue(engine::RealtimeVec3{3, 0, 0})});
    ASSERT_TRUE(StepUntil([&] { return Units().UnitCount() == 2; }));
    Run(10.0f);
    peer.client.LeaveChannel(peer.channel);
    ASSERT_TRUE(StepUntil([&] { return Units().UnitCount() == 1; }));
    // Had the first 30 seconds still counted, 30 + 55 = 85 would be past the minute. Counted
    // afresh, 55 is short of it, so the client must still be in the battle.
    Run(55.0f);
    EXPECT_EQ(log.Count("!! Move to start."), 0u);
    EXPECT_EQ(engine.ActiveScene().Name(), "Battle2");
    // 55 + 6 = 61 seconds alone, just past the minute.
    Run(6.0f);
    ASSERT_TRUE(BackAtTitle());
    EXPECT_EQ(log.Count("!! Move to start."), 1u);
    // A single watch covers the whole stay; the second character resets its time without starting
    // another.
    EXPECT_EQ(log.Count("!! Checking unit num start."), 1u);
    EXPECT_TRUE(SceneManager::GetSceneArgs<bool>("retry"));
}

TEST_F(MatchJoinTest, SpawnedCharactersWearTheirIndexedColourAndTheCameraTracesTheOwnOne) {
    // The battle camera, in the scene as the character arrives.
    const int hook = engine.AddHook(engine::FramePhase::Input, [this] {
        if (engine.ActiveScene().Name() == "Battle2" && !CameraController::I()) {
            engine::GameObject::Create("Camera")->AddComponent<CameraController>();
        }
    });
    // Removes the hook even when an ASSERT ends the test early, so it does not outlive the test.
    struct HookGuard {
        engine::Engine& e;
        int id;
        ~HookGuard() { e.RemoveHook(id); }
    } guard{engine, hook};
    // Index 2 has a material of its own and gives Kaeru_2; index 7 does not exist, so the
    // template's Kaeru_0 stays.
    const struct {
        int index;
        const char* material;  // an index the model does not offer keeps the template's
    } cases[] = {{2, "Materials/Chara/Kaeru_2"}, {7, "Materials/Chara/Kaeru_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SceneManager::SetSceneArgs(std::make_shared<SceneArgsMap>(
            SceneArgsMap{{"prefabName", std::string("Kaeru")}, {"materialIndex", c.index}}));
        Peer& peer = AddPlayingPeer("Hanako");
        ASSERT_TRUE(JoinAndSettle());
        Character2* own = Units().ownChara.Get();
        // The peer's character has to be registered before the camera is checked, or there would
        // be nothing that could have taken it.
        ASSERT_TRUE(StepUntil([&] { return Units().unitList.size() == 2; }));
        auto* body = own->bodyRenderer->GetComponent<engine::Renderer>();
        EXPECT_EQ(body->materials[0]->ResourcePath(), c.material);
        ASSERT_NE(CameraController::I(), nullptr);
        EXPECT_EQ(CameraController::I()->tracingChara.Value().Get(), own)
            << "the peer's character, registered later, does not take the camera";

        Client().LeaveChannel(static_cast<engine::ChannelId>(Game::channelId));
        ASSERT_TRUE(BackAtTitle());
        peer.client.Disconnect();
        StepFor(50ms);
    }
}

}  // namespace
}  // namespace game::testing

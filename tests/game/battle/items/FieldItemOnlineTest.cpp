// The room player's field items over a real server: who sends which call when, and that the
// sender places its own item only from the call's echo.
#include "tests/game/battle/match/MatchFixture.h"

#include "tests/game/battle/TestPools.h"

#include "game/battle/items/Kibidango.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/UiSystem.h"

#include <map>

namespace game::testing {
namespace {

struct Heard {
    std::vector<std::pair<std::int32_t, engine::RealtimeValues>> calls;
    int Count(std::int32_t id) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c.first == id;
        }
        return n;
    }
};

class FieldItemOnlineTest : public MatchFixture {
protected:
    void AddPools() {
        engine::RegisterUiComponents();
        // These pools stand in for the scene's own, whose dumplings can be picked up.
        if (engine::GameObject* scenePools = engine::GameObject::Find("GrappleFx")) {
            scenePools->SetActive(false);
        }
        auto* p = engine::GameObject::Create("Pools")->AddComponent<TestPools>();
        p->Fill("Kibidango", "Prefabs/Items/Kibidango", 2);
        p->Fill("Dokudango", "Prefabs/Items/Dokudango", 2);
        // Nobody takes these dumplings: the own character may stand anywhere.
        for (auto& [name, objects] : p->pools) {
            for (auto& object : objects) {
                object->GetComponent<Kibidango>()->pickupRadius = 0.0f;
            }
        }
    }
    // Game time paced a little, so the network keeps up with the frames.
    void PacedRun(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine.Step(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Records the item calls the game's room player sends, as the peer receives them.
    void Listen(Peer& peer, Heard& heard) {
        ASSERT_TRUE(StepUntil([&] { return !peer.Paths(RoomProtocol::kMakeCPlayerCall).empty(); }));
        for (Creation& c : peer.created) {
            if (c.callId == RoomProtocol::kMakeCPlayerCall && !c.object.IsMine()) {
                for (std::int32_t id : {CPlayer::kSetKibidangoCall, CPlayer::kSetDokudangoCall}) {
                    c.object.OnRpc(
                        id, [&heard, id](const engine::RpcInfo&, const engine::RealtimeValues& a) {
                            heard.calls.emplace_back(id, a);
                        });
                }
            }
        }
    }
};

TEST_F(FieldItemOnlineTest, HostSendsBothItemsOnTheirPeriodsAndPlacesThemFromTheEcho) {
    ASSERT_TRUE(JoinAndSettle());
    AddPools();
    Peer& peer = AddPeer();
    Heard heard;
    Listen(peer, heard);
    CPlayer& own = *Units().ownPlayer;

    // The owner sends; its own dumpling appears only when the call comes back.
    own.SetKibidango(0, glm::vec3(0.0f), false);
    EXPECT_FALSE(own.kibidango);
    ASSERT_TRUE(StepUntil([&] { return own.kibidango && heard.Count(52) == 1; }));
    EXPECT_EQ(own.kibidango->id, heard.calls.back().second[0].AsInt());

    // While it lies on the stage no other is sent; once taken, the next tick sends one.
    PacedRun(8.1f);
    EXPECT_EQ(heard.Count(52), 1);
    Kibidango* taken = own.kibidango.Get();
    taken->Use();
    PacedRun(0.4f);
    EXPECT_FALSE(own.kibidango);
    PacedRun(8.1f);
    ASSERT_TRUE(StepUntil([&] { return own.kibidango && heard.Count(52) == 2; }));

    // The host's poison dumpling comes on its own period and goes 15 s later untaken.
    const int before = heard.Count(53);
    ASSERT_TRUE(StepUntil([&] { return own.dokudango && heard.Count(53) > before; }));
    Kibidango* poison = own.dokudango.Get();
    PacedRun(14.5f);
    EXPECT_TRUE(poison->isActive);
    PacedRun(0.7f);
    EXPECT_FALSE(poison->isActive);
    EXPECT_NE(own.dokudango.Get(), poison);
}

TEST_F(FieldItemOnlineTest, OnlyTheHostPlacesPoison) {
    Peer& host = AddPeer();
    ASSERT_TRUE(JoinAndSettle());
    AddPools();
    Heard heard;
    Listen(host, heard);
    PacedRun(20.5f);
    StepFor(200ms);
    EXPECT_EQ(heard.Count(CPlayer::kSetDokudangoCall), 0);
    EXPECT_EQ(heard.Count(CPlayer::kSetKibidangoCall), 1);
}

// A joining client builds the room players already there and hears their calls in the same
// frame, before their first frame: the calls still find their receivers.
TEST_F(FieldItemOnlineTest, CallsRightBehindARoomPlayersCreationArePlaced) {
    Peer& peer = AddPeer();
    ASSERT_TRUE(peer.client.CreateObject(peer.channel, RoomProtocol::kMakeCPlayerCall,
                                         "Prefabs/Room/CPlayer", false));
    ASSERT_TRUE(StepUntil([&] { return !peer.Paths(RoomProtocol::kMakeCPlayerCall).empty(); }));
    engine::NetworkObject room;
    for (Creation& c : peer.created) {
        if (c.callId == RoomProtocol::kMakeCPlayerCall) {
            room = c.object;
        }
    }
    // The peer's room player keeps placing dumplings, one call a frame, while this client joins
    // (the peer itself hears them too, and lets them be).
    room.OnRpc(CPlayer::kSetKibidangoCall,
               [](const engine::RpcInfo&, const engine::RealtimeValues&) {});
    int sent = 0;
    const int hook = engine.AddHook(engine::FramePhase::Input, [&] {
        room.Rpc(
            CPlayer::kSetKibidangoCall, engine::RpcTarget::All,
            {engine::RealtimeValue(std::int32_t{100 + sent++}),
             engine::RealtimeValue(engine::RealtimeVec3{3, 0, 3}), engine::RealtimeValue(true)});
    });
    struct HookGuard {
        engine::Engine& e;
        int id;
        ~HookGuard() { e.RemoveHook(id); }
    } guard{engine, hook};
    engine::LogCapture log;
    ASSERT_TRUE(JoinAndSettle());
    CPlayer* theirs = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& p : Units().playerList) {
            if (p && !p->IsMine()) {
                theirs = p.Get();
            }
        }
        return theirs && theirs->kibidango;
    }));
    EXPECT_FALSE(log.Contains("no handler for call"));
}

}  // namespace
}  // namespace game::testing

// The character's remote calls between this client and bare clients of a real server: what
// the owner sends with which target, and what a copy takes from whom.
#include "tests/game/battle/match/MatchFixture.h"

#include "game/battle/grapple/Scrum.h"

#include <map>

namespace game::testing {
namespace {

using engine::RealtimeValue;
using engine::RealtimeValues;
using engine::RealtimeVec3;

// A Peer is a bare client without game logic: it sends raw calls and data on its own character and
// records what it receives. That lets the tests check what crosses the network apart from what the
// game makes of it.
class RemoteCallsTest : public MatchFixture {
protected:
    static std::int32_t Id(CharaRpc id) { return static_cast<std::int32_t>(id); }

    // The peer's copy of `chara`'s object.
    static engine::NetworkObject CopyOn(Peer& peer, engine::PlayerId owner) {
        // A peer's list can hold other creations and several characters, so both the call id and
        // the owner have to match. With no match the result is an empty object whose IsAlive is
        // false, which lets callers poll this until the character has arrived.
        for (Creation& c : peer.created) {
            if (c.callId == RoomProtocol::kMakeCharacterCall && c.object.OwnerId() == owner) {
                return c.object;
            }
        }
        return {};
    }
    // The peer's handle on its own character, the one it may send calls and data on as the owner.
    static engine::NetworkObject OwnOf(Peer& peer) {
        return CopyOn(peer, peer.client.OwnPlayerId());
    }
};

TEST_F(RemoteCallsTest, ALateJoinerTakesSavedActivationRanksAndOwnerCallsButRefusesOthers) {
    Peer& owner = AddPlayingPeer("Hanako");
    engine::NetworkObject peerChara = OwnOf(owner);
    ASSERT_TRUE(peerChara.IsAlive());
    // Stored before this client joins, so the rank of 5 can reach the copy only as state kept for
    // late joiners.
    ASSERT_TRUE(peerChara.SetData(kPlayerRankDataKey, RealtimeValue(std::int32_t{5})));
    ASSERT_TRUE(JoinAndSettle());

    Character2* copy = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        // Looked up again on each poll, because the unit may not exist yet. The nickname shows
        // that the activation was applied and not just that the object was created.
        copy = Units().GetCharaWithOwnerId(owner.client.OwnPlayerId());
        return copy && copy->Nickname() == "Hanako" && copy->IsIdling();
    })) << "the saved activation reaches a client that joined later";
    EXPECT_EQ(copy->playerRank.Value(), 5);

    // Rank 0 means none; it never replaces a known rank.
    peerChara.SetData(kPlayerRankDataKey, RealtimeValue(std::int32_t{0}));
    StepFor(100ms);
    EXPECT_EQ(copy->playerRank.Value(), 5);
    // That this next rank arrives shows the data path was still working, so the unchanged 5 above
    // was a refused 0 and not a lost update.
    peerChara.SetData(kPlayerRankDataKey, RealtimeValue(std::int32_t{3}));
    ASSERT_TRUE(StepUntil([&] { return copy->playerRank.Value() == 3; }));

    // The owner's move arrives; calls naming an unknown owner do nothing.
    peerChara.Rpc(Id(CharaRpc::SetNextMovePosition), engine::RpcTarget::Others,
                  {RealtimeValue(RealtimeVec3{3, 0, 1}), RealtimeValue(0.0f), RealtimeValue(true),
                   RealtimeValue(true)});
    ASSERT_TRUE(StepUntil([&] {
        return glm::length(copy->navMeshAgent->Destination() - glm::vec3(3, 0, 1)) < 0.3f;
    }));
    // No player here has the id 9999, so there is nothing to hold. The call goes to all, and the
    // copy must come through it without holding anything.
    peerChara.Rpc(Id(CharaRpc::HoldObject), engine::RpcTarget::All,
                  {RealtimeValue(std::int32_t{9999})});
    StepFor(100ms);
    EXPECT_FALSE(copy->IsHolding());

    {
        engine::LogCapture log;
        // The move takes a position, a float and two flags; a single integer fits neither the
        // count nor the types. The copy must drop the call and log it instead of reading past the
        // arguments.
        peerChara.Rpc(Id(CharaRpc::SetNextMovePosition), engine::RpcTarget::Others,
                      {RealtimeValue(std::int32_t{1})});
        ASSERT_TRUE(StepUntil([&] { return log.Contains("with unreadable arguments dropped"); }));
    }

    // Another client's call on the character: the server refuses it, and a call the owner
    // opened to everyone is still refused by the copy, which takes calls from its owner only.
    Peer& intruder = AddPeer();
    ASSERT_TRUE(StepUntil([&] { return CopyOn(intruder, owner.client.OwnPlayerId()).IsAlive(); }));
    // The intruder's handle on the same character, which it does not own.
    engine::NetworkObject foreign = CopyOn(intruder, owner.client.OwnPlayerId());
    ASSERT_TRUE(peerChara.DeclareOpenCall(Id(CharaRpc::SetNextMovePosition)));
    // The declaration has to reach the server before the intruder's call does. Otherwise the
    // server would stop the call itself, and the copy's own refusal awaited below would not be
    // logged.
    StepFor(50ms);
    const glm::vec3 before = copy->navMeshAgent->Destination();
    engine::LogCapture log;
    foreign.Rpc(Id(CharaRpc::SetNextMovePosition), engine::RpcTarget::Others,
                {RealtimeValue(RealtimeVec3{-3, 0, -1}), RealtimeValue(0.0f), RealtimeValue(true),
                 RealtimeValue(true)});
    // Waiting for the refusal makes the next check meaningful: the call has arrived and been
    // turned down, so an unchanged destination is not just a call still on its way.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("refused; the character belongs to"); }));
    EXPECT_EQ(copy->navMeshAgent->Destination(), before);
}

// Calls each sending method once on the own character and compares what the peer and the sender
// hear with a table of targets and argument counts.
TEST_F(RemoteCallsTest, TheOwnerSendsEveryCallWithItsTarget) {
    Peer& peer = AddPlayingPeer("Taro");
    ASSERT_TRUE(JoinAndSettle());
    Character2& own = *Units().ownChara;
    Character2* other = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        other = Units().GetCharaWithOwnerId(peer.client.OwnPlayerId());
        return other && other->IsIdling() && own.IsIdling();
    }));
    // The last arguments the peer heard for each call id; the map below counts how often the
    // sender's own copy heard it.
    std::map<std::int32_t, RealtimeValues> heard;
    std::map<std::int32_t, int> heardHere;
    ASSERT_TRUE(StepUntil([&] { return CopyOn(peer, Client().OwnPlayerId()).IsAlive(); }));
    engine::NetworkObject remote = CopyOn(peer, Client().OwnPlayerId());
    const auto* view = own.GetGameObject().GetComponent<engine::NetworkView>();
    // The ids 11 to 27 are 17 calls, the number awaited below and the number of rows in the table.
    // A new call has to extend all three.
    for (std::int32_t id = 11; id <= 27; ++id) {
        remote.OnRpc(
            id, [&heard, id](const engine::RpcInfo&, const RealtimeValues& a) { heard[id] = a; });
        // The sender's own copy hears only the calls sent to all.
        view->OnRpc(id, [&heardHere, id](const engine::RpcInfo&, const RealtimeValues&) {
            ++heardHere[id];
        });
    }
    // The scrum is put together by hand. The order of its members matters, as PushScrum and
    // PushDirectAndRepelled send their owner ids in this order: own first, then the peer.
    Scrum* scrum = engine::GameObject::Create("Scrum")->AddComponent<Scrum>();
    scrum->members = {engine::Ref<Character2>(&own), engine::Ref<Character2>(other)};

    own.SetNextMovePosition({3, 0, 1}, 0.0f, true, false);
    own.Warp({2, 0, 1}, false);
    own.Repelled(1.0f, false);
    own.ThrownStart(other, false);
    own.Thrown({1, 2, 3}, false);
    own.HoldObject(other->GetTransform(), false);
    own.ThrowHoldingObject({1, 0, 0}, false);
    // Taken right before the request, because the calls above may have moved the character.
    const glm::vec3 requestedAt = own.GetTransform().Position() + glm::vec3(0.25f, 0, 0);
    own.RequestScrum(requestedAt, *other, false);
    own.PushScrumAway(*scrum, 1.5f, false);
    // A CPU character breaking free of its scrum tells the other clients.
    own.currentScrum.SetValue(engine::Ref<Scrum>(scrum));
    // This goes out as PushAndRepelled, and KickScrum below as PushDirectAndRepelled; the method
    // names do not match the call names here.
    own.ThrowOrThrown();
    own.KickScrum(*scrum, false);
    own.EndScrumAndRepelled(true, false);
    // A zero position stands for where the character is.
    const glm::vec3 here = own.GetTransform().Position();
    // The zero must be replaced before sending: the position the peer hears is compared with
    // `here`, not with the origin.
    own.SendOwnPositionToOthers(glm::vec3(0.0f), false);
    own.Damaged(false);
    own.GetKibidango(7, false);
    own.Lose(false);
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 17; })) << heard.size() << " calls heard";

    const std::int32_t peerId = static_cast<std::int32_t>(peer.client.OwnPlayerId());
    const std::int32_t ownId = static_cast<std::int32_t>(Client().OwnPlayerId());
    // `toAll` tells whether the sender's own copy hears the call too, and `args` how many values
    // it carries.
    const struct {
        CharaRpc id;
        bool toAll;
        std::size_t args;
    } table[] = {
        {CharaRpc::SetNextMovePosition, false, 4},
        {CharaRpc::Warp, false, 2},
        {CharaRpc::Repelled, true, 2},
        {CharaRpc::ThrownStart, true, 1},
        {CharaRpc::Thrown, true, 2},
        {CharaRpc::HoldObject, true, 1},
        {CharaRpc::ThrowHoldingObject, true, 2},
        {CharaRpc::Lose, false, 1},
        {CharaRpc::Activate, false, 3},
        {CharaRpc::SendScrumRequest, true, 2},
        {CharaRpc::PushScrum, true, 3},
        {CharaRpc::PushAndRepelled, true, 1},
        {CharaRpc::PushDirectAndRepelled, true, 2},
        {CharaRpc::EndScrumAndRepelled, true, 2},
        {CharaRpc::SendOwnPositionToOthers, false, 2},
        {CharaRpc::Damaged, true, 1},
        {CharaRpc::GetKibidango, false, 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(Id(row.id));
        // Indexing the map with an unheard id gives an empty list, which fails here. As this
        // ASSERT ends the test, the reads by index below cannot run past a short list.
        ASSERT_EQ(heard[Id(row.id)].size(), row.args);
        // Activation was sent before the recorder was in place.
        if (row.id != CharaRpc::Activate) {
            // Exactly one for a call to all, so a call sent twice fails as well.
            EXPECT_EQ(heardHere[Id(row.id)], row.toAll ? 1 : 0);
        }
    }
    // Characters cross the network as the player id of their owner: `other` was passed in, and the
    // peer's id comes out.
    EXPECT_EQ(heard[Id(CharaRpc::ThrownStart)][0].AsInt(), peerId);
    EXPECT_EQ(heard[Id(CharaRpc::HoldObject)][0].AsInt(), peerId);
    EXPECT_EQ(heard[Id(CharaRpc::PushScrum)][0].AsInt(), ownId);
    EXPECT_EQ(heard[Id(CharaRpc::PushScrum)][1].AsInt(), peerId);
    EXPECT_FLOAT_EQ(heard[Id(CharaRpc::PushScrum)][2].AsFloat(), 1.5f);
    EXPECT_EQ(heard[Id(CharaRpc::GetKibidango)][0].AsInt(), 7);
    EXPECT_EQ(heard[Id(CharaRpc::Thrown)][0].AsVec3().z, 3.0f);

    // The arguments of the calls that name places, scrums and flags, in their order.
    auto vec = [](const RealtimeValue& v) {
        const RealtimeVec3 r = v.AsVec3();
        return glm::vec3(r.x, r.y, r.z);
    };
    const RealtimeValues& repelled = heard[Id(CharaRpc::Repelled)];
    EXPECT_FLOAT_EQ(repelled[0].AsFloat(), 1.0f);
    // The method was called with false as its last argument, yet true is sent. The same holds for
    // the last flags of EndScrumAndRepelled and SendOwnPositionToOthers below.
    EXPECT_TRUE(repelled[1].AsBool());
    const RealtimeValues& request = heard[Id(CharaRpc::SendScrumRequest)];
    EXPECT_LT(glm::distance(vec(request[0]), requestedAt), 1e-4f);
    EXPECT_EQ(request[1].AsInt(), peerId);
    const RealtimeValues& kick = heard[Id(CharaRpc::PushDirectAndRepelled)];
    EXPECT_EQ(kick[0].AsInt(), ownId);
    EXPECT_EQ(kick[1].AsInt(), peerId);
    const RealtimeValues& end = heard[Id(CharaRpc::EndScrumAndRepelled)];
    EXPECT_TRUE(end[0].AsBool()) << "repel";
    EXPECT_TRUE(end[1].AsBool());
    const RealtimeValues& position = heard[Id(CharaRpc::SendOwnPositionToOthers)];
    EXPECT_LT(glm::distance(vec(position[0]), here), 1e-4f);
    EXPECT_TRUE(position[1].AsBool());
}

}  // namespace
}  // namespace game::testing

// The capture mode's characters between clients on a real server on loopback.
#include "OnlineFixture.h"

#include "game/legacy/field/BomFx.h"
#include "game/legacy/screen/BattlePresenterOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/CharaLabel.h"
#include "game/legacy/screen/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkView.h"

namespace game::testing {
namespace {

using OnlineTest = OnlineFixture;

// Puts this process's game client and bare peers on one loopback server and compares both ends:
// the calls a peer heard, and the state of this client's copies. JoinGame and AddPeer bring the
// players in, and their order decides who is the late joiner. Calls and data travel through the
// server, so a test waits with StepUntil before it checks. ObjectOf gives the network id under
// which a peer files the calls heard on a character, which lets CallsOn be asked about a character
// of this client.
engine::ObjectId ObjectOf(const CharacterOld& c) {
    return c.GetGameObject().GetComponent<engine::NetworkView>()->Object().Id();
}

TEST_F(OnlineTest, EveryCallReachesEveryCopyTheSendersIncludedInTheOrderSent) {
    ASSERT_TRUE(JoinGame());
    Peer& peer = AddPeer({3, 0, 3});
    // A peer hooks up its recorders when a character is made on its side, so a call sent before
    // that could be missing from its list.
    ASSERT_TRUE(StepUntil(
        [&] { return CopyOf(peer) && peer.CharacterOf(Client().OwnPlayerId()).IsAlive(); }));
    Run(3.2f);  // past the start-up invincibility
    CharacterOld& own = Own();
    engine::LogCapture log;

    own.SendDirection({1, 0, 0});
    own.SendStopMoving();
    own.SendReadyBom();
    own.SendThrowBom({-2, 0, 0});
    own.SendLevelUp(55);
    own.SendScatterRings(1, true);
    own.SendWarp({-3, 0, -3});
    own.SendRoll({0.5f, 0, 0});
    own.SendAttacked(static_cast<std::int32_t>(peer.Id()), {0, 0, 0.8f});
    own.SendRevive();
    own.SendCaptured(static_cast<std::int32_t>(peer.Id()));
    own.SendReleasedFromCapture({-2, 0, -2});

    // These are the call ids in the order of the twelve sends above, covering each id from 1 to 12
    // that Peer records. They are not ascending, so a list sorted by id would not match.
    const std::vector<std::int32_t> sent{1, 2, 7, 3, 8, 12, 6, 9, 4, 5, 10, 11};
    // Waiting for at least this many lets the comparison below still catch a call heard twice.
    ASSERT_TRUE(StepUntil([&] { return peer.CallsOn(ObjectOf(own)).size() >= sent.size(); }));
    EXPECT_EQ(peer.CallsOn(ObjectOf(own)), sent);
    EXPECT_FALSE(log.Contains("refused"));
    EXPECT_FALSE(log.Contains("unreadable"));

    // This client's own copy applied them in that order too: freed after it was captured,
    // back at level 1 after the level-up, with a bomb in flight.
    EXPECT_EQ(log.Count("=== Captured : " + std::to_string(peer.Id())), 1u);
    EXPECT_TRUE(log.Contains("=== ReleasedFromCapture"));
    EXPECT_FALSE(own.state.IsCaptive());
    EXPECT_FALSE(own.capturedOpponent);
    EXPECT_EQ(own.level.Value(), 1);
    // The captor's id is also kept as data on the object, which is where a late joiner learns of a
    // captivity. It has to read 0 after the release, or a client joining now would see a captive.
    const auto* data = own.GetGameObject().GetComponent<engine::NetworkView>()->GetData(
        CharacterOld::kOpponentOwnerIdDataKey);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->AsInt(), 0);
}

TEST_F(OnlineTest, ALateJoinerSeesLevelsFollowersAndCaptivesHiddenOnTheirCaptors) {
    Peer& captor = AddPeer({-3, 0, 0});
    Peer& captive = AddPeer({3, 0, 0});
    // The peers run no game, so they write the data that a character's own client would otherwise
    // keep up to date.
    captor.Own().SetData(CharacterOld::kLevelDataKey, engine::RealtimeValue(std::int32_t{5}));
    captive.Own().SetData(CharacterOld::kLevelDataKey, engine::RealtimeValue(std::int32_t{1}));
    captive.Own().SetData(CharacterOld::kOpponentOwnerIdDataKey,
                          engine::RealtimeValue(static_cast<std::int32_t>(captor.Id())));
    // The pause comes before the join, so that the game meets these values as existing state and
    // not as changes arriving later.
    StepFor(100ms);

    ASSERT_TRUE(JoinGame());
    ASSERT_TRUE(StepUntil([&] { return CopyOf(captor) && CopyOf(captive); }));
    CharacterOld& big = *CopyOf(captor);
    CharacterOld& held = *CopyOf(captive);
    // Level 5 means four followers. At 0.1 s apart they need about 0.4 s, which leaves some slack.
    Run(0.6f);
    EXPECT_EQ(big.level.Value(), 5);
    EXPECT_EQ(static_cast<int>(big.juusyaList.size()), 4) << "one by one, 0.1 s apart";
    EXPECT_TRUE(held.state.IsCaptive());
    EXPECT_EQ(held.capturedOpponent.Get(), &big);
    // Only the object that carries the animator is switched off; the character itself stays and
    // follows its captor's position.
    EXPECT_FALSE(held.animator->GetGameObject().ActiveSelf());
    EXPECT_LT(glm::distance(held.GetTransform().Position(), big.GetTransform().Position()), 0.01f);
    // The entry hands every character to the screen: a label each, the captive's hidden.
    const auto& labels = UIManager::I()->Presenter()->battleView.charaLabels;
    // The three are this client's own character, the captor and the captive.
    ASSERT_EQ(labels.size(), 3u);
    int shown = 0;
    for (const auto& label : labels) {
        shown += label->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);

    captor.Own().SetData(CharacterOld::kLevelDataKey, engine::RealtimeValue(std::int32_t{7}));
    ASSERT_TRUE(StepUntil([&] { return big.level.Value() == 7; })) << "later changes arrive too";
    engine::LogCapture log;
    captor.Own().SetData(CharacterOld::kLevelDataKey, engine::RealtimeValue(std::int32_t{-4}));
    // A refused level changes nothing that could be waited for, so the log line marks the moment
    // it has arrived. The level then has to be the last good one, 7.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("unusable level"); }));
    EXPECT_EQ(big.level.Value(), 7);
}

// Two peers send the same call on the same captive character, so only the sender can decide
// whether it counts.
TEST_F(OnlineTest, AReleaseIsTakenFromTheCaptivesOwnerOrItsCaptorsOnlyAndNeverFromAThirdPlayer) {
    ASSERT_TRUE(JoinGame());
    Peer& captor = AddPeer({-3, 0, 0});
    Peer& third = AddPeer({3, 0, 3});
    ASSERT_TRUE(StepUntil([&] {
        // Both peers speak through their own copy of this client's character, so each must have
        // one before it can call.
        return CopyOf(captor) && CopyOf(third) &&
               third.CharacterOf(Client().OwnPlayerId()).IsAlive() &&
               captor.CharacterOf(Client().OwnPlayerId()).IsAlive();
    }));
    CharacterOld& own = Own();
    own.SendCaptured(static_cast<std::int32_t>(captor.Id()));
    ASSERT_TRUE(StepUntil([&] { return own.state.IsCaptive(); }));

    engine::LogCapture log;
    third.CharacterOf(Client().OwnPlayerId())
        .Rpc(CharacterOld::kReleasedFromCaptureCall, engine::RpcTarget::All,
             ReleaseArgs({0, 0, 0}));
    // The refusal leaves the state as it was. Waiting for its log line proves that the call came
    // in before the captivity is checked.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("refused"); }));
    EXPECT_TRUE(own.state.IsCaptive());
    EXPECT_FALSE(log.Contains("=== ReleasedFromCapture"));

    captor.CharacterOf(Client().OwnPlayerId())
        .Rpc(CharacterOld::kReleasedFromCaptureCall, engine::RpcTarget::All,
             ReleaseArgs({1, 0, 1}));
    ASSERT_TRUE(StepUntil([&] { return !own.state.IsCaptive(); }));
    EXPECT_TRUE(log.Contains("=== ReleasedFromCapture"));
}

TEST_F(OnlineTest, ACharacterCapturedWhileHoldingCaptivesFreesThemFirst) {
    ASSERT_TRUE(JoinGame());
    Peer& held = AddPeer({3, 0, 0});
    Peer& taker = AddPeer({-3, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return CopyOf(held) && CopyOf(taker); }));
    CharacterOld& own = Own();
    const auto ownId = static_cast<std::int32_t>(Client().OwnPlayerId());
    // The peer reports its own character as captured, as that character's client would, with the
    // captor's player id as the argument.
    held.Own().Rpc(CharacterOld::kCapturedCall, engine::RpcTarget::All,
                   {engine::RealtimeValue(ownId)});
    ASSERT_TRUE(StepUntil([&] { return CopyOf(held)->state.IsCaptive(); }));
    EXPECT_EQ(own.capturedNum.Value(), 1);
    EXPECT_EQ(own.level.Value(), 2) << "a captive at level 1 gives one level";
    EXPECT_EQ(own.juusyaList.size(), 1u);

    own.SendCaptured(static_cast<std::int32_t>(taker.Id()));
    // Both halves are needed: this character becomes a captive and the one it held goes free. The
    // captive's level is given back too, from 2 to 1.
    ASSERT_TRUE(
        StepUntil([&] { return own.state.IsCaptive() && !CopyOf(held)->state.IsCaptive(); }));
    EXPECT_EQ(own.capturedNum.Value(), 0);
    EXPECT_EQ(own.level.Value(), 1);
    // This is the held peer's own list, so the release must have gone out over the network and not
    // just changed the copy here.
    const std::vector<std::int32_t> calls = held.CallsOn(held.Own().Id());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), CharacterOld::kReleasedFromCaptureCall)
        << "the release came from this client, its captor's";
}

TEST_F(OnlineTest, OverlappingThrowsFreeBothSlotsOnTheServersCopyAsWell) {
    ASSERT_TRUE(JoinGame());
    Peer& peer = AddPeer({3, 0, 3});
    ASSERT_TRUE(StepUntil([&] { return peer.CharacterOf(Client().OwnPlayerId()).IsAlive(); }));
    CharacterOld& own = Own();
    own.SendReadyBom();
    own.SendThrowBom({2, 0, 0});
    // One throw cools for three seconds, so after 1.5 s the second overlaps the first.
    Run(1.5f);
    own.SendReadyBom();
    own.SendThrowBom({-2, 0, 0});
    // This ends 6.1 s after the first throw, longer than two cool times of three seconds laid end
    // to end.
    Run(4.6f);
    EXPECT_EQ(own.bomSetCount, 0);
    EXPECT_TRUE(own.coolTimeOk());
    // Two throws with no pause take both slots again. The peer hears them by way of the server, so
    // they arrive only if the server counts the slots as free as well.
    own.SendReadyBom();
    own.SendThrowBom({0, 0, 2});
    own.SendReadyBom();
    own.SendThrowBom({0, 0, -2});
    const engine::ObjectId object = ObjectOf(own);
    auto throws = [&] {
        int n = 0;
        for (std::int32_t id : peer.CallsOn(object)) {
            n += id == CharacterOld::kThrowBomCall ? 1 : 0;
        }
        return n;
    };
    // The list still holds the first two throws, so 2 + 2 = 4.
    EXPECT_TRUE(StepUntil([&] { return throws() == 4; }));
}

}  // namespace
}  // namespace game::testing

// The old-mode character on the shipped battle scene: speed by level and charge, walking by
// direction, rolling, and capture by another character.
#include "LegacyFixture.h"

#include "engine/nav/NavMeshAgent.h"

namespace game::testing {
namespace {

using CharacterOldTest = LegacyFixture;

TEST_F(CharacterOldTest, SpeedFollowsTheLevelAndTheBombCharge) {
    LoadBattle();
    CharacterOld* c = Spawn({0, 0, 0});
    const float base = c->baseSpeed;
    ASSERT_GT(base, 0.0f);
    struct Case {
        int level;
        float rate;
    };
    // The rate falls by 0.01 for each level above 1 and stops at 0.3: level 11 gives 1 - 0.10 =
    // 0.9 and level 71 gives 0.3. Level 100 would give 0.01 without that floor.
    for (const Case& k : {Case{1, 1.0f}, Case{11, 0.9f}, Case{71, 0.3f}, Case{100, 0.3f}}) {
        c->level.SetValue(k.level);
        EXPECT_NEAR(c->navMeshAgent->speed, base * k.rate, 1e-4f) << "level " << k.level;
    }
    // Back to the full rate, so that the quarter measured below comes from the charge alone.
    c->level.SetValue(1);
    for (int i = 0; i < 3; ++i) {
        c->SendReadyBom();
    }
    EXPECT_EQ(c->bomLevel.Value(), 3);
    EXPECT_NEAR(c->navMeshAgent->speed, base / 4.0f, 1e-4f) << "a full charge walks at a quarter";
    // Level and charge both write the same agent speed and are not combined: the last one to
    // change wins. Here that is the level, though the charge is still 3.
    c->level.SetValue(11);
    EXPECT_NEAR(c->navMeshAgent->speed, base * 0.9f, 1e-4f)
        << "a level change while charged sets the level's speed until the charge changes";
}

TEST_F(CharacterOldTest, AHeldDirectionKeepsWalkingAndAShortOneStops) {
    LoadBattle();
    CharacterOld* c = Spawn({-6, 0, 0});
    c->SendDirection({1, 0, 0});
    Run(3.0f);
    // The start was at x = -6, so adding 6 gives the distance covered.
    const float walked = c->GetTransform().Position().x + 6.0f;
    EXPECT_GT(walked, 5.0f) << "the destination moved on ahead of the character, not 3 units once";

    // The squared length is 0.25 + 0.16 = 0.41, under the limit of 0.5, so this counts as letting
    // go and not as a slower walk.
    c->SendDirection({0.5f, 0, 0.4f});  // shorter than the square root of 0.5
    // Gives the character time to come to rest before its place is noted. The second after that
    // must then bring no more movement.
    Run(0.5f);
    const glm::vec3 stoppedAt = c->GetTransform().Position();
    Run(1.0f);
    EXPECT_LT(glm::distance(c->GetTransform().Position(), stoppedAt), 0.05f);
}

TEST_F(CharacterOldTest, ADirectionWhileRollingStopsInsteadOfMoving) {
    LoadBattle();
    CharacterOld* c = SpawnVulnerable({0, 0, 0});
    c->SendRoll({1, 0, 0});
    ASSERT_TRUE(c->state.IsRolling());
    // Points to +z while the roll goes to +x, so any gain in z could only come from obeying this
    // direction.
    c->SendDirection({0, 0, 5});
    Run(1.2f);
    EXPECT_LT(c->GetTransform().Position().z, 0.3f);
}

TEST_F(CharacterOldTest, ARollTowardNoWalkablePointStaysInsteadOfGoingToTheOrigin) {
    LoadBattle();
    // This start is about 8.5 units from the origin. Staying near it is clearly told apart, by the
    // limit of 5 below, from a fallback to a zero position.
    CharacterOld* c = SpawnVulnerable({3, 0, 8});
    engine::LogCapture log;
    // The target lies far off the walkable area, so the search for a point on the mesh fails. The
    // roll state must begin all the same.
    c->SendRoll({0, 0, 60});
    Run(1.2f);
    EXPECT_TRUE(log.Contains("NavMesh.SamplePosition returned False. pos : "));
    EXPECT_GT(glm::distance(c->GetTransform().Position(), glm::vec3(0.0f)), 5.0f);
    EXPECT_TRUE(c->state.IsRolling() || c->state.IsDowned()) << "it still rolls where it is";
}

TEST_F(CharacterOldTest, ARollLiesDownDizzyAndGetsUpFreeThreeSecondsLater) {
    LoadBattle();
    CharacterOld* c = SpawnVulnerable({0, 0, 0});
    engine::LogCapture log;
    c->SendRoll({1, 0, 0});
    EXPECT_EQ(log.Count("=== Roll : ownerId 0"), 1u);
    // Invincible during the roll, but no longer once it lies down, where only the move state
    // protects it from another roll.
    EXPECT_TRUE(c->state.IsInvincible());
    Run(1.0f);
    EXPECT_TRUE(c->state.IsDowned());
    EXPECT_TRUE(c->state.IsActionNone());
    ASSERT_TRUE(c->dizzyStars);
    // A roll on a character already down is refused with a log line and must not start the time on
    // the ground again.
    c->SendRoll({1, 0, 0});
    EXPECT_EQ(log.Count("Character downed already."), 1u);
    Run(3.2f);
    EXPECT_TRUE(c->state.IsFree());
    EXPECT_FALSE(c->dizzyStars) << "the stars go when it gets up";
}

TEST_F(CharacterOldTest, ACaptorGrowsByHalfItsCaptiveRoundedUp) {
    LoadBattle();
    // Offline every character has owner id 0, so the first one made is the captor found.
    CharacterOld* captor = SpawnVulnerable({-3, 0, 0});
    struct Case {
        int captiveLevel;
        int gain;
    };
    // The gain is (level + 1) / 2 in whole numbers: a captive at level 5 gives 3, and one at level
    // 2 gives 1.
    for (const Case& k : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 3}}) {
        // Gains add up on the same captor, so its level and followers go back to the start before
        // each case.
        captor->level.SetValue(1);
        captor->ResetFollowers(0);
        CharacterOld* captive = SpawnVulnerable({3, 0, 0});
        captive->level.SetValue(k.captiveLevel);
        captive->SendCaptured(0);
        EXPECT_EQ(captor->level.Value(), 1 + k.gain) << "captive at level " << k.captiveLevel;
        EXPECT_EQ(Followers(*captor), k.gain);
        EXPECT_TRUE(captive->state.IsCaptive());
        // The captive's levels are used up by the capture: it drops to 1 whatever it had.
        EXPECT_EQ(captive->level.Value(), 1);
        EXPECT_FALSE(captive->animator->GetGameObject().ActiveSelf()) << "a captive is hidden";
        // Removed before the next case, so the captor is again the only character when the next
        // captive is made.
        captive->GetGameObject().Destroy();
        Step();
    }
}

TEST_F(CharacterOldTest, ACaptiveRidesItsCaptorUntilReleasedThenRollsFree) {
    LoadBattle();
    CharacterOld* captor = SpawnVulnerable({-3, 0, 0});
    CharacterOld* captive = SpawnVulnerable({3, 0, 0});
    captive->SendCaptured(0);
    captor->SendDirection({1, 0, 0});
    Run(1.0f);
    EXPECT_LT(glm::distance(captive->GetTransform().Position(), captor->GetTransform().Position()),
              0.2f);
    // A captive is carried along with its captor, so its own agent must not steer it meanwhile.
    EXPECT_FALSE(captive->navMeshAgent->Enabled());
    Run(3.0f);
    EXPECT_TRUE(captive->state.IsInvincible()) << "the start-up timer leaves a captive invincible";

    // The argument is a place on the stage and not a direction: the captive ends up near (0, 0, 4)
    // although its captor has walked along +x.
    captive->SendReleasedFromCapture({0, 0, 4});
    EXPECT_TRUE(captive->state.IsRolling());
    EXPECT_TRUE(captive->animator->GetGameObject().ActiveSelf());
    EXPECT_FALSE(captive->capturedOpponent);
    // After the roll the captive can move again but stays invincible for a while, unlike a
    // character that was knocked down, and the last wait lets that run out.
    Run(1.1f);
    EXPECT_TRUE(captive->state.IsFree());
    EXPECT_TRUE(captive->state.IsInvincible());
    EXPECT_LT(glm::distance(captive->GetTransform().Position(), glm::vec3(0, 0, 4)), 1.5f);
    Run(3.0f);
    EXPECT_TRUE(captive->state.IsActionNone());
}

TEST_F(CharacterOldTest, ACaptorThatGoesFreesItsCaptiveAtAStartPosition) {
    LoadBattle();
    CharacterOld* captor = SpawnVulnerable({-3, 0, 0});
    CharacterOld* captive = SpawnVulnerable({3, 0, 0});
    captive->SendCaptured(0);
    captor->GetGameObject().Destroy();
    // Leaves time for the destruction to take effect and for the captive to notice that its captor
    // is gone.
    Step(2);
    EXPECT_FALSE(captive->state.IsCaptive());
    bool atStart = false;
    // Any start position will do. The comparison uses only x and z, so a difference in height does
    // not matter, and it allows 1.6 units around each point.
    for (const auto& start : StageManagerOld::I()->startPosArr) {
        const glm::vec3 s = start->GetTransform().Position();
        atStart = atStart || glm::distance(glm::vec2(s.x, s.z),
                                           glm::vec2(captive->GetTransform().Position().x,
                                                     captive->GetTransform().Position().z)) < 1.6f;
    }
    EXPECT_TRUE(atStart);
}

TEST_F(CharacterOldTest, ACaptiveOfAStageWithoutStartPositionsIsNotFreedWhenItsCaptorGoes) {
    LoadBattle();
    CharacterOld* captor = SpawnVulnerable({-3, 0, 0});
    CharacterOld* captive = SpawnVulnerable({3, 0, 0});
    captive->SendCaptured(0);
    // Emptied only after the capture, so nothing but the release meets the empty list. With
    // nowhere to put the captive, it stays captured and the problem is logged.
    StageManagerOld::I()->startPosArr.clear();
    engine::LogCapture log;
    captor->GetGameObject().Destroy();
    Step(2);
    EXPECT_TRUE(log.Contains("no start positions"));
    EXPECT_TRUE(captive->state.IsCaptive());
}

TEST_F(CharacterOldTest, ASecondConflictWhileOneRunsIsIgnoredAndAHitEndsIt) {
    LoadBattle();
    CharacterOld* c = SpawnVulnerable({0, 0, 0});
    c->Conflict({2, 0, 0}, {2, 0, 2}, 2.0f);
    EXPECT_TRUE(c->state.IsInConflict());
    // The other meeting point tells the two apart: had this call taken over, the character would
    // be near x = -4 and not near 2.
    c->Conflict({-4, 0, 0}, {-4, 0, 2}, 0.1f);
    Run(1.2f);
    EXPECT_NEAR(c->GetTransform().Position().x, 2.0f, 0.3f) << "the first conflict's meeting point";
    EXPECT_FALSE(c->animator->GetGameObject().ActiveSelf());
    // The character is hidden while the conflict runs, so the hit must show it again as well as
    // end the conflict.
    c->SendAttacked(0, {0, 0, 1});
    EXPECT_TRUE(c->animator->GetGameObject().ActiveSelf());
    Run(3.0f);
    EXPECT_FALSE(c->state.IsInConflict());
}

}  // namespace
}  // namespace game::testing

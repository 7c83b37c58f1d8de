// Rings on the shipped battle scene: what a hit drops, picking one up, the rings' ids and their
// thirty seconds on the field, and the records as they travel.
#include "LegacyFixture.h"

namespace game::testing {
namespace {

using RingTest = LegacyFixture;
using Ring = CharacterOld::LvupItemInfo;

// Checks rings through their whole life: scattered by a hit or a direct call, found by id, taken
// for a level, expired, reused from the pool, and packed into values for the network. Most tests
// place rings at known points or ids and then read the character's level and the list of active
// rings. GrowTo prepares a character for a hit and expects it at level 1: it calls LevelUp level -
// 1 times, so level 6 takes five calls, with ids 1001 to 1005. Those ids need no ring on the
// field, as a level-up counts without one.
void GrowTo(CharacterOld& c, int level) {
    for (int i = 1; i < level; ++i) {
        c.LevelUp(1000 + i);
    }
}

TEST_F(RingTest, AHitTakesUpToFiveLevelsAsRingsAndTheFollowersBeyondTheNewLevel) {
    struct Case {
        int level;
        int rings;
        int levelAfter;
        int followersAfter;
    };
    // A hit takes at most five levels and never goes below level 1: 1 loses none, 6 drops to 1,
    // and 9 drops to 4. Followers number one less than the level, so 9 keeps 3 of its 8.
    for (const Case& k : {Case{1, 0, 1, 0}, Case{6, 5, 1, 0}, Case{9, 5, 4, 3}}) {
        SCOPED_TRACE(k.level);
        LoadBattle();
        CharacterOld* c = SpawnVulnerable({0, 0, 0});
        GrowTo(*c, k.level);
        ASSERT_EQ(Followers(*c), k.level - 1);
        // Only the difference counts, so rings that are already out do not disturb the result.
        const int ringsBefore = ActiveRings();
        engine::LogCapture log;
        c->SendAttacked(0, {0.8f, 0, 0});
        EXPECT_EQ(ActiveRings() - ringsBefore, k.rings);
        EXPECT_EQ(c->level.Value(), k.levelAfter);
        EXPECT_EQ(Followers(*c), k.followersAfter);
        EXPECT_TRUE(c->state.IsRolling()) << "every hit rolls";
        EXPECT_EQ(log.Count("=== Roll : ownerId 0"), 1u);
    }
}

TEST_F(RingTest, WalkingOverARingTakesItForALevelAndAFollower) {
    LoadBattle();
    CharacterOld* c = Spawn({-3, 0, 0});
    // The ring starts and lands at the origin, 3 units ahead of the character along +x, the way it
    // will walk.
    c->ScatterRings({Ring{7, {0, 0, 0}, {0, 0, 0}}});
    ASSERT_NE(RingFx::GetActiveItem(7), nullptr);
    // A scattered ring has finished its hop by 1.3 s, as the scatter test below checks, so the
    // character meets one that lies still.
    Run(1.3f);
    c->SendDirection({1, 0, 0});
    Run(2.0f);
    EXPECT_EQ(c->level.Value(), 2);
    EXPECT_EQ(Followers(*c), 1);
    EXPECT_EQ(RingFx::GetActiveItem(7), nullptr);
    EXPECT_TRUE(c->requestedRingIds.empty());
}

TEST_F(RingTest, RingsAreFoundByIdUntilTakenTheEarlierOfTwoFirst) {
    LoadBattle();
    // The character stands more than 11 units from both rings, so it cannot pick one up by itself.
    CharacterOld* c = Spawn({-6, 0, -8});
    // Both rings share id 5 on purpose, and their places, x = 1 and x = 2, tell them apart.
    c->ScatterRings({Ring{5, {1, 0, 1}, {1, 0, 1}}, Ring{5, {2, 0, 2}, {2, 0, 2}}});
    RingFx* first = RingFx::GetActiveItem(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Position().x, 1.0f) << "the one enabled earlier";
    c->LevelUp(5);
    // A taken ring leaves the lookup at once, though its object stays active until the pick-up
    // animation ends.
    RingFx* second = RingFx::GetActiveItem(5);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    c->LevelUp(5);
    EXPECT_EQ(RingFx::GetActiveItem(5), nullptr);
    c->LevelUp(5);
    // Three calls for two rings still make 1 + 3 = 4.
    EXPECT_EQ(c->level.Value(), 4) << "a level-up for a ring already taken still counts";
    Run(0.6f);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "gone when its pick-up animation ends";
}

TEST_F(RingTest, ARingLastsThirtySecondsFromEachUse) {
    LoadBattle();
    PoolManager& pools = *PoolManager::I();
    RingFx* ring = pools.GetPooled<RingFx>("Ring");
    ASSERT_NE(ring, nullptr);
    // The two reads, at 29.8 s and 30.2 s, enclose the thirty seconds.
    Run(29.8f);
    EXPECT_TRUE(ring->GetGameObject().ActiveSelf());
    Run(0.4f);
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    EXPECT_EQ(RingFx::GetActiveItem(ring->serialId), nullptr);

    RingFx* again = nullptr;
    // The pool may hand out other rings first, so this asks on until the same object returns. A
    // null also ends the loop, and the check after it then fails.
    do {
        again = pools.GetPooled<RingFx>("Ring");
    } while (again && again != ring);
    ASSERT_EQ(again, ring);
    // By now over 50 s have passed since the first use but only 20 s since the second, so the ring
    // stays only if its life began anew.
    Run(20.0f);
    EXPECT_TRUE(ring->GetGameObject().ActiveSelf()) << "reused with a fresh life";
}

TEST_F(RingTest, ScatteredRingsFlyToWhereTheyLand) {
    LoadBattle();
    CharacterOld* c = Spawn({-6, 0, -8});
    const int before = ActiveRings();
    c->SendScatterRings(3, false);
    ASSERT_EQ(ActiveRings() - before, 3);
    Run(1.3f);
    // New rings are added at the end of the active list, so the scattered ones start at the old
    // count.
    for (int i = before; i < ActiveRings(); ++i) {
        const glm::vec3 p = RingFx::activeList[i]->GetTransform().Position();
        // The distance is measured flat from the world origin and not from the character, which
        // stands 10 units away from it.
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 3.0f + 5.0f + 0.01f);
        EXPECT_NEAR(RingFx::activeList[i]->container->GetTransform().LocalPosition().z, 0.0f, 1e-3f)
            << "the hop has come down";
    }
}

TEST_F(RingTest, RingRecordsTravelAsArraysAndOnlyWellFormedOnesAreRead) {
    // The ids lie at the edges of the range: 99998 is read, while 99999 is refused below.
    const std::vector<Ring> rings{{-99999, {1, 2, 3}, {4, 5, 6}}, {99998, {0, 0, 0}, {7, 0, 7}}};
    EXPECT_EQ(CharacterOld::RingsFromValue(CharacterOld::RingsToValue(rings)), rings);
    // No rings is a valid message and reads as an empty list, which is different from the empty
    // result of a malformed one.
    EXPECT_EQ(CharacterOld::RingsFromValue(CharacterOld::RingsToValue({})), std::vector<Ring>{});

    using engine::RealtimeValue;
    using Array = RealtimeValue::Array;
    // A well-formed record: the id, the point where the ring starts and the point where it lands.
    const RealtimeValue ok = RealtimeValue(Array{RealtimeValue(std::int32_t{1}),
                                                 RealtimeValue(engine::RealtimeVec3{0, 0, 0}),
                                                 RealtimeValue(engine::RealtimeVec3{1, 0, 1})});
    struct Case {
        const char* what;
        RealtimeValue value;
    };
    // Comparisons with NaN are false, so a check that only asks whether a coordinate is too large
    // would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case bad[] = {
        {"not an array", RealtimeValue(std::int32_t{3})},
        {"a record of two fields",
         RealtimeValue(Array{RealtimeValue(
             Array{RealtimeValue(std::int32_t{1}), RealtimeValue(engine::RealtimeVec3{})})})},
        {"an id out of range",
         RealtimeValue(Array{RealtimeValue(Array{RealtimeValue(std::int32_t{99999}),
                                                 RealtimeValue(engine::RealtimeVec3{}),
                                                 RealtimeValue(engine::RealtimeVec3{})})})},
        {"a point that is not a number",
         RealtimeValue(Array{RealtimeValue(Array{RealtimeValue(std::int32_t{1}),
                                                 RealtimeValue(engine::RealtimeVec3{nan, 0, 0}),
                                                 RealtimeValue(engine::RealtimeVec3{})})})},
        {"a point far off",
         RealtimeValue(Array{RealtimeValue(
             Array{RealtimeValue(std::int32_t{1}), RealtimeValue(engine::RealtimeVec3{}),
                   RealtimeValue(engine::RealtimeVec3{0, 0, 1e9f})})})},
        {"too many rings", RealtimeValue(Array(CharacterOld::kMaxRingsPerCall + 1, ok))},
    };
    for (const Case& k : bad) {
        EXPECT_FALSE(CharacterOld::RingsFromValue(k.value).has_value()) << k.what;
    }
    // The same record repeated exactly up to the limit is read, so the case with one more fails
    // for its count alone.
    EXPECT_TRUE(
        CharacterOld::RingsFromValue(RealtimeValue(Array(CharacterOld::kMaxRingsPerCall, ok))));
}

}  // namespace
}  // namespace game::testing

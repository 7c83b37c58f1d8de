// Followers and the registry on the shipped battle scene: the group point behind a character,
// the ten-follower limit, the templates taken in turn and the look-ups.
#include "LegacyFixture.h"

namespace game::testing {
namespace {

using FollowerTest = LegacyFixture;

TEST_F(FollowerTest, TheGroupPointTrailsByTheLogarithmOfTheLevel) {
    struct Case {
        int level;
        float radius;
    };
    LoadBattle();
    CharacterOld* c = Spawn({-5, 0, 0});
    // The radius is the base 10 logarithm of the level, so level 1 gives 0 and each tenfold level
    // adds one unit.
    for (const Case& k : {Case{1, 0.0f}, Case{10, 1.0f}, Case{100, 2.0f}}) {
        c->level.SetValue(k.level);
        EXPECT_NEAR(c->juusyaGroupRadius, k.radius, 1e-5f) << "level " << k.level;
    }
    c->level.SetValue(10);
    c->SendDirection({1, 0, 0});
    Run(1.0f);
    const glm::vec3 behind =
        c->GetTransform().Position() - c->juusyaGroup->GetTransform().Position();
    // The radius is 1 at level 10, yet the group point itself settles about 0.66 units behind.
    EXPECT_NEAR(glm::length(behind), 0.66f, 0.05f);
    EXPECT_GT(behind.x, 0.6f) << "behind a character that walks to +x";
}

TEST_F(FollowerTest, TheEleventhFollowerNeverComesAndFollowersWalkAfterTheirCharacter) {
    LoadBattle();
    CharacterOld* c = Spawn({-5, 0, 0});
    // Twelve level-ups take the level from 1 to 13, but followers stop at ten. The level is not
    // held back by that limit, so the two counts drift apart.
    for (int i = 0; i < 12; ++i) {
        c->LevelUp(i);
    }
    EXPECT_EQ(c->level.Value(), 13);
    EXPECT_EQ(Followers(*c), 10);
    c->SendDirection({1, 0, 0});
    Run(3.0f);
    for (const auto& j : c->juusyaList) {
        EXPECT_LT(glm::distance(j->GetTransform().Position(), c->GetTransform().Position()), 3.5f);
        EXPECT_GE(j->Phase(), 0);
        EXPECT_LE(j->Phase(), 4);
    }
    engine::LogCapture log;
    // Asks for more followers than there are. The shortfall is logged once and the ten that exist
    // are still removed.
    c->RemoveJuusya(12);
    EXPECT_EQ(log.Count("juusyaList.Count < cnt on RemoveJuusya."), 1u);
    EXPECT_EQ(Followers(*c), 0);
}

TEST_F(FollowerTest, AFollowerStepsToItsOffsetTurnedToTheWalkingDirection) {
    struct Case {
        glm::vec3 velocity;
        glm::vec3 destination;
    };
    // Offset (1, 0, 0): across the way of walking it stretches by 1.2, along it by 0.8.
    for (const Case& k : {Case{{1, 0, 0}, {1.2f, 0, 0}}, Case{{0, 0, 1}, {0, 0, 0.8f}},
                          Case{{-1, 0, 0}, {-1.2f, 0, 0}}}) {
        // The velocity turns the offset: walking to +z puts the follower 0.8 away on the +z side,
        // and walking to -x puts it 1.2 away on the -x side.
        const glm::vec3 d = Juusya::StepDestination({0, 0, 0}, {1, 0, 0}, k.velocity);
        EXPECT_NEAR(glm::distance(d, k.destination), 0.0f, 1e-4f);
    }
}

TEST_F(FollowerTest, TemplatesAreUsedInTurnAndTheTurnFallsBackAsFollowersGo) {
    LoadBattle();
    CharacterManager& registry = *CharacterManager::I();
    ASSERT_EQ(registry.juusyaBaseList.size(), 3u);
    std::vector<Juusya*> made;
    // The template index is the number of living followers modulo the number of templates: 0, 1,
    // 2, and then 3 modulo 3, which is the first again.
    for (int i = 0; i < 4; ++i) {
        made.push_back(registry.GetJuusya());
    }
    const char* names[] = {"Juusya1", "Juusya2", "Juusya3", "Juusya1"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(made[i]->GetGameObject().Name(), names[i]);
    }
    // Tells a count of the living from a running counter: after four made and one gone, a counter
    // would give 4 modulo 3 and so "Juusya2".
    made[1]->GetGameObject().Destroy();
    Step();
    EXPECT_EQ(registry.GetJuusya()->GetGameObject().Name(), "Juusya1") << "3 left, 3 modulo 3";

    // Without templates the modulo would divide by zero, so an empty list returns null instead.
    // Callers must accept that: the level-up below still raises the level and just adds no
    // follower.
    registry.juusyaBaseList.clear();
    engine::LogCapture log;
    EXPECT_EQ(registry.GetJuusya(), nullptr);
    EXPECT_TRUE(log.Contains("no follower templates"));
    CharacterOld* c = Spawn({0, 0, 0});
    c->LevelUp(1);
    EXPECT_EQ(c->level.Value(), 2);
    EXPECT_EQ(Followers(*c), 0);
}

TEST_F(FollowerTest, LookUpsByPlaceKeepTheLastMatchAndForgetDestroyedCharacters) {
    LoadBattle();
    CharacterManager& registry = *CharacterManager::I();
    CharacterOld* a = Spawn({1, 0, 0});
    CharacterOld* b = Spawn({2, 0, 0});
    EXPECT_EQ(registry.GetCharacterFromPosition({0, 0, 0}, 3.0f), b) << "the last, not the nearest";
    // A radius of 1.5 leaves out `b`, which is 2 units away, and so only `a` matches.
    EXPECT_EQ(registry.GetCharacterFromPosition({0, 0, 0}, 1.5f), a);
    // `a` is about 80 units from here, inside the radius of 100 that was asked for but beyond the
    // cap of about 70.7.
    EXPECT_EQ(registry.GetCharacterFromPosition({0, 0, -80}, 100.0f), nullptr)
        << "never farther than the square root of 5000";
    b->GetGameObject().Destroy();
    // The destroyed character leaves the registry's list after a frame, so the look-up falls back
    // to the remaining one.
    Step();
    EXPECT_EQ(registry.GetCharacterFromPosition({0, 0, 0}, 3.0f), a);
    EXPECT_EQ(registry.charaList.size(), 1u);
    EXPECT_EQ(registry.GetCharacter(0), a);
}

TEST_F(FollowerTest, TheContactCheckFindsMeetingPointsOnlyForAnOrdinaryOwnCharacter) {
    LoadBattle();
    CharacterManager& registry = *CharacterManager::I();
    CharacterOld* other = SpawnVulnerable({3, 0, 0});
    CharacterOld* own = SpawnVulnerable({-3, 0, 0});
    CharacterOld::owner = engine::Ref<CharacterOld>(own);
    // The two stand 6 units apart here, too far to touch.
    EXPECT_TRUE(registry.CheckConflicts().empty());
    // Moved through their agents, so each agent and its transform agree on the new place. The gap
    // is now 0.7 units.
    other->navMeshAgent->Warp({0.5f, 0, 0});
    own->navMeshAgent->Warp({-0.2f, 0, 0});
    const auto meetings = registry.CheckConflicts();
    ASSERT_EQ(meetings.size(), 1u);
    // The meeting point is the middle of the two, near x = 0.15. It is worked out from the
    // positions read back, since the mesh may shift a warped character slightly.
    EXPECT_NEAR(meetings[0].x,
                (own->GetTransform().Position().x + other->GetTransform().Position().x) * 0.5f,
                1e-4f);
    // The distance is unchanged, so the empty result comes from the roll alone.
    own->state.moveState.SetValue(MoveStateOld::Rolling);
    EXPECT_TRUE(registry.CheckConflicts().empty());
}

}  // namespace
}  // namespace game::testing

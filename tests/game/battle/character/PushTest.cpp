// Pushing a scrum, kicking it, the knock-back and its stop of the character's actions, and
// the damage reaction.
#include "tests/game/battle/FightFixture.h"

namespace game::testing {
namespace {

class PushTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
    }
    // A scrum of two at the centre and a third character to its -x side.
    Scrum* ScrumAndKicker(Character2*& kicker) {
        Character2* a = SpawnFighter({-0.6f, 0, 0});
        Character2* b = SpawnFighter({0.6f, 0, 0});
        kicker = SpawnFighter({-2.5f, 0, 0});
        return Grapple(*a, *b);
    }
};

// The knock-back slides the character back by its power and stops there, in the states that
// take one; the others do not move at all.
TEST_F(PushTest, RepelledSlidesBackByItsPowerInTheStatesThatAcceptIt) {
    const struct {
        CharaState state;
        float power;
        float distance;
    } cases[] = {{CharaState::Idle, 0.6f, 0.6f},         {CharaState::Idle, 1.0f, 1.0f},
                 {CharaState::Idle, 1.2f, 1.2f},         {CharaState::Move, 1.0f, 1.0f},
                 {CharaState::BackAttacked, 1.2f, 1.2f}, {CharaState::Kick, 1.2f, 1.2f},
                 {CharaState::Idle, 0.0f, 0.0f},         {CharaState::Down, 1.0f, 0.0f},
                 {CharaState::Nage, 1.0f, 0.0f},         {CharaState::Kuzure, 1.0f, 0.0f},
                 {CharaState::Jump, 1.0f, 0.0f},         {CharaState::Damage, 1.0f, 0.0f},
                 {CharaState::Lose, 1.0f, 0.0f}};
    for (const auto& k : cases) {
        Character2* c = SpawnFighter({0, 0, 0});
        c->stateProperty.SetValue(k.state);
        const glm::vec3 before = c->GetTransform().Position();
        const glm::vec3 back = -c->GetTransform().Forward();
        c->Repelled(k.power, false);
        Run(1.5f);
        const glm::vec3 moved = c->GetTransform().Position() - before;
        const auto where = ::testing::Message()
                           << "state " << static_cast<int>(k.state) << " power " << k.power;
        EXPECT_NEAR(glm::length(moved), k.distance, 0.05f) << where;
        if (k.distance > 0.0f) {
            EXPECT_GT(glm::dot(moved, back), 0.0f) << where << ": slides backward";
        }
        Remove(c);
    }
}

TEST_F(PushTest, PushSetsTheScrumAgentGoingAwayFromThePusher) {
    Character2* kicker = nullptr;
    Scrum* scrum = ScrumAndKicker(kicker);
    ASSERT_TRUE(scrum);
    const glm::vec3 centre = scrum->GetTransform().Position();
    kicker->PushScrumAway(*scrum, 0.2f, true);
    const glm::vec3 dir = glm::normalize(centre - kicker->GetTransform().Position());
    const glm::vec3 v = scrum->Agent()->Velocity();
    EXPECT_NEAR(v.x, dir.x * 5.0f, 1e-3f);
    EXPECT_NEAR(v.z, dir.z * 5.0f, 1e-3f);

    // A target far off the mesh (power x 8 beyond the stage) leaves the agent alone.
    scrum->Agent()->SetVelocity(glm::vec3(0.0f));
    kicker->PushScrumAway(*scrum, 10.0f, true);
    EXPECT_EQ(scrum->Agent()->Velocity(), glm::vec3(0.0f));

    // A pushed scrum named by a peer with a power that is not finite is left alone.
    kicker->PushScrumAway(*scrum, std::nanf(""), true);
    EXPECT_EQ(scrum->Agent()->Velocity(), glm::vec3(0.0f));
}

TEST_F(PushTest, KickPushesAfterAMomentAndEndsDownThenIdle) {
    Character2* kicker = nullptr;
    Scrum* scrum = ScrumAndKicker(kicker);
    ASSERT_TRUE(scrum);
    kicker->KickScrum(*scrum, false);
    EXPECT_TRUE(kicker->IsKick());
    EXPECT_EQ(scrum->Agent()->Velocity(), glm::vec3(0.0f));
    Step(4);  // past 0.1 s: the push ran
    EXPECT_GT(glm::length(scrum->Agent()->Velocity()), 1.0f);
    EXPECT_TRUE(RunUntil([&] { return kicker->IsIdling(); }, 3.0f));
}

TEST_F(PushTest, KnockBackRightAfterAKickCancelsItsPush) {
    Character2* kicker = nullptr;
    Scrum* scrum = ScrumAndKicker(kicker);
    ASSERT_TRUE(scrum);
    kicker->KickScrum(*scrum, false);
    kicker->Repelled(1.0f, false);
    Run(0.5f);
    EXPECT_LT(glm::length(scrum->Agent()->Velocity()), 0.5f);
}

TEST_F(PushTest, LeavingAScrumByAPushKeepsTheContactRestore) {
    Character2* a = SpawnFighter({-0.6f, 0, 0});
    Character2* b = SpawnFighter({0.6f, 0, 0});
    ASSERT_TRUE(Grapple(*a, *b));
    a->SetHoldingObject(nullptr);  // a pushes out instead of throwing
    EXPECT_FALSE(a->collider->Enabled());
    a->ThrowOrThrown();
    EXPECT_FALSE(a->IsScrumming());
    EXPECT_EQ(a->State(), CharaState::Damage);  // the knock-back ran and stopped the actions
    ASSERT_TRUE(RunUntil([&] { return a->IsIdling(); }, 1.0f));
    // The contact trigger's restore is not one of the stopped actions: a can grapple again.
    EXPECT_TRUE(RunUntil([&] { return a->collider->Enabled(); }, 2.0f));
}

TEST_F(PushTest, KnockBackCancelsAPendingPickup) {
    Character2* c = SpawnFighter({3, 0, 0});
    c->movePointValue.SetValue(0.5f);
    engine::GameObject* item = pools->GetPooled("Kibidango", {3, 0, 0});
    item->GetComponent<Kibidango>()->SetId(7);
    Step();  // the dumpling's own test picks it up
    c->Repelled(1.0f, false);
    Run(0.5f);
    EXPECT_LT(c->movePointValue.Value(), 0.55f);
}

TEST_F(PushTest, DamageIsIgnoredWhileScrummingAndReturnsToIdle) {
    Character2* a = SpawnFighter({-0.6f, 0, 0});
    Character2* b = SpawnFighter({0.6f, 0, 0});
    Character2* free = SpawnFighter({3, 0, 0});
    ASSERT_TRUE(Grapple(*a, *b));
    const CharaState before = a->State();
    a->Damaged(false);
    EXPECT_EQ(a->State(), before);
    free->Damaged(false);
    EXPECT_EQ(free->State(), CharaState::Damage);
    EXPECT_TRUE(RunUntil([&] { return free->IsIdling(); }, 1.0f));
}

}  // namespace
}  // namespace game::testing

// Throwing what is held and being thrown: the throw's velocity by stamina and rank, the
// thrower's cost, the zero direction, and the thrown character's states to the end.
#include "tests/game/battle/FightFixture.h"

#include "engine/data/Log.h"

#include <cstdio>

namespace game::testing {
namespace {

class ThrowTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
    }
};

// The velocity the last throw released, as the thrown character logged it.
glm::vec3 LoggedThrowVelocity(const engine::LogCapture& log) {
    std::string line;
    for (const auto& l : log.Lines()) {
        if (l.text.find("== Thrown : ") != std::string::npos) {
            line = l.text;
        }
    }
    glm::vec3 v{std::nanf("")};
    if (line.find('(') == std::string::npos ||
        std::sscanf(line.c_str() + line.find('('), "(%f, %f, %f)", &v.x, &v.y, &v.z) != 3) {
        ADD_FAILURE() << "no throw logged";
    }
    return v;
}

TEST_F(ThrowTest, ReleasedVelocityGrowsWithStaminaAndRank) {
    // The stamina the release reads is what is left after the throw's cost (never below
    // 0.2), so 0.5 throws with 0.2 (lift 0.44) and 1 with 0.7 (lift 0.79).
    const struct {
        float stamina;
        int rank;
        glm::vec3 dir;
        glm::vec3 expectedOverForce;  // the released velocity divided by throwForce
    } cases[] = {
        {0.5f, 16, {1, 0, 0}, {1.0f, 0.44f, 0.0f}},
        {1.0f, 16, {0, 0, 1}, {0.0f, 0.79f, 1.0f}},
        {1.0f, 1, {1, 0, 0}, glm::vec3(1.0f, 0.79f, 0.0f) * 1.46875f},
        {0.5f, 15, {0, 0, -1}, glm::vec3(0.0f, 0.44f, -1.0f) * 1.03125f},
    };
    for (const auto& k : cases) {
        Character2* a = SpawnFighter({-0.6f, 0, 0});
        Character2* b = SpawnFighter({0.6f, 0, 0});
        ASSERT_TRUE(Grapple(*a, *b));
        a->movePointValue.SetValue(k.stamina);
        a->playerRank.SetValue(k.rank);
        engine::LogCapture log;
        a->ThrowHoldingObject(k.dir, false);
        Run(0.5f);
        const glm::vec3 v = LoggedThrowVelocity(log) / a->throwForce;
        const auto where = ::testing::Message() << k.stamina << " rank " << k.rank;
        EXPECT_NEAR(v.x, k.expectedOverForce.x, 0.01f) << where;
        EXPECT_NEAR(v.y, k.expectedOverForce.y, 0.01f) << where;
        EXPECT_NEAR(v.z, k.expectedOverForce.z, 0.01f) << where;
        Run(3.0f);
        Remove(a);
        Remove(b);
    }
}

// A player who quits while being thrown takes the held partner away before the release: the
// thrower throws nothing and ends free of the scrum, on its feet.
TEST_F(ThrowTest, PartnerThatGoesBeforeTheReleaseIsNotThrown) {
    Character2* a = SpawnFighter({-0.6f, 0, 0});
    Character2* b = SpawnFighter({0.6f, 0, 0});
    ASSERT_TRUE(Grapple(*a, *b));
    a->ThrowHoldingObject(glm::vec3(1, 0, 0), false);
    ASSERT_TRUE(a->IsNage());
    Run(0.1f);
    Remove(b);
    EXPECT_FALSE(a->IsHolding());
    Run(1.0f);
    EXPECT_FALSE(a->IsScrumming());
    EXPECT_TRUE(a->IsMovable()) << static_cast<int>(a->State());
    EXPECT_TRUE(a->navMeshAgent->Enabled());
}

// The other way round: the thrower goes, and the partner it was about to throw is released
// instead of waiting, crumpled, for a throw that never comes.
TEST_F(ThrowTest, PartnerOfAThrowerThatGoesIsReleased) {
    Character2* a = SpawnFighter({-0.6f, 0, 0});
    Character2* b = SpawnFighter({0.6f, 0, 0});
    ASSERT_TRUE(Grapple(*a, *b));
    a->ThrowHoldingObject(glm::vec3(1, 0, 0), false);
    ASSERT_EQ(b->State(), CharaState::Kuzure);
    Run(0.1f);
    Remove(a);
    EXPECT_FALSE(b->IsScrumming());
    EXPECT_EQ(b->GetThrowerChara(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return b->IsIdling(); }, 1.0f)) << static_cast<int>(b->State());
}

TEST_F(ThrowTest, ThrowCostsStaminaDownToItsFloor) {
    const struct {
        float before;
        float after;
    } cases[] = {{1.0f, 0.7f}, {0.4f, 0.2f}};
    for (const auto& k : cases) {
        Character2* a = SpawnFighter({-1, 0, 0});
        Character2* b = SpawnFighter({1, 0, 0});
        a->HoldObject(b->GetTransform(), false);
        a->movePointValue.SetValue(k.before);
        a->ThrowHoldingObject(glm::vec3(1, 0, 0), false);
        EXPECT_TRUE(a->IsNage());
        Step();  // one frame holds a physics step, where the floor applies
        EXPECT_NEAR(a->movePointValue.Value(), k.after, 0.01f) << k.before;
        Run(3.0f);
    }
}

TEST_F(ThrowTest, ZeroDirectionThrowsForwardAndTheThrownGoesDownThenUp) {
    Character2* a = SpawnFighter({0, 0, 0});
    Character2* b = SpawnFighter({0, 0, 1});
    a->GetTransform().LookAt({0, 0, -5});  // forward is -z
    a->HoldObject(b->GetTransform(), false);
    engine::LogCapture log;
    a->ThrowHoldingObject(glm::vec3(0.0f), false);
    EXPECT_EQ(b->State(), CharaState::Kuzure);
    EXPECT_EQ(b->GetThrowerChara(), a);

    std::vector<CharaState> seen{b->State()};
    auto record = [&] {
        if (seen.back() != b->State()) {
            seen.push_back(b->State());
        }
    };
    for (int i = 0; i < 150; ++i) {
        Step();
        record();
    }
    EXPECT_EQ(seen, (std::vector<CharaState>{CharaState::Kuzure, CharaState::Jump, CharaState::Down,
                                             CharaState::Idle}));
    EXPECT_EQ(b->GetThrowerChara(), nullptr);  // the credit ends with the down time
    EXPECT_FALSE(a->IsHolding());

    // The logged velocity points along the thrower's forward, with the lift on top.
    std::string line;
    for (const auto& l : log.Lines()) {
        if (l.text.find("== Thrown : ") != std::string::npos) {
            line = l.text;
        }
    }
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + line.find('('), "(%f, %f, %f)", &x, &y, &z), 3) << line;
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_LT(z, -1.0f);
    EXPECT_GT(y, 0.0f);
}

TEST_F(ThrowTest, ThrownCharacterThatLosesStaysDown) {
    Character2* a = SpawnFighter({0, 0, 0});
    Character2* b = SpawnFighter({1, 0, 0});
    a->HoldObject(b->GetTransform(), false);
    a->ThrowHoldingObject(glm::vec3(1, 0, 0), false);
    ASSERT_TRUE(RunUntil([&] { return b->IsJumping(); }, 1.0f));
    b->Lose(false);
    Run(4.0f);
    EXPECT_TRUE(b->IsLose());
    EXPECT_EQ(b->GetDefeater(), nullptr);  // the credit ended with the down time
}

TEST_F(ThrowTest, PeerVelocityIsBoundedAndNonFiniteIgnored) {
    Character2* c = SpawnFighter({0, 0, 0});
    engine::LogCapture log;
    c->Thrown(glm::vec3(std::nanf(""), 1, 0), true);
    EXPECT_TRUE(c->IsIdling());
    c->Thrown(glm::vec3(1000, 0, 0), true);
    EXPECT_TRUE(c->IsJumping());
    const float limit = Character2::MaxThrowSpeed(c->throwForce);
    EXPECT_TRUE(log.Contains(fmt::format("== Thrown : ({0}, 0, 0)", limit))) << limit;
}

TEST_F(ThrowTest, ThrowWithoutHoldOnlyClearsThePose) {
    Character2* c = SpawnFighter({0, 0, 0});
    c->animator->SetBool("tukami", true);
    c->ThrowHoldingObject(glm::vec3(1, 0, 0), false);
    EXPECT_FALSE(c->animator->GetBool("tukami"));
    EXPECT_TRUE(c->IsIdling());
    EXPECT_FLOAT_EQ(c->movePointValue.Value(), 1.0f);
}

}  // namespace
}  // namespace game::testing

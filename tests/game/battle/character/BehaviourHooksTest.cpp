// What the character offers its behaviour tree, on the character itself: the action names
// written to it, the search for a target and the throw-or-push hook.
#include "tests/game/battle/FightFixture.h"

namespace game::testing {
namespace {

class BehaviourHooksTest : public FightFixture {
protected:
    // The base SetUp registers the component types, so it must come before the scene loads its
    // templates.
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
    }
};

TEST_F(BehaviourHooksTest, WritingRepelledKnocksBackOneUnitAndReadsBackEmpty) {
    Character2* c = SpawnFighter({0, 0, 0});
    const glm::vec3 before = c->GetTransform().Position();
    c->SetInvokeMethodName("Repelled");
    // The name acts as a command: writing it runs the action, and nothing is kept to be read back
    // or run again.
    EXPECT_EQ(c->InvokeMethodName(), "");
    EXPECT_EQ(c->State(), CharaState::Damage);
    Run(1.0f);
    EXPECT_NEAR(glm::distance(c->GetTransform().Position(), before), 1.0f, 0.05f);
    EXPECT_TRUE(c->IsIdling());

    // Names outside the table do nothing.
    for (const char* name : {"", "repelled", "ReleaseAll", "Lose"}) {
        c->SetInvokeMethodName(name);
        EXPECT_TRUE(c->IsIdling()) << name;
        EXPECT_EQ(c->InvokeMethodName(), "");
    }
}

TEST_F(BehaviourHooksTest, SearchTakesTheNearestActiveRivalWithinReachOrTheOrigin) {
    Character2* seeker = SpawnFighter({1, 0, 0});
    Character2* near = SpawnFighter({4, 0, 0});
    Character2* far = SpawnFighter({-9, 0, 0});
    // The rivals are 3 and 10 units away, on opposite sides, so the result shows which one was
    // chosen.
    seeker->SearchTargetPoint();
    EXPECT_EQ(seeker->NextMovePos(), near->GetTransform().Position());

    // A lost rival is passed over.
    near->stateProperty.SetValue(CharaState::Lose);
    seeker->SearchTargetPoint();
    EXPECT_EQ(seeker->NextMovePos(), far->GetTransform().Position());
    far->stateProperty.SetValue(CharaState::Lose);
    seeker->SearchTargetPoint();
    // The origin doubles as "no target", which is what `IsNoNextMovePosition` reports.
    EXPECT_EQ(seeker->NextMovePos(), glm::vec3(0.0f)) << "every other one lost";
    EXPECT_TRUE(seeker->IsNoNextMovePosition());
}

TEST_F(BehaviourHooksTest, AHolderThrowsAwayFromTheOriginUnlessTiredAndAFreeOneDoesNothing) {
    const struct {
        float stamina;
        bool throws;
    } cases[] = {{1.0f, true}, {0.2f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stamina);
        // The holder stands at x = 2 and the held one beyond it at x = 3, so away from the origin
        // is +x.
        Character2* a = SpawnFighter({2, 0, 0});
        Character2* b = SpawnFighter({3, 0, 0});
        a->HoldObject(b->GetTransform(), false);
        // Stamina decides the outcome: full stamina throws, while 0.2 leaves the hold as it was.
        a->movePointValue.SetValue(k.stamina);
        a->ThrowOrThrown();
        EXPECT_EQ(a->IsNage(), k.throws);
        // 15 frames, after which a thrown body must still be in the air; 9 more give it time to
        // pass x = 3.5.
        Run(0.5f);
        if (k.throws) {
            ASSERT_TRUE(b->IsJumping());
            Run(0.3f);
            EXPECT_GT(b->GetTransform().Position().x, 3.5f) << "away from the origin, along +x";
        } else {
            EXPECT_TRUE(b->IsIdling());
            EXPECT_TRUE(a->IsHolding());
        }
        // Lets a throw finish before both are removed, so the next case starts with an empty
        // registry.
        Run(3.0f);
        Remove(a);
        Remove(b);
    }
    Character2* free = SpawnFighter({0, 0, 0});
    free->ThrowOrThrown();
    EXPECT_TRUE(free->IsIdling());
}

}  // namespace
}  // namespace game::testing

// The demo ball: held in front of its holder without colliding, thrown off on an impulse with
// its collider back a moment later, and brought back when it falls off the world.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/items/BallDemo.h"

#include "engine/data/Log.h"
#include "engine/physics/Colliders.h"

namespace game::testing {
namespace {

// Wires a ball by hand from a rigidbody, a sphere collider and the demo component, then drives it
// through its own calls and checks the parent, the kinematic flag, the collider and the position.
// Frames are stepped between calls, because the return from below and the collider's comeback
// happen as game time passes.
class BallDemoTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        MakeBattleScene();
        auto* object = engine::GameObject::Create("Ball");
        // The object stays inactive until its position and both references are set, so the ball
        // first becomes active fully wired. The first test expects startPosition to hold this spot
        // without a further frame.
        object->SetActive(false);
        object->GetTransform().SetPosition(start);
        body = object->AddComponent<engine::Rigidbody>();
        collider = object->AddComponent<engine::SphereCollider>();
        ball = object->AddComponent<BallDemo>();
        ball->rigidbody = body;
        ball->collider = collider;
        object->SetActive(true);
    }

    const glm::vec3 start{1.0f, 3.0f, 2.0f};
    BallDemo* ball = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::SphereCollider* collider = nullptr;
};

TEST_F(BallDemoTest, ABallBelowTwentyUnitsDownComesBackAndOneAtTwentyStays) {
    EXPECT_EQ(ball->startPosition, start);
    body->SetKinematic(true);  // held where the case puts it
    const struct {
        float height;
        bool putBack;
    } cases[] = {{-20.5f, true}, {-20.0f, false}};
    // The limit itself still counts as in bounds: from -20.5 the ball is back at (1, 3, 2) after
    // one frame, while at exactly -20 it keeps (4, -20, 0).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        ball->GetTransform().SetPosition({4.0f, c.height, 0.0f});
        Step();
        const glm::vec3 at = ball->GetTransform().Position();
        EXPECT_EQ(at, c.putBack ? start : glm::vec3(4.0f, c.height, 0.0f));
    }
}

TEST_F(BallDemoTest, AHeldBallRidesWithoutCollidingAndAThrownOneCollidesAgainAfterAMoment) {
    // The capture has to exist before Grabbed runs, since the line it looks for is written during
    // that call.
    engine::LogCapture log;
    auto* holder = engine::GameObject::Create("Holder");
    holder->GetTransform().SetPosition({-2.0f, 0.0f, 0.0f});
    ball->Grabbed(holder->GetTransform());
    EXPECT_TRUE(log.Contains("Grabbed : Holder"));
    EXPECT_EQ(ball->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(ball->GetTransform().LocalPosition(), BallDemo::kHeldPosition);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(collider->Enabled());
    Step(5);
    EXPECT_EQ(ball->GetTransform().LocalPosition(), BallDemo::kHeldPosition) << "no falling";

    ball->ThrownStart(nullptr, false);
    ball->Thrown({0.0f, 2.0f, 6.0f}, false);
    EXPECT_TRUE(log.Contains("== Thrown : (0, 2, 6)"));
    EXPECT_EQ(ball->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    // The two runs bracket the delay: the collider is still off about 0.2 s after the throw and on
    // again by about 0.4 s.
    Run(0.2f);
    EXPECT_FALSE(collider->Enabled()) << "still clear of the thrower";
    Run(0.2f);
    EXPECT_TRUE(collider->Enabled());
}

}  // namespace
}  // namespace game::testing

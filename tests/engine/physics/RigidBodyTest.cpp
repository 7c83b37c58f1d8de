/*
 * Drops, pushes, holds and throws a ball in a bare physics world and compares its pose and
 * velocity with hand calculations. Every test shares a ground box whose top is at y = 0, and time
 * passes only through Steps, where fifty steps make one second. Tolerances are wide where the
 * result depends on step-by-step integration and tight where nothing should have moved.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A dynamic sphere of radius 0.5; tests adjust the returned description before creating the
// collider from it.
ColliderDesc Ball(glm::vec3 position) {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    d.radius = 0.5f;
    d.position = position;
    d.hasBody = true;
    return d;
}

class RigidBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ColliderDesc g;
        g.size = glm::vec3(20.0f, 1.0f, 20.0f);
        g.position = glm::vec3(0.0f, -0.5f, 0.0f);
        world.CreateCollider(g);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
    PhysicsWorld world;
};

TEST_F(RigidBodyTest, FallsUnderGravityAndRestsOnTheGround) {
    ColliderId ball = world.CreateCollider(Ball({0.0f, 10.0f, 0.0f}));
    Steps(50);  // one second: 10 - g/2 is about 5.1
    EXPECT_NEAR(world.GetPose(ball).position.y, 5.1f, 0.15f);
    EXPECT_NEAR(world.Velocity(ball).y, -9.81f, 0.05f);
    Steps(150);
    // After 200 steps in all, the centre rests one radius above the ground.
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.05f);
    EXPECT_NEAR(world.Velocity(ball).y, 0.0f, 0.1f);
}

TEST_F(RigidBodyTest, ImpulseKinematicAndGravitySwitches) {
    ColliderDesc d = Ball({0.0f, 5.0f, 0.0f});
    d.body.mass = 2.0f;
    d.body.useGravity = false;
    ColliderId ball = world.CreateCollider(d);
    // An impulse changes velocity by impulse over mass, 2 / 2 = 1, so with gravity off one second
    // moves the ball one unit along x and leaves its height alone.
    world.AddImpulse(ball, {2.0f, 0.0f, 0.0f});  // 1 unit per second for a mass of 2
    Steps(50);
    EXPECT_NEAR(world.GetPose(ball).position.x, 1.0f, 0.02f);
    EXPECT_NEAR(world.GetPose(ball).position.y, 5.0f, 1e-3f);

    world.SetKinematic(ball, true);  // held: stays where it is and follows its owner
    EXPECT_TRUE(world.IsKinematic(ball));
    Steps(10);
    EXPECT_NEAR(world.GetPose(ball).position.x, 1.0f, 0.02f);
    world.SetPose(ball, {4.0f, 3.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Steps(1);
    // Compared exactly, since a kinematic body must take the pose it was given, without drift from
    // gravity or its earlier speed.
    EXPECT_EQ(world.GetPose(ball).position, glm::vec3(4.0f, 3.0f, 0.0f));
    EXPECT_EQ(world.Velocity(ball), glm::vec3(0.0f));

    world.SetKinematic(ball, false);  // thrown: dynamic again, from where it was held
    world.SetUseGravity(ball, true);
    // Replaces the whole velocity, so x is zero and the ball must stay at x = 4 throughout the
    // throw.
    world.SetVelocity(ball, {0.0f, 5.0f, 0.0f});
    Steps(25);  // rises for half a second, then falls back
    // Half a second at 5 units per second adds 2.5 and gravity takes back about 1.23, leaving the
    // ball near 4.27.
    EXPECT_NEAR(world.GetPose(ball).position.y, 3.0f + 2.5f - 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_NEAR(world.GetPose(ball).position.x, 4.0f, 1e-3f);
}

TEST_F(RigidBodyTest, CentreOffsetIsKeptOutOfThePose) {
    ColliderDesc d = Ball({0.0f, 3.0f, 0.0f});
    d.center = glm::vec3(0.0f, 0.5f, 0.0f);
    // Without rotation the offset stays vertical; if the ball rolled, the offset would turn with
    // it and the resting height of the pose would change.
    d.body.freezeRotation = true;
    ColliderId ball = world.CreateCollider(d);
    Steps(200);
    // The sphere's centre rests at its radius; the pose sits the offset below it.
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.0f, 0.05f);
}

// Zero mass, a negative side and layer 32, one past the last index of 31, each throw when the
// collider is created.
TEST_F(RigidBodyTest, BadDescriptionsAreRejected) {
    ColliderDesc d = Ball({0.0f, 1.0f, 0.0f});
    d.body.mass = 0.0f;
    EXPECT_THROW(world.CreateCollider(d), std::invalid_argument);
    ColliderDesc box;
    box.size = glm::vec3(1.0f, -1.0f, 1.0f);
    EXPECT_THROW(world.CreateCollider(box), std::invalid_argument);
    // The size is made valid again so that the layer is the only reason left for the throw.
    box.size = glm::vec3(1.0f);
    box.layer = 32;
    EXPECT_THROW(world.CreateCollider(box), std::invalid_argument);
}

}  // namespace
}  // namespace engine

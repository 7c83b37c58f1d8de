/*
 * Casts rays and overlap spheres against a small fixed world holding a solid ground box and a
 * trigger sphere on its own layer. SetUp builds both shapes at known heights, so each expected
 * distance can be worked out by hand. The queries then vary the layer mask, the length, the
 * trigger flag and the enabled state to show what each one filters out.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetLayerName(8, "Chara");
        ColliderDesc g;
        g.size = glm::vec3(20.0f, 1.0f, 20.0f);
        // Half the thickness of 1 puts the top face exactly at y = 0.
        g.position = glm::vec3(0.0f, -0.5f, 0.0f);
        ground = world.CreateCollider(g);

        ColliderDesc c;
        c.shape = ColliderShape::Sphere;
        c.radius = 0.5f;
        // With radius 0.5 the sphere spans y from 0.5 to 1.5, floating clear of the ground right
        // below the rays cast from x = 3.
        c.position = glm::vec3(3.0f, 1.0f, 0.0f);
        c.layer = 8;
        c.isTrigger = true;
        chara = world.CreateCollider(c);
    }

    PhysicsWorld world;
    ColliderId ground;
    ColliderId chara;
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
};

TEST_F(RaycastTest, HitsNearestColliderOnTheMaskWithinDistance) {
    const std::uint32_t defaultMask = world.Layers().Mask({"Default"});
    const glm::vec3 above(3.0f, 10.0f, 0.0f);

    // The direction is four units long, yet the distance must come back as 10, in world units
    // rather than multiples of the direction.
    auto hit = world.Raycast(above, down * 4.0f, 30.0f, defaultMask);  // direction length is free
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

    hit = world.Raycast(above, down, 30.0f);  // every layer: the sphere is in front
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, chara);
    // From y = 10 to the top of the sphere at 1.5 is 8.5.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);

    EXPECT_EQ(world.Raycast(above, down, 30.0f, ~0u, /*hitTriggers=*/false)->collider, ground);
    // The ground is 10 away, so 9.9 just misses it.
    EXPECT_FALSE(world.Raycast(above, down, 9.9f, defaultMask).has_value());
    // An unknown layer name gives an empty mask, which matches no collider.
    EXPECT_FALSE(world.Raycast(above, down, 30.0f, world.Layers().Mask({"Missing"})));

    world.SetEnabled(ground, false);
    EXPECT_FALSE(world.Raycast(above, down, 30.0f, defaultMask).has_value());
}

// A zero or NaN direction, a NaN origin, and a zero or infinite length each give an empty result,
// even though the ground lies straight below the start point.
TEST_F(RaycastTest, DegenerateRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 above(0.0f, 10.0f, 0.0f);
    EXPECT_FALSE(world.Raycast(above, glm::vec3(0.0f), 30.0f).has_value());
    EXPECT_FALSE(world.Raycast(above, glm::vec3(nan, -1.0f, 0.0f), 30.0f).has_value());
    EXPECT_FALSE(world.Raycast(glm::vec3(nan), down, 30.0f).has_value());
    EXPECT_FALSE(world.Raycast(above, down, 0.0f).has_value());
    EXPECT_FALSE(world.Raycast(above, down, std::numeric_limits<float>::infinity()));
}

// The query sphere reaches down to y = -0.3 and so into the ground. Its centre is 0.8 from the
// other sphere's, less than the radii's sum of 1.0, so both are touched.
TEST_F(RaycastTest, OverlapSphereListsTouchedCollidersInCreationOrder) {
    EXPECT_EQ(world.OverlapSphere(glm::vec3(3.0f, 0.2f, 0.0f), 0.5f),
              (std::vector<ColliderId>{ground, chara}));
    EXPECT_EQ(
        world.OverlapSphere(glm::vec3(3.0f, 0.2f, 0.0f), 0.5f, world.Layers().Mask({"Chara"})),
        std::vector<ColliderId>{chara});
    EXPECT_EQ(world.OverlapSphere(glm::vec3(3.0f, 0.2f, 0.0f), 0.5f, ~0u, false),
              std::vector<ColliderId>{ground});
    EXPECT_TRUE(world.OverlapSphere(glm::vec3(0.0f, 5.0f, 0.0f), 0.5f).empty());
}

}  // namespace
}  // namespace engine

/*
 * Checks how layer names become indices and mask bits, and how the collision matrix answers.
 * Lookups with unknown names or indices give a neutral result, while setters throw on them.
 */
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(PhysicsLayersTest, NamesMasksAndMatrix) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.IndexOf("Default"), 0);
    EXPECT_EQ(layers.IndexOf("Chara"), -1);
    EXPECT_EQ(layers.IndexOf(""), -1);  // unnamed slots are not found by the empty name

    layers.SetName(31, "Chara");
    EXPECT_EQ(layers.IndexOf("Chara"), 31);
    // Index 0 gives bit 0x1 and index 31 gives 0x80000000, while the unknown name adds no bit.
    EXPECT_EQ(layers.Mask({"Default", "Chara", "Missing"}), 0x80000001u);
    EXPECT_EQ(layers.Mask({"Missing"}), 0u);
    EXPECT_EQ(PhysicsLayers::MaskOf(-1), 0u);
    EXPECT_EQ(PhysicsLayers::MaskOf(32), 0u);

    EXPECT_TRUE(layers.Collides(0, 31));
    layers.SetCollision(31, 0, false);
    EXPECT_FALSE(layers.Collides(0, 31));  // symmetric
    EXPECT_TRUE(layers.Collides(31, 31));
    EXPECT_FALSE(layers.Collides(0, 40));

    EXPECT_THROW(layers.SetName(32, "x"), std::out_of_range);
    EXPECT_THROW(layers.SetCollision(-1, 0, true), std::out_of_range);
}

}  // namespace
}  // namespace engine

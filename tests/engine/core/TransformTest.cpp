/*
 * Checks parent and child poses, reparenting, angle conversion and the refusal of bad values
 * against results worked out by hand. Tests that create objects construct a local Engine first.
 * Vectors are compared by component within 1e-4, because rotation math leaves small rounding
 * errors.
 */
#include "engine/core/Engine.h"
#include "engine/data/Log.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPoseComposesThroughParents) {
    Engine engine;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // Positive yaw turns forward (+Z) toward right (+X).
    ExpectNear(parent->GetTransform().Forward(), {1, 0, 0});
    // Scale applies first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the 90
    // degree yaw turns it to (2, 0, 0), and the parent's (1, 0, 0) makes it (3, 0, 0).
    ExpectNear(child->GetTransform().Position(), {3, 0, 0});
    ExpectNear(parent->GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
}

TEST(TransformTest, SetParentKeepsWorldPoseByDefault) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetEulerAngles({0, 45, 0});
    b->GetTransform().SetPosition({1, 2, 3});
    b->GetTransform().SetParent(&a->GetTransform());
    ExpectNear(b->GetTransform().Position(), {1, 2, 3});
    EXPECT_EQ(a->GetTransform().Find("B"), &b->GetTransform());
    b->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(b->Parent(), nullptr);
    // A transform that is its own parent would form a loop, so the call has to throw.
    EXPECT_THROW(a->GetTransform().SetParent(&a->GetTransform()), std::invalid_argument);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    // X stays away from 90 degrees, where yaw and roll merge and many triples give one rotation.
    // The 350 and 270 need results in 0 to 360, not -10 or -90.
    for (glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 60), glm::vec3(10, 200, 350),
                        glm::vec3(0, 270, 0)}) {
        ExpectNear(EulerFromQuaternion(QuaternionFromEuler(e)), e);
    }
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetAndIgnoresItsOwnPoint) {
    Engine engine;
    Transform& t = GameObject::Create("A")->GetTransform();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, -4});
    ExpectNear(t.Forward(), {0, 0, -1});
    // The direction to its own position has zero length and cannot be normalized, so the earlier
    // facing must stay.
    t.LookAt({1, 0, 1});
    ExpectNear(t.Forward(), {0, 0, -1});
}

TEST(TransformTest, NonFiniteValuesAreRefused) {
    Engine engine;
    Debug::SetConsoleEnabled(false);
    LogCapture capture;
    Transform& t = GameObject::Create("A")->GetTransform();
    t.SetPosition({1, 2, 3});
    t.SetPosition({std::nanf(""), 0, 0});
    // One bad component refuses the whole vector, so the scale keeps its default of 1 on all axes.
    t.SetLocalScale({INFINITY, 1, 1});
    ExpectNear(t.Position(), {1, 2, 3});
    ExpectNear(t.LocalScale(), {1, 1, 1});
    EXPECT_TRUE(capture.Contains("non-finite position"));
    Debug::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace engine

// Colliders as components: they follow their transforms through the fixed step and tell the
// components of both objects about triggers.
#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Writes its own object's name first, so one contact between two Touchers leaves two mirrored
// entries that show which side was told.
class Toucher : public Component, public TriggerHandler {
public:
    // Points at the fixture's log without owning it, and must be set before the first trigger
    // event because the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(GetGameObject().Name() + " enter " + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(GetGameObject().Name() + " exit " + other.GetGameObject().Name());
    }
};

class ColliderComponentTest : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it, and the Touchers' pointers stay
    // valid for as long as the engine lives.
    std::vector<std::string> log;
    Engine engine;

    GameObject* Make(const std::string& name, glm::vec3 position, bool trigger) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetTrigger(trigger);
        o->AddComponent<Toucher>()->log = &log;
        return o;
    }
};

// The boxes are one unit wide by default, so centres 5 apart are clear of each other and centres
// 0.5 apart overlap. A was created first and is told first on both enter and exit.
TEST_F(ColliderComponentTest, MovingIntoATriggerTellsBothSidesAndLeavingToo) {
    GameObject* a = Make("A", {0, 0, 0}, true);
    GameObject* b = Make("B", {5, 0, 0}, false);
    engine.Step(0.02f);
    EXPECT_TRUE(log.empty());
    b->GetTransform().SetPosition({0.5f, 0, 0});
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B", "B enter A"}));
    log.clear();
    b->GetTransform().SetPosition({5, 0, 0});
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"A exit B", "B exit A"}));
    (void)a;
}

// The log is cleared before B is switched off and read only after it is back on, so the exact
// match also shows that deactivating adds no exit entries.
TEST_F(ColliderComponentTest, ReactivatedWhileOverlappingEntersAgain) {
    Make("A", {0, 0, 0}, true);
    GameObject* b = Make("B", {0.2f, 0, 0}, false);
    engine.Step(0.02f);
    ASSERT_EQ(log.size(), 2u);
    log.clear();
    b->SetActive(false);
    engine.Step(0.02f);
    b->SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B", "B enter A"}));
}

TEST_F(ColliderComponentTest, RaycastFindsTheComponentAndScaleGrowsTheBox) {
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0, 0, 10});
    // The scale stretches the one-unit depth to 4, so the near face lies at 10 - 2 = 8. That is
    // the distance expected below, and a ray of length 5 falls short of it.
    wall->GetTransform().SetLocalScale({1, 1, 4});
    wall->AddComponent<BoxCollider>();
    engine.Step(0.02f);
    auto hit = PhysicsScene::Current().Raycast({0, 0, 0}, {0, 0, 1}, 30.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), wall);
    EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
    EXPECT_FALSE(PhysicsScene::Current().Raycast({0, 0, 0}, {0, 0, 1}, 5.0f));
}

TEST_F(ColliderComponentTest, DynamicBodyMovesItsTransform) {
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 10, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    // Fifty steps of 0.02 add up to one second, so the fall is about 4.9 units and the ball ends
    // near 5.1. The tolerance leaves room for the error of moving in discrete steps.
    for (int i = 0; i < 50; ++i) {
        engine.Step(0.02f);
    }
    // About one second of free fall.
    EXPECT_NEAR(ball->GetTransform().Position().y, 10.0f - 0.5f * 9.81f, 0.3f);
}

}  // namespace
}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// Builds colliders with names and records every trigger callback as "self+other" or "self-other".
class TriggerTest : public ::testing::Test {
protected:
    ColliderId Make(const std::string& name, glm::vec3 position, bool trigger, int layer = 0) {
        ColliderDesc d;
        d.shape = ColliderShape::Box;
        d.size = glm::vec3(1.0f);
        d.position = position;
        d.isTrigger = trigger;
        d.layer = layer;
        ColliderId id = world.CreateCollider(d);
        names[world.CreationOrder(id)] = name;
        world.SetTriggerCallbacks(
            id, [this](ColliderId self, ColliderId other) { Record("+", self, other); },
            [this](ColliderId self, ColliderId other) { Record("-", self, other); });
        return id;
    }

    void Record(const char* kind, ColliderId self, ColliderId other) {
        log.push_back(Name(self) + kind + Name(other));
        if (auto it = onEvent.find(log.back()); it != onEvent.end()) {
            it->second();
        }
    }

    std::string Name(ColliderId id) { return names[world.CreationOrder(id)]; }

    std::vector<std::string> StepAndTake() {
        world.Step();
        return std::exchange(log, {});
    }

    void Move(ColliderId id, glm::vec3 position) {
        world.SetPose(id, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    PhysicsWorld world;
    std::map<std::uint64_t, std::string> names;
    std::vector<std::string> log;
    std::map<std::string, std::function<void()>> onEvent;  // run after the named event
};

using Events = std::vector<std::string>;
const glm::vec3 kFar(50.0f, 0.0f, 0.0f);

TEST_F(TriggerTest, EnterAndExitReachBothSidesInCreationOrder) {
    ColliderId early = Make("early", kFar, false);
    ColliderId b = Make("B", kFar * 2.0f, false);
    ColliderId c = Make("C", kFar * 3.0f, false);
    world.DestroyCollider(early);
    // D reuses the first slot but was created last: creation order, not slot order, counts.
    ColliderId d = Make("D", kFar * 4.0f, false);
    Make("T", glm::vec3(0.0f), true);
    EXPECT_EQ(StepAndTake(), Events{});

    Move(d, glm::vec3(0.6f, 0.0f, 0.0f));
    Move(c, glm::vec3(-0.6f, 0.0f, 0.0f));
    Move(b, glm::vec3(0.0f, 0.0f, 0.6f));
    EXPECT_EQ(StepAndTake(), (Events{"B+T", "T+B", "C+T", "T+C", "D+T", "T+D"}));
    EXPECT_EQ(StepAndTake(), Events{});  // staying inside reports nothing

    Move(c, kFar);
    Move(b, -kFar);
    EXPECT_EQ(StepAndTake(), (Events{"B-T", "T-B", "C-T", "T-C"}));
    EXPECT_EQ(StepAndTake(), Events{});
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAreWatched) {
    Make("A", glm::vec3(0.0f), false);
    Make("B", glm::vec3(0.3f, 0.0f, 0.0f), false);
    Make("T", glm::vec3(0.0f, 0.3f, 0.0f), true);
    Make("U", glm::vec3(0.0f, -0.3f, 0.0f), true);
    // Two solid colliders never report; two triggers do.
    EXPECT_EQ(StepAndTake(),
              (Events{"A+T", "T+A", "A+U", "U+A", "B+T", "T+B", "B+U", "U+B", "T+U", "U+T"}));
}

TEST_F(TriggerTest, SwitchingOnWhileOverlappingEntersAgain) {
    ColliderId t = Make("T", glm::vec3(0.0f), true);
    ColliderId a = Make("A", glm::vec3(0.5f, 0.0f, 0.0f), false);
    EXPECT_EQ(StepAndTake(), (Events{"T+A", "A+T"}));  // created overlapping: enters at once

    world.SetEnabled(a, false);
    EXPECT_FALSE(world.IsEnabled(a));
    EXPECT_EQ(StepAndTake(), Events{});
    world.SetEnabled(a, true);
    EXPECT_EQ(StepAndTake(), (Events{"T+A", "A+T"}));

    world.SetEnabled(t, false);
    world.SetEnabled(t, true);  // within one step still counts as switched on again
    EXPECT_EQ(StepAndTake(), (Events{"T+A", "A+T"}));

    world.SetTrigger(t, false);  // no trigger left in the pair
    EXPECT_EQ(StepAndTake(), (Events{"T-A", "A-T"}));
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichPairsReport) {
    world.SetLayerName(8, "Chara");
    world.SetLayerName(9, "Item");
    world.SetLayerCollision(8, 9, false);
    ColliderId chara = Make("chara", glm::vec3(0.0f), true, 8);
    Make("item", glm::vec3(0.4f, 0.0f, 0.0f), false, 9);
    Make("ground", glm::vec3(-0.4f, 0.0f, 0.0f), false, 0);
    EXPECT_EQ(StepAndTake(), (Events{"chara+ground", "ground+chara"}));

    world.SetLayerCollision(9, 8, true);
    EXPECT_EQ(StepAndTake(), (Events{"chara+item", "item+chara"}));

    world.SetLayer(chara, 9);
    world.SetLayerCollision(9, 0, false);
    EXPECT_EQ(StepAndTake(), (Events{"chara-ground", "ground-chara"}));
    EXPECT_THROW(world.SetLayer(chara, 32), std::invalid_argument);
}

TEST_F(TriggerTest, DestroyingOrDisablingDuringCallbacksIsSafe) {
    ColliderId t = Make("T", glm::vec3(0.0f), true);
    ColliderId a = Make("A", glm::vec3(0.4f, 0.0f, 0.0f), false);
    Make("B", glm::vec3(-0.4f, 0.0f, 0.0f), false);
    ColliderId c = Make("C", glm::vec3(0.0f, 0.4f, 0.0f), false);
    ColliderId extra;
    // T destroys itself in its first callback: nobody hears of T afterwards.
    onEvent["T+A"] = [&] { world.DestroyCollider(t); };
    // A's own callback never comes; B disables C before C's pair is delivered; a new collider
    // made during delivery waits for the next step.
    EXPECT_EQ(StepAndTake(), (Events{"T+A"}));
    EXPECT_FALSE(world.IsAlive(t));

    t = Make("T2", glm::vec3(0.0f), true);
    onEvent["A+T2"] = [&] { world.DestroyCollider(a); };
    onEvent["B+T2"] = [&] {
        world.SetEnabled(c, false);
        extra = Make("E", glm::vec3(0.0f), false);
    };
    EXPECT_EQ(StepAndTake(), (Events{"A+T2", "B+T2", "T2+B"}));
    EXPECT_EQ(StepAndTake(), (Events{"T2+E", "E+T2"}));
    EXPECT_FALSE(world.IsAlive(a));

    // Stale handles do nothing.
    world.SetEnabled(a, true);
    world.DestroyCollider(a);
    EXPECT_FALSE(world.IsEnabled(a));
    EXPECT_EQ(world.CreationOrder(a), 0u);
    EXPECT_EQ(world.ColliderCount(), 4u);
}

}  // namespace
}  // namespace engine

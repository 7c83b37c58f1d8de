// Agents as components: the object follows its agent after each update, and an agent that is
// switched off follows its object.
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavScene.h"
#include "engine/nav/NavShapes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Tests how an agent component and its object lead each other. The engine is a member, so gtest
// builds a new one with each test's fixture, and tests reach the current scene through
// NavScene::Current() rather than holding it.
class NavMeshAgentTest : public ::testing::Test {
protected:
    Engine engine;

    NavMeshAgent* MakeAgent(glm::vec3 at) {
        GameObject* o = GameObject::Create("Walker");
        o->GetTransform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }

    void Run(float seconds) {
        // The time is rounded up to whole frames of 1/30 second, so even a very short positive
        // time steps the engine once.
        for (float t = 0; t < seconds; t += 1.0f / 30.0f) {
            engine.Step(1.0f / 30.0f);
        }
    }
};

TEST_F(NavMeshAgentTest, AgentMadeBeforeTheSurfaceIsPlacedWhenItIsBuiltAndWalksItsObject) {
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    EXPECT_FALSE(agent->IsOnNavMesh());
    NavScene::Current().Build(MakeDiscInSquareGeometry());
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    Run(3.0f);
    const glm::vec3 p = agent->GetTransform().Position();
    EXPECT_NEAR(p.x, 3.0f, 0.2f);
    EXPECT_NEAR(p.z, 0.0f, 0.2f);
    // The object turned toward its motion, along +X.
    EXPECT_GT(agent->GetTransform().Forward().x, 0.7f);
}

TEST_F(NavMeshAgentTest, DisabledAgentFollowsItsObjectAndIsPlacedThereAgain) {
    NavScene::Current().Build(MakeDiscInSquareGeometry());
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    // The agent goes off before its object is moved, because while it is on the object is the one
    // that follows.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    agent->GetTransform().SetPosition({-2, 0, 1});
    Run(0.2f);
    EXPECT_EQ(agent->GetTransform().Position(), glm::vec3(-2, 0, 1));
    agent->SetSpeed(1.0f);  // sticks while off
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Read from the crowd by id, not from the component, to show that the speed set while off
    // reached the simulation.
    EXPECT_FLOAT_EQ(NavScene::Current().Crowd().Params(agent->Id()).speed, 1.0f);
    Run(0.1f);
    // No destination was accepted, so the agent should stay where its object had been put.
    EXPECT_NEAR(agent->GetTransform().Position().x, -2.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, DestroyedAgentLeavesTheCrowd) {
    NavScene::Current().Build(MakeDiscInSquareGeometry());
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    // The id is copied first, since the component cannot be asked for it once its object is
    // destroyed.
    const NavAgentId id = agent->Id();
    agent->GetGameObject().Destroy();
    Run(0.1f);
    EXPECT_FALSE(NavScene::Current().Crowd().IsAlive(id));
}

}  // namespace
}  // namespace engine

// Navigation on the battle scene's stage, loaded from its document: the ring, the ground past
// its edge, and agents walking, pushed, warped and routed over it.
#include "tests/game/battle/BattleFixture.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavScene.h"

namespace game::testing {
namespace {

// Walks agents over the navigation mesh of the battle stage and queries that mesh directly. Setup
// takes the stage out of the scene document, instantiates it in an otherwise empty scene and steps
// once, which builds the mesh that the tests then reach through Nav(). Tests with an agent create
// it, step once so that it is placed on the mesh, and only then give it orders and run time
// forward.
class StageNavigationTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Only the stage of the battle scene, as its document describes it: the match around
        // it would bring characters or, online and unconnected, leave for the title at once.
        const auto text = engine::Resources::ReadText("Scenes/Battle2", ".json");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // stage.
        ASSERT_TRUE(text);
        const auto document = engine::Json::parse(*text);
        // Stays null when the document has no object named "Stage", which the is_object check
        // below turns into a clear failure.
        engine::Json stage;
        for (const auto& object : document["objects"]) {
            if (object.value("name", std::string()) == "Stage") {
                stage = object;
            }
        }
        ASSERT_TRUE(stage.is_object()) << "Battle2 has a Stage object";
        engine.CreateScene("Battle2");
        // The stage is wrapped as the root of a prefab document, so it is built by the ordinary
        // prefab path.
        ASSERT_NE(engine::Instantiate(*engine::Prefab::FromJson({{"kind", "prefab"}, {"root", stage}})),
                  nullptr);
        // The mesh is built as the scene starts, which takes this first step.
        Step();
        ASSERT_TRUE(engine::NavScene::Current().IsBuilt()) << "built when the scene starts";
    }

    // The tests rely on these values: about 0.3 seconds to full speed (3.5 / 12), and a stop
    // within 0.1 of the goal.
    engine::NavMeshAgent* MakeAgent(glm::vec3 at) {
        auto* o = engine::GameObject::Create("Walker");
        o->GetTransform().SetPosition(at);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        agent->radius = 0.4f;
        agent->speed = 3.5f;
        agent->acceleration = 12.0f;
        agent->stoppingDistance = 0.1f;
        return agent;
    }

    const engine::NavScene& Nav() { return engine::NavScene::Current(); }
};

TEST_F(StageNavigationTest, SamplingFindsTheRingTheGroundPastItAndNothingFarBeyond) {
    const std::uint32_t walkable = WalkableAreaMask();
    // Only the lowest bit is set, so the queries below consider a single area.
    EXPECT_EQ(walkable, 1u);
    const struct {
        const char* what;
        glm::vec3 point;
        float reach;
        bool found;
        float x;
    } cases[] = {
        {"centre", {0, 0, 0}, 0.5f, true, 0.0f},
        {"inside the ring", {4, 0.5f, 0}, 1.0f, true, 4.0f},
        {"just past the ring's edge", {6, 0, 0}, 0.5f, true, 6.0f},
        {"far out on the ground", {10, 0, 0}, 0.5f, true, 10.0f},
        {"past the ground, within reach", {14, 0, 0}, 3.0f, true, 11.6f},
        {"past the ground, out of reach", {14, 0, 0}, 1.0f, false, 0.0f},
    };
    // From x = 14 the nearest ground is at about 11.6, some 2.4 away: a reach of 3 finds it, a
    // reach of 1 does not.
    for (const auto& k : cases) {
        auto hit = Nav().SamplePosition(k.point, k.reach, walkable);
        ASSERT_EQ(hit.has_value(), k.found) << k.what;
        if (hit) {
            EXPECT_NEAR(hit->position.x, k.x, 0.4f) << k.what;
            EXPECT_NEAR(hit->position.y, 0.0f, 0.2f) << k.what;
        }
    }
}

TEST_F(StageNavigationTest, AgentWalksOffTheRingToItsDestinationAndStops) {
    engine::NavMeshAgent* agent = MakeAgent({0, 0, 0});
    Step();
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({8, 0, 2}));
    Step();
    EXPECT_EQ(agent->PathStatus(), engine::NavPathStatus::Complete);
    // The way is about 8.2 long, roughly 2.6 seconds at 3.5 with the run-up, so 5 seconds leave
    // time to arrive and come to rest.
    Run(5.0f);
    const glm::vec3 p = agent->GetTransform().Position();
    EXPECT_NEAR(p.x, 8.0f, 0.25f);
    EXPECT_NEAR(p.z, 2.0f, 0.25f);
    EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 5.5f) << "past the ring's edge";
    EXPECT_LT(glm::length(agent->Velocity()), 0.1f);
}

TEST_F(StageNavigationTest, VelocityWriteOverridesThenSteeringRecovers) {
    engine::NavMeshAgent* agent = MakeAgent({-4, 0, 0});
    Step();
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    Run(1.0f);
    // After one second the agent has covered about 3 of the 8 units, so it is at speed and far
    // from braking when the write comes.
    ASSERT_GT(agent->Velocity().x, 2.0f);
    // Sideways to the path and faster than the agent's own speed of 3.5, so steering could not
    // have produced it.
    agent->SetVelocity({0, 0, 8});
    EXPECT_NEAR(agent->Velocity().z, 8.0f, 1e-3f) << "the write replaces it at once";
    Step();
    EXPECT_GT(agent->Velocity().z, 5.0f) << "then changes by at most the acceleration";
    // The destination survives the velocity write: the agent turns back and arrives without being
    // given it again.
    Run(3.0f);
    const glm::vec3 p = agent->GetTransform().Position();
    EXPECT_NEAR(p.x, 4.0f, 0.3f);
    EXPECT_NEAR(p.z, 0.0f, 0.3f);
}

TEST_F(StageNavigationTest, WarpTeleportsOntoTheSurfaceAndClearsThePath) {
    engine::NavMeshAgent* agent = MakeAgent({0, 0, 0});
    Step();
    // Gives the agent a path under way, so that there is something for the warp to clear.
    agent->SetDestination({5, 0, 0});
    Step();
    // The target lies 2 above the ground; the agent must land on the surface at that x and z, not
    // hang at the given height.
    ASSERT_TRUE(agent->Warp({-3, 2, 3}));
    EXPECT_NEAR(agent->GetTransform().Position().x, -3.0f, 0.05f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 0.2f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    // A leftover path would pull the agent back towards x = 5 during this half second.
    Run(0.5f);
    EXPECT_NEAR(agent->GetTransform().Position().x, -3.0f, 0.05f) << "and it stays";
}

TEST_F(StageNavigationTest, PathsAcrossTheStageAreCompleteAndOffItInvalid) {
    const std::uint32_t walkable = WalkableAreaMask();
    auto across = Nav().CalculatePath({-10, 0, -10}, {10, 0, 10}, walkable);
    EXPECT_EQ(across.status, engine::NavPathStatus::Complete);
    // A path holds at least its start and its end; the last corner is checked as the place it
    // really leads to.
    ASSERT_GE(across.corners.size(), 2u);
    EXPECT_NEAR(across.corners.back().x, 10.0f, 0.2f);
    // The ground ends near x = 12, so 40 is far off it: the path is Invalid with no corners, not a
    // partial one to the edge.
    auto off = Nav().CalculatePath({0, 0, 0}, {40, 0, 0}, walkable);
    EXPECT_EQ(off.status, engine::NavPathStatus::Invalid);
    EXPECT_TRUE(off.corners.empty());

    engine::NavMeshAgent* agent = MakeAgent({0, 0, 0});
    Step();
    // The agent reports the same failure twice over, by the return value and by its path status.
    EXPECT_FALSE(agent->SetDestination({40, 0, 0}));
    EXPECT_EQ(agent->PathStatus(), engine::NavPathStatus::Invalid);
}

}  // namespace
}  // namespace game::testing

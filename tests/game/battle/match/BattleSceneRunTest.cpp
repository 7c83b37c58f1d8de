// The battle scene run headless: sixteen CPU characters chase one another over the stage for a
// minute of game time.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/match/LocalUnitRegistry.h"

#include <cmath>

namespace game::testing {
namespace {

class BattleSceneRunTest : public BattleFixture {};

TEST_F(BattleSceneRunTest, SixteenCpuCharactersWalkTheStageForAMinute) {
    ASSERT_TRUE(engine.LoadSceneNow("Battle2"));
    auto* registry = engine.FindFirstObjectOfType<LocalUnitRegistry>();
    ASSERT_NE(registry, nullptr);
    Step();
    const std::vector<Character2*> all = registry->Units();
    ASSERT_EQ(all.size(), 17u) << "sixteen CPU characters and the own one";
    std::vector<Character2*> cpus;
    for (Character2* c : all) {
        if (!c->IsOwnCharacter()) {
            cpus.push_back(c);
        }
    }
    ASSERT_EQ(cpus.size(), 16u);

    std::vector<float> travelled(cpus.size(), 0.0f);
    std::vector<glm::vec3> last;
    for (Character2* c : cpus) {
        last.push_back(c->GetTransform().Position());
    }
    int moving = 0;
    const int frames = static_cast<int>(60.0f / kFrame);
    for (int f = 0; f < frames; ++f) {
        Step();
        for (std::size_t i = 0; i < cpus.size(); ++i) {
            Character2& c = *cpus[i];
            const glm::vec3 p = c.GetTransform().Position();
            ASSERT_TRUE(engine::IsFinite(p)) << "frame " << f;
            // A scrum member rides on its scrum's agent; its own is off.
            const engine::NavMeshAgent* agent =
                c.IsScrumming() ? c.ScrumAgent() : c.navMeshAgent.Get();
            ASSERT_NE(agent, nullptr) << "frame " << f;
            ASSERT_TRUE(engine::IsFinite(agent->Velocity())) << "frame " << f;
            ASSERT_TRUE(agent->IsOnNavMesh()) << "frame " << f;
            ASSERT_TRUE(std::isfinite(c.movePointValue.Value()));
            travelled[i] += glm::length(p - last[i]);
            last[i] = p;
            moving += c.IsMoving() ? 1 : 0;
        }
    }
    for (std::size_t i = 0; i < cpus.size(); ++i) {
        EXPECT_FALSE(cpus[i]->isInit()) << i;
        // Nothing breaks a grapple up yet, so a pair may hold still for the whole run.
        // A ring-out ends a character's bout where it fell.
        EXPECT_TRUE(travelled[i] > 1.0f || cpus[i]->IsScrumming() || cpus[i]->IsLose())
            << "character " << i << " walked, grapples or rang out";
        const glm::vec3 p = cpus[i]->GetTransform().Position();
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 12.0f) << "still on the stage";
        auto onMesh = engine::NavScene::Current().SamplePosition(p, 0.3f, WalkableAreaMask());
        EXPECT_TRUE(onMesh.has_value()) << i;
    }
    EXPECT_GT(moving, 0);
}

}  // namespace
}  // namespace game::testing

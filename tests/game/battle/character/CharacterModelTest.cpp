// The character's data and lifecycle: creation in and out of a battle, rank and mass,
// stamina, the tired state and the speed factors.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/character/CharaBehaviourTree.h"

#include <cmath>

namespace game::testing {
namespace {

// Drives one character through the battle fixture and reads back what its observable fields cause
// elsewhere. Tests write rank, stamina, state or speed factors directly, and the character answers
// on its agent, animator, avatar and behaviour tree. Most of these answers are checked straight
// after the write, while stamina regeneration and delayed activation need the engine stepped. A
// battle scene has to exist before the spawn, because a character created without one subscribes
// to nothing and stays disabled.
class CharacterModelTest : public BattleFixture {};

TEST_F(CharacterModelTest, CreatedInABattleItWaitsInInitWithItsDefaultsSaved) {
    MakeBattleScene();
    Character2* c = Spawn("Usagi", {2.0f, 0.7f, -1.0f});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Enabled());
    EXPECT_TRUE(c->isInit());
    EXPECT_EQ(c->UnitManager(), units);
    // The spawn height of 0.7 is dropped: the stored move point lies on the ground plane at y 0.
    EXPECT_EQ(c->NextMovePos(), glm::vec3(2.0f, 0.0f, -1.0f));
    EXPECT_FALSE(c->avatar->ActiveSelf());
    EXPECT_FALSE(c->behaviourTree->Enabled());
    EXPECT_EQ(c->playerRank.Value(), 16);
    // The agent's own speed becomes the Base entry, so the product of factors returns to it once
    // the others are removed.
    ASSERT_NE(c->speedFactors.TryGet(SpeedFactor::Base), nullptr);
    EXPECT_FLOAT_EQ(*c->speedFactors.TryGet(SpeedFactor::Base), c->navMeshAgent->speed);
    EXPECT_FLOAT_EQ(c->DefaultAcceleration(), c->navMeshAgent->acceleration);
    EXPECT_EQ(c->DefaultAvoidancePriority(), c->navMeshAgent->avoidancePriority);
    Step();
    EXPECT_FLOAT_EQ(c->Mass(), 1.0f) << "rank 16 stands for a rank not yet known";

    c->ActivateInternal("Hana", 0);
    c->SetIdleState();
    EXPECT_TRUE(c->avatar->ActiveSelf());
    EXPECT_EQ(c->Nickname(), "Hana");
    EXPECT_TRUE(c->behaviourTree->Enabled()) << "offline, every character but the own one";
    c->ActivateInternal("", 0);
    EXPECT_EQ(c->Nickname(), "Hana") << "an empty name keeps the one stored";
}

TEST_F(CharacterModelTest, CreatedOutsideABattleItStaysInert) {
    engine.CreateScene("Start2");
    // This scene has units as well, so the null manager below comes from the scene not being a
    // battle rather than from there being none to find.
    engine::GameObject::Create("Units")->AddComponent<TestUnits>();
    Character2* c = Spawn("Kaeru", {0, 0, 0});
    ASSERT_NE(c, nullptr);
    Step(5);
    EXPECT_FALSE(c->Enabled());
    EXPECT_EQ(c->UnitManager(), nullptr);
    EXPECT_EQ(c->playerRank.Value(), 0);
    EXPECT_TRUE(c->avatar->ActiveSelf());
    EXPECT_EQ(c->movePointValue.ObserverCount(), 0u);
    EXPECT_EQ(c->playerRank.ObserverCount(), 0u);
    EXPECT_EQ(c->speedFactors.Count(), 0u);
    EXPECT_FALSE(c->behaviourTree->Enabled());
}

TEST_F(CharacterModelTest, MassFollowsTheRank) {
    MakeBattleScene();
    Character2* c = SpawnActive({0, 0, 0});
    // The values follow 1 + (16 - rank) / 16. Rank 8 gives 1 + 8 / 16 = 1.5, and rank 16 gives
    // exactly 1.
    const struct {
        int rank;
        float mass;
    } cases[] = {{1, 1.9375f}, {15, 1.0625f}, {8, 1.5f}, {16, 1.0f}};
    for (const auto& k : cases) {
        c->playerRank.SetValue(k.rank);
        EXPECT_FLOAT_EQ(c->Mass(), k.mass) << "rank " << k.rank;
    }
}

TEST_F(CharacterModelTest, StaminaRegeneratesPerPhysicsStepByStateAndStaysWithinBounds) {
    MakeBattleScene();
    Character2* c = SpawnActive({0, 0, 0});
    auto* scrumObject = engine::GameObject::Create("Scrum");
    Scrum* scrum = scrumObject->AddComponent<Scrum>();
    // A step adds 0.0005 when idle or down, 0.00025 when moving or damaged, and 0.00015 in a scrum
    // whatever the state. The result is then held within 0.2 and 1: 0.9998 + 0.0005 would be
    // 1.0003 and ends at 1, while -3 is lifted to 0.2 in a single step.
    const struct {
        const char* what;
        CharaState state;
        bool scrumming;
        float before;
        float after;
    } cases[] = {
        {"idle", CharaState::Idle, false, 0.5f, 0.5005f},
        {"down", CharaState::Down, false, 0.5f, 0.5005f},
        {"moving", CharaState::Move, false, 0.5f, 0.50025f},
        {"damaged", CharaState::Damage, false, 0.5f, 0.50025f},
        {"in a scrum, even idle", CharaState::Idle, true, 0.5f, 0.50015f},
        {"after a throw left it too low", CharaState::Nage, false, 0.1f, 0.2f},
        {"far below", CharaState::Idle, false, -3.0f, 0.2f},
        {"nearly full", CharaState::Idle, false, 0.9998f, 1.0f},
        {"full", CharaState::Idle, false, 1.0f, 1.0f},
    };
    for (const auto& k : cases) {
        c->stateProperty.SetValue(k.state);
        // Every case writes the scrum, if only with an empty reference, so the scrum case does not
        // slow the ones after it.
        c->currentScrum.SetValue(k.scrumming ? engine::Ref<Scrum>(scrum) : engine::Ref<Scrum>());
        c->movePointValue.SetValue(k.before);
        engine.Step(engine::Time::FixedDeltaTime());  // one physics step
        EXPECT_NEAR(c->movePointValue.Value(), k.after, 1e-6f) << k.what;
    }
}

TEST_F(CharacterModelTest, CrossingTheTiredLineAppliesTheFactorOnceAndRecoveringRemovesIt) {
    MakeBattleScene();
    Character2* c = SpawnActive({0, 0, 0});
    const float base = c->navMeshAgent->speed;
    int added = 0;
    // Subscribed after the spawn, so the count covers just the additions caused by the stamina
    // changes below.
    auto watch = c->speedFactors.ObserveAdd().Subscribe(
        [&](const auto& e) { added += e.key == SpeedFactor::Tired ? 1 : 0; });

    c->movePointValue.SetValue(0.3f);
    EXPECT_FALSE(c->IsTired()) << "0.3 itself is not tired";
    c->movePointValue.SetValue(0.29f);
    EXPECT_TRUE(c->IsTired());
    EXPECT_EQ(added, 1);
    EXPECT_FLOAT_EQ(c->navMeshAgent->speed, base * 0.5f);
    EXPECT_FLOAT_EQ(c->animator->Speed(), 0.6f);

    // Both values lie between the floor of 0.2 and the tired line of 0.3, one falling and one
    // rising, so neither crosses the line.
    c->movePointValue.SetValue(0.21f);
    c->movePointValue.SetValue(0.25f);
    EXPECT_EQ(added, 1) << "staying below changes nothing";
    EXPECT_FLOAT_EQ(c->navMeshAgent->speed, base * 0.5f);

    c->movePointValue.SetValue(0.31f);
    EXPECT_EQ(c->speedFactors.TryGet(SpeedFactor::Tired), nullptr);
    EXPECT_FLOAT_EQ(c->navMeshAgent->speed, base);
    EXPECT_FLOAT_EQ(c->animator->Speed(), 1.0f);
    // The handler writes to a local by reference, so the subscription must end before that local
    // goes out of scope.
    watch.Dispose();
}

TEST_F(CharacterModelTest, SpeedIsTheProductOfFactorsRecomputedOnlyWhenTheirCountChanges) {
    MakeBattleScene();
    Character2* c = SpawnActive({0, 0, 0});
    const float base = c->navMeshAgent->speed;
    // The steps build on each other, so their order matters. After the replacement the factors
    // multiply to 0, but two extra entries remain and the speed stays at a quarter. Removing Tired
    // changes the count, and only then does the 0 take effect. Removing Holding leaves Base alone.
    const struct {
        const char* what;
        bool remove;
        SpeedFactor key;
        float value;
        float speed;
    } steps[] = {
        {"holding", false, SpeedFactor::Holding, 0.5f, base * 0.5f},
        {"tired too", false, SpeedFactor::Tired, 0.5f, base * 0.25f},
        // Holding while back-attacked replaces the entry: the count stays, so does the speed.
        {"holding replaced by 0", false, SpeedFactor::Holding, 0.0f, base * 0.25f},
        {"no longer tired", true, SpeedFactor::Tired, 0.0f, 0.0f},
        {"let go", true, SpeedFactor::Holding, 0.0f, base},
    };
    for (const auto& s : steps) {
        if (s.remove) {
            c->speedFactors.Remove(s.key);
        } else {
            c->speedFactors.Set(s.key, s.value);
        }
        EXPECT_FLOAT_EQ(c->navMeshAgent->speed, s.speed) << s.what;
    }
}

TEST_F(CharacterModelTest, ActivationWaitsForTheOwnCharacterToLeaveInit) {
    MakeBattleScene();
    Character2* own = Spawn("Kaeru", {0, 0, 0});
    Character2* cpu = Spawn("Usagi", {2, 0, 0});
    units->own = own;
    // The waiting character comes before the own one in the list, and the wait has to hold in that
    // order too.
    units->units = {cpu, own};
    Step();
    cpu->Activate("", 0, false);
    Step(3);
    EXPECT_TRUE(cpu->isInit()) << "the own character is still in Init";
    // Leaving Init takes both calls here. The step after them lets the pending activation notice
    // the change and finish.
    own->ActivateInternal("", 0);
    own->SetIdleState();
    Step();
    EXPECT_TRUE(cpu->IsIdling());
    EXPECT_TRUE(cpu->avatar->ActiveSelf());
    EXPECT_TRUE(cpu->behaviourTree->Enabled());
    EXPECT_FALSE(own->behaviourTree->Enabled());
}

}  // namespace
}  // namespace game::testing

// Animation components read from documents and advanced by the frame loop on game time.
#include "engine/anim/AnimComponents.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AnimComponentsTest : public ::testing::Test {
protected:
    // The prefab test names its component by the text "Animator", so the types are registered
    // before any test body runs. The engine member already exists by then, since the fixture is
    // constructed before SetUp.
    void SetUp() override { RegisterAnimComponents(); }
    Engine engine;
};

TEST_F(AnimComponentsTest, AnimatorFromATemplateRunsItsControllerWithTheFrames) {
    auto prefab = Prefab::FromJson(
        {{"kind", "prefab"},
         {"root",
          {{"name", "Chara"},
           {"components", {{{"type", "Animator"}, {"controller", "Animations/Chara"}}}}}}});
    GameObject* chara = Instantiate(*prefab);
    auto* animator = chara->GetComponent<AnimatorComponent>();
    ASSERT_NE(animator->Runtime(), nullptr);
    const std::string start = animator->Runtime()->CurrentStateName();
    EXPECT_TRUE(animator->SetTrigger("to walk"));
    engine.Step(0.05f);
    engine.Step(0.2f);
    EXPECT_EQ(animator->Runtime()->CurrentStateName(), "Walk") << "from " << start;
    animator->SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(animator->Runtime()->Speed(), 0.5f);
}

TEST_F(AnimComponentsTest, ParticleSystemPlaysOnEnableAndEndsAfterItsCycle) {
    GameObject* fx = GameObject::Create("Fx");
    // The object is inactive while the component is added and set up, so playback starts at the
    // activation below with these values already in place.
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystemComponent>();
    ps->duration = 0.5f;
    ps->startLifetime = 0.2f;
    fx->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    // Ten steps of 0.1 s make 1.0 s, past the 0.5 s duration plus the 0.2 s lifetime of the last
    // particles.
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.1f);
    }
    EXPECT_FALSE(ps->IsAlive());
    // Paused game time pauses the simulation.
    fx->SetActive(false);
    fx->SetActive(true);
    // The same ten steps that ended the effect above must now leave it alive, because scaled time
    // does not move.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.1f);
    }
    EXPECT_TRUE(ps->IsAlive());
    // The scale is set through a static call, not on the fixture's engine, so the test puts it
    // back itself.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimComponentsTest, ControllerAssetOfAnotherKindIsNone) {
    EXPECT_EQ(Resources::Load<AnimatorControllerAsset>("Animations/Missing"), nullptr);
    EXPECT_NE(Resources::Load<AnimatorControllerAsset>("Animations/Chara"), nullptr);
}

}  // namespace
}  // namespace engine

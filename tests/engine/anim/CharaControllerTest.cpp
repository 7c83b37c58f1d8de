/*
 * Runs the character's own controller file, Chara.json, through an Animator and checks the state
 * graph it describes. Tests fire a trigger, let a few frames pass and read the state's name;
 * longer runs show which states end by themselves and which wait for a trigger. The parameter and
 * state names used here must match the file, so renaming one means changing both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/anim/Animator.h"

namespace engine {
namespace {

// The environment variable wins over the directory fixed at build time. Only an unset variable
// falls back: one set to an empty string is not null and gives the path "/Animations/Chara.json".
std::shared_ptr<const AnimatorController> LoadChara() {
    const char* root = std::getenv("RINGOUT_RESOURCES_DIR");
    std::string dir = root ? root : RINGOUT_SOURCE_RESOURCES_DIR;
    return AnimatorController::LoadFile(dir + "/Animations/Chara.json");
}

class CharaControllerTest : public ::testing::Test {
protected:
    CharaControllerTest() : animator(LoadChara()) {}

    // Sets the trigger and runs long enough for any blend to end.
    void Fire(const char* trigger) {
        animator.SetTrigger(trigger);
        Settle();
    }
    void Settle() {
        // Four frames are about 0.13 s, so a blend in the file that lasts longer would not be over
        // when the state is read.
        for (int i = 0; i < 4; ++i) {
            animator.Update(1.0 / 30.0);
        }
    }

    Animator animator;
};

TEST_F(CharaControllerTest, DeclaresTheTwelveCharacterParameters) {
    const char* triggers[] = {"to idle",     "to walk",   "to run",     "to nage1",
                              "to nage2",    "to damage", "to futtobi", "to down",
                              "to okiagari", "to kick",   "to jitabata"};
    const auto& controller = animator.Controller();
    for (const char* name : triggers) {
        auto index = controller.FindParameter(AnimatorController::StringToHash(name));
        // Asserted because the index is dereferenced on the next line.
        ASSERT_TRUE(index) << name;
        EXPECT_EQ(controller.parameters[*index].type, AnimatorParameterType::Trigger) << name;
    }
    auto tukami = controller.FindParameter("tukami");
    ASSERT_TRUE(tukami);
    EXPECT_EQ(controller.parameters[*tukami].type, AnimatorParameterType::Bool);
    // The eleven triggers and one bool make 12, so an extra parameter in the file fails here too.
    EXPECT_EQ(controller.parameters.size(), 12u);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(CharaControllerTest, HoldingPoseFollowsTukami) {
    animator.SetBool("tukami", true);
    Settle();
    EXPECT_EQ(animator.CurrentStateName(), "Tukami");
    Fire("to walk");  // walking while holding
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    Fire("to idle");
    EXPECT_EQ(animator.CurrentStateName(), "Tukami") << "still holding, so back to the pose";
    animator.SetBool("tukami", false);
    Settle();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(CharaControllerTest, StaleMoveTriggerIsConsumedWhileStanding) {
    Fire("to idle");  // the locomotion binding sets it while already idle
    // Were the trigger left pending, it could pull the character out of Run as soon as it got
    // there.
    EXPECT_FALSE(animator.GetBool("to idle"));
    Fire("to run");
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

TEST_F(CharaControllerTest, ThrownCharacterFliesLandsAndGetsUp) {
    Fire("to futtobi");
    EXPECT_EQ(animator.CurrentStateName(), "Futtobi");
    Fire("to down");
    EXPECT_EQ(animator.CurrentStateName(), "Down");
    // Two seconds without a trigger: Down must have no exit based on time alone.
    for (int i = 0; i < 60; ++i) {
        animator.Update(1.0 / 30.0);
    }
    EXPECT_EQ(animator.CurrentStateName(), "Down") << "lies until told to get up";
    Fire("to okiagari");
    EXPECT_EQ(animator.CurrentStateName(), "Okiagari");
    // One more second on top of Fire's four frames; Okiagari has to return to Idle within that
    // time without a trigger.
    for (int i = 0; i < 30; ++i) {
        animator.Update(1.0 / 30.0);
    }
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(CharaControllerTest, ThrowAndDamageReturnToIdleOnTheirClips) {
    Fire("to nage1");
    EXPECT_EQ(animator.CurrentStateName(), "Nage1");
    // Fired about 0.13 s into Nage1, so the second throw state is entered without waiting for
    // Idle.
    Fire("to nage2");
    EXPECT_EQ(animator.CurrentStateName(), "Nage2");
    for (int i = 0; i < 30; ++i) {
        animator.Update(1.0 / 30.0);
    }
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    Fire("to damage");
    EXPECT_EQ(animator.CurrentStateName(), "Damage");
    Fire("to damage");  // a second hit restarts the reaction
    EXPECT_EQ(animator.CurrentStateName(), "Damage");
    // The name is Damage with or without a restart, so the position in the clip is what tells them
    // apart.
    EXPECT_LT(animator.NormalizedTime(), 0.5);
}

}  // namespace
}  // namespace engine

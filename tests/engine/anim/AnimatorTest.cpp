/*
 * Drives an Animator through one small controller and checks which state it is in, which notices
 * it sends and what becomes of its parameters. Each test starts with a fresh animator in A. The
 * usual order is Play to reach a state, then setting parameters, then Update, which moves time and
 * takes the transitions. Step sizes are chosen to land just before, on or after an exit point or
 * the end of a blend.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Log.h"

namespace engine {
namespace {

// A: "go" -> B; B: "go" -> C; Clip (1 s) ends into Next; Loop (1 s, looping) offers its exit at
// half of each loop once "leave" is true; Slow blends into Next over 0.5 s on "go".
constexpr const char* kDoc = R"({
  "parameters": [
    {"name": "go", "type": "trigger"},
    {"name": "leave", "type": "bool"},
    {"name": "power", "type": "float", "default": 0.5},
    {"name": "count", "type": "int"}
  ],
  "defaultState": "A",
  "states": [
    {"name": "A", "length": 1.0, "loop": true},
    {"name": "B", "length": 1.0, "loop": true},
    {"name": "C", "length": 1.0, "loop": true},
    {"name": "Clip", "length": 1.0},
    {"name": "Loop", "length": 1.0, "loop": true},
    {"name": "Slow", "length": 2.0, "loop": true},
    {"name": "Next", "length": 1.0, "loop": true}
  ],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"trigger": "go"}]},
    {"from": "B", "to": "C", "conditions": [{"trigger": "go"}]},
    {"from": "C", "to": "A", "conditions": [{"float": "power", "greater": 0.75}]},
    {"from": "C", "to": "B", "conditions": [{"int": "count", "equals": 3}]},
    {"from": "Clip", "to": "Next", "exitTime": 1.0},
    {"from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [{"bool": "leave", "equals": true}]},
    {"from": "Slow", "to": "Next", "duration": 0.5, "conditions": [{"trigger": "go"}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // The listeners are added once the animator is built, so the initial entry into A is not in
    // events; the first recorded notice is the exit from A.
    AnimatorTest() : animator(AnimatorController::Parse(kDoc)) {
        animator.AddStateExitListener(
            [this](const std::string& s) { events.push_back("exit " + s); });
        animator.AddStateEnterListener(
            [this](const std::string& s) { events.push_back("enter " + s); });
    }
    Animator animator;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnly) {
    animator.SetTrigger("go");
    animator.Update(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    // GetBool on a trigger tells whether it is still pending.
    EXPECT_FALSE(animator.GetBool("go"));
    // B also leaves on "go", so a trigger that survived the first step would carry the animator on
    // to C here.
    animator.Update(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "B") << "one trigger must not take two transitions";

    // A trigger no transition wants stays set until it is reset.
    animator.Play("Next");
    // Next has no outgoing transitions, so nothing can consume the trigger.
    animator.SetTrigger("go");
    animator.Update(0.1);
    EXPECT_TRUE(animator.GetBool("go"));
    animator.ResetTrigger("go");
    EXPECT_FALSE(animator.GetBool("go"));
    animator.Play("A");
    // A leaves on "go", so staying in A proves that the reset really cleared it.
    animator.Update(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(AnimatorTest, ExitTimeFollowsClipLengthAndSpeed) {
    struct Case {
        float speed;
        double secondsBeforeExit;
    };
    // Clip lasts 1 s and exits at normalised time 1.0, so the wait is 1 / speed: 2 s at half
    // speed, 0.5 s at double.
    for (Case c : {Case{1.0f, 1.0}, Case{0.5f, 2.0}, Case{2.0f, 0.5}}) {
        SCOPED_TRACE(c.speed);
        animator.Play("Clip");
        animator.SetSpeed(c.speed);
        double step = 0.125;
        double elapsed = 0.0;
        // Stops one step short of the exit. At speed 2 that is three steps, 0.375 s, where the
        // normalised time is 1 - 0.125 / 0.5 = 0.75. A step of 0.125 is exact in binary, so the
        // sums carry no rounding error.
        while (elapsed + step < c.secondsBeforeExit) {
            animator.Update(step);
            elapsed += step;
            ASSERT_EQ(animator.CurrentStateName(), "Clip") << "left early at " << elapsed;
        }
        EXPECT_NEAR(animator.NormalizedTime(), 1.0 - step / c.secondsBeforeExit, 1e-9);
        // This step lands exactly on the exit time, which has to count as reached.
        animator.Update(step);
        EXPECT_EQ(animator.CurrentStateName(), "Next");
    }
}

TEST_F(AnimatorTest, LoopingStateOffersItsExitOncePerLoop) {
    // From 0.25 the first step ends at 0.75, past the exit point at 0.5. Once "leave" turns true
    // the chance for this loop is gone, and the next one comes at 1.5, since normalised time keeps
    // counting across loops.
    animator.Play("Loop", 0.25);
    animator.Update(0.5);  // crosses 0.5, but "leave" is false
    EXPECT_EQ(animator.CurrentStateName(), "Loop");
    animator.SetBool("leave", true);
    animator.Update(0.5);  // 1.25: no crossing of a half in this step
    EXPECT_EQ(animator.CurrentStateName(), "Loop");
    animator.Update(0.25);  // reaches 1.5
    EXPECT_EQ(animator.CurrentStateName(), "Next");
}

TEST_F(AnimatorTest, NoticesComeExitThenEnterAlsoWhenAListenerPlaysAnotherState) {
    animator.SetTrigger("go");
    animator.Update(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"exit A", "enter B"}));

    events.clear();
    bool redirected = false;
    // Calls Play from inside a notice. The flag limits this to one redirect. The expected list
    // shows that "enter C" still comes before "exit C", so listeners never see a state left before
    // it was entered.
    animator.AddStateEnterListener([&](const std::string& s) {
        if (s == "C" && !redirected) {
            redirected = true;
            animator.Play("Next");
        }
    });
    // The first half of the test left the animator in B, so this trigger leads to C.
    animator.SetTrigger("go");
    animator.Update(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"exit B", "enter C", "exit C", "enter Next"}));
    EXPECT_EQ(animator.CurrentStateName(), "Next");
}

TEST_F(AnimatorTest, PlayJumpsToNormalisedTimeAndRefusesUnknownStates) {
    EXPECT_TRUE(animator.Play("Clip", 0.5));
    EXPECT_DOUBLE_EQ(animator.NormalizedTime(), 0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"exit A", "enter Clip"}));
    // Half of the 1 s clip was skipped by Play, so 0.5 s is enough to reach its exit.
    animator.Update(0.5);
    EXPECT_EQ(animator.CurrentStateName(), "Next");

    LogCapture log;
    // A refused Play returns false, logs the name and leaves the current state alone.
    EXPECT_FALSE(animator.Play("Nowhere"));
    EXPECT_EQ(animator.CurrentStateName(), "Next");
    EXPECT_TRUE(log.Contains("\"Nowhere\""));
}

TEST_F(AnimatorTest, BlendDelaysFurtherTransitionsAndRebindRestores) {
    animator.Play("Slow");
    animator.SetTrigger("go");
    // A step of zero still evaluates conditions, so the blend starts with none of its 0.5 s used.
    // The target already counts as the current state while the blend runs; the two steps of 0.25 s
    // below complete it.
    animator.Update(0.0);
    EXPECT_EQ(animator.CurrentStateName(), "Next");
    EXPECT_TRUE(animator.IsInTransition());
    animator.Update(0.25);
    EXPECT_TRUE(animator.IsInTransition());
    animator.Update(0.25);
    EXPECT_FALSE(animator.IsInTransition());

    // Gives Rebind something to undo: a changed float and a pending trigger.
    animator.SetFloat("power", 2.0f);
    animator.SetTrigger("go");
    events.clear();
    animator.Rebind();
    EXPECT_EQ(animator.CurrentStateName(), "A");
    EXPECT_FALSE(animator.GetBool("go"));
    EXPECT_FLOAT_EQ(animator.GetFloat("power"), 0.5f);
    // Rebind announces only the entry into the default state, with no exit notice for Next.
    EXPECT_EQ(events, (std::vector<std::string>{"enter A"}));
}

TEST_F(AnimatorTest, NumericConditionsAndParameterLookups) {
    animator.Play("C");
    // C has two ways out, and both just fail: 0.75 is not strictly greater than 0.75, and 2 is not
    // 3.
    animator.SetFloat("power", 0.75f);  // not greater
    animator.SetInteger("count", 2);
    animator.Update(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "C");
    // Setting by hash must reach the same parameter as setting by name. With the count at 3, C
    // goes to B.
    animator.SetInteger(AnimatorController::StringToHash("count"), 3);
    animator.Update(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "B");

    LogCapture log;
    // A setter of the wrong type is refused and changes nothing, so "go" still reads false below.
    EXPECT_FALSE(animator.SetBool("go", true)) << "a trigger is not a bool";
    EXPECT_FALSE(animator.SetTrigger("missing"));
    EXPECT_FALSE(animator.GetBool("go"));
    EXPECT_TRUE(log.Contains("\"missing\" does not exist"));
}

}  // namespace
}  // namespace engine

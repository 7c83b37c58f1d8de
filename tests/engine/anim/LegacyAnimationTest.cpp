/*
 * Checks a player of named clips, each known only by a length and a loop flag. Update moves the
 * time on, scaled by the speed; a plain clip ends at its length, while a looping one wraps until
 * it is stopped.
 */
#include "engine/anim/LegacyAnimation.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LegacyAnimationTest, PlaysNamedClipUntilItsLength) {
    LegacyAnimation animation;
    animation.AddClip("PlayerStatus@Rankup", 1.5);
    animation.AddClip("Blink", 0.5, true);
    EXPECT_EQ(animation.ClipLength("PlayerStatus@Rankup"), 1.5);
    EXPECT_FALSE(animation.ClipLength("Other"));

    ASSERT_TRUE(animation.Play("PlayerStatus@Rankup"));
    animation.Update(1.25);
    EXPECT_TRUE(animation.IsPlaying("PlayerStatus@Rankup"));
    EXPECT_FALSE(animation.IsPlaying("Blink"));
    // 1.25 + 0.25 is exactly the clip's length, and reaching it counts as the end.
    animation.Update(0.25);
    EXPECT_FALSE(animation.IsPlaying());

    ASSERT_TRUE(animation.Play("Blink"));
    // Twenty loops of 0.5 s take 10 s, which leaves 0.25 s as the time within the clip.
    animation.Update(10.25);
    EXPECT_TRUE(animation.IsPlaying("Blink")) << "a looping clip plays until stopped";
    EXPECT_DOUBLE_EQ(animation.Time(), 0.25);
    animation.Stop();
    EXPECT_FALSE(animation.IsPlaying());
}

TEST(LegacyAnimationTest, DefaultClipSpeedAndUnknownNames) {
    LegacyAnimation animation;
    EXPECT_FALSE(animation.Play()) << "nothing to play";
    animation.AddClip("Intro", 1.0);
    animation.SetSpeed(0.5f);
    ASSERT_TRUE(animation.Play());
    // At half speed 1.5 s plays 0.75 s of the clip; the next 0.5 s brings it to its full 1.0 s.
    animation.Update(1.5);
    EXPECT_TRUE(animation.IsPlaying("Intro"));
    animation.Update(0.5);
    EXPECT_FALSE(animation.IsPlaying());

    EXPECT_FALSE(animation.Play("Missing"));
    EXPECT_FALSE(animation.IsPlaying());
}

}  // namespace
}  // namespace engine

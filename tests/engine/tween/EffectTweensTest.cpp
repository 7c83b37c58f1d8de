/*
 * Runs the punch, jump and shake tweens on local vectors and checks their shape while they move
 * and their value when they stop. The tweens reach the vector through a getter and a setter, and
 * an OnUpdate callback samples it to collect extremes, because the end value alone says nothing
 * about the path. End positions are compared exactly, since an effect that left a small residue
 * would shift its target further with each use.
 */
#include "engine/tween/Tweens.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>

namespace engine {
namespace {

using EffectTweensTest = testing::TweenFixture;

struct PunchCase {
    float duration;
    int vibrato;
    float elasticity;
    float dt;
};

// The tween fixture supplies the test base, so only the parameter interface is added here.
class PunchTest : public EffectTweensTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTest, SwingsAndEndsExactlyAtItsStartValue) {
    const auto& c = GetParam();
    // The axes differ and are not exact in binary, so leftovers from adding and subtracting
    // offsets would show up in the exact comparison.
    const glm::vec3 start(1.3f, 0.7f, 1.1f);
    glm::vec3 scale = start;
    float highest = 0.0f, lowest = 0.0f;
    auto t = Tweens::Punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; },
                           glm::vec3(0.15f), c.duration, c.vibrato, c.elasticity);
    t->OnUpdate([&] {
        // The punch is equal on all axes, so x alone is enough to measure the swing on either side
        // of the start.
        highest = std::max(highest, scale.x - start.x);
        lowest = std::min(lowest, scale.x - start.x);
    });
    // The extra 0.1 s makes sure the last step passes the end whatever the step size.
    Run(c.duration + 0.1f, c.dt);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(scale, start);  // exactly, not nearly
    // A coarse step such as 1/30 s can miss the top of a swing, so only a third of the 0.15 punch
    // is demanded.
    EXPECT_GT(highest, 0.05f);
    EXPECT_LE(highest, 0.15f + 1e-6f);
    // Elasticity is how far the swings reach past the start on the other side.
    EXPECT_GE(lowest, -0.15f * c.elasticity - 1e-6f);
    // Without elasticity the value must not dip below the start at all, so no rounding margin is
    // given.
    if (c.elasticity == 0.0f) {
        EXPECT_EQ(lowest, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Squashes, PunchTest,
                         ::testing::Values(PunchCase{0.3f, 10, 1.0f, 1.0f / 30},
                                           PunchCase{0.2f, 10, 1.0f, 0.005f},
                                           PunchCase{0.6f, 6, 1.0f, 0.017f},
                                           PunchCase{0.5f, 10, 0.0f, 0.01f},
                                           PunchCase{0.5f, 10, 0.5f, 0.013f}));

TEST_F(EffectTweensTest, PunchKilledWithCompletionRestoresTheStart) {
    glm::vec3 scale(1.0f);
    auto t = Tweens::Punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; },
                           glm::vec3(0.1f), 0.6f, 10, 1.0f);
    Run(0.05f, 0.01f);
    EXPECT_NE(scale, glm::vec3(1.0f));
    // The kill comes at 0.05 s of 0.6 s, in the middle of a swing. Asking for completion has to
    // put the start value back.
    t->Kill(true);
    EXPECT_EQ(scale, glm::vec3(1.0f));
}

TEST_F(EffectTweensTest, JumpArcsToItsPowerAndLands) {
    struct Case {
        int jumps;
        float power;
    };
    for (const Case c : {Case{1, 0.4f}, Case{3, 2.0f}}) {
        glm::vec3 p(0.0f, 1.0f, 0.0f);
        // The end has the same height as the start, so the top of the arc is simply 1 + power.
        const glm::vec3 end(4.0f, 1.0f, -2.0f);
        float peak = -1e9f;
        int landings = 0;
        float previous = p.y;
        bool rising = false;
        auto t = Tweens::Jump([&] { return p; }, [&](const glm::vec3& v) { p = v; }, end, c.power,
                              c.jumps, 1.2f);
        t->SetEase(Ease::Linear).OnUpdate([&] {
            peak = std::max(peak, p.y);
            // A hop is counted at the first sample that falls after a rise, so three jumps need
            // three separate tops.
            if (rising && p.y < previous)
                ++landings;  // passed a top
            rising = p.y > previous;
            previous = p.y;
        });
        Run(1.25f, 0.005f);
        EXPECT_EQ(p, end);
        // The margin scales with the power because samples may fall slightly beside the top:
        // 0.0004 for 0.4 and 0.002 for 2.0.
        EXPECT_NEAR(peak, 1.0f + c.power, 1e-3f * c.power) << c.jumps;
        EXPECT_EQ(landings, c.jumps);
    }
}

TEST_F(EffectTweensTest, JumpPeaksHalfWayThroughEachHop) {
    glm::vec3 p(0.0f);
    Tweens::Jump([&] { return p; }, [&](const glm::vec3& v) { p = v; }, glm::vec3(2, 0, 0), 0.4f, 1,
                 0.24f)
        ->SetEase(Ease::Linear);
    // One step of 0.12 s lands exactly in the middle of the 0.24 s hop, where the arc is at full
    // power and linear x is half of 2.
    Tweens::Update(0.12f, 0.12f);
    EXPECT_NEAR(p.y, 0.4f, 1e-5f);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
}

TEST_F(EffectTweensTest, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    const glm::vec3 start(5.0f, 5.0f, 0.0f);
    glm::vec3 p = start;
    bool moved = false, inside = true;
    auto t = Tweens::Shake([&] { return p; }, [&](const glm::vec3& v) { p = v; }, 0.5f,
                           glm::vec3(0.3f, 0.3f, 0.0f));
    t->OnUpdate([&] {
        const glm::vec3 d = glm::abs(p - start);
        moved = moved || d.x > 0.0f;
        // The z strength is 0, so z must not move by even a rounding error, while x and y get a
        // small margin.
        inside = inside && d.x <= 0.3f + 1e-6f && d.y <= 0.3f + 1e-6f && d.z == 0.0f;
    });
    Run(0.6f, 1.0f / 30);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(inside);
    EXPECT_EQ(p, start);
}

}  // namespace
}  // namespace engine

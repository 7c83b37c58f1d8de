/*
 * Compares Evaluate with expected values computed here in double precision, one parameterised test
 * per curve and progress value. Cases() supplies hand-picked points inside the range and then adds
 * both end points for the whole run of enumerators. Two plain tests cover what the table doesn't:
 * the midpoint shared by the in-out curves and the clamping of progress.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// One sample point. Both numbers are doubles, and t is narrowed to float only when Evaluate is
// called.
struct EaseCase {
    Ease ease;
    double t;
    double expected;
};

// Expected values come from the closed forms, written out independently of the code.
std::vector<EaseCase> Cases() {
    // c2 and c3 are derived from c1 and serve the back curves, while c4 is the angular factor of
    // the elastic ones.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3;
    // Four parabola pieces that meet at height 1. For x = 0.5 the second piece applies, since 0.5
    // lies between 1/2.75 and 2/2.75, and gives 0.015625 + 0.75 = 0.765625.
    const auto bounce = [](double x) {
        const double n = 7.5625, d = 2.75;
        if (x < 1 / d)
            return n * x * x;
        if (x < 2 / d)
            return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
        if (x < 2.5 / d)
            return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
        return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
    };
    // The in and in-out bounces are built from the out form by mirroring: InOutBounce at 0.25 is
    // (1 - 0.765625) / 2. In-out curves use a different formula in each half, so points such as
    // 0.25 and 0.75 pick the half under test.
    std::vector<EaseCase> cases = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::InSine, 0.5, 1 - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5, std::sin(kPi / 4)},
        {Ease::InOutSine, 0.25, -(std::cos(kPi * 0.25) - 1) / 2},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::OutQuad, 0.25, 1 - 0.75 * 0.75},
        {Ease::InOutQuad, 0.25, 2 * 0.25 * 0.25},
        {Ease::InOutQuad, 0.75, 1 - std::pow(-2 * 0.75 + 2, 2) / 2},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},
        {Ease::OutCubic, 0.2, 1 - std::pow(0.8, 3)},
        {Ease::InOutCubic, 0.25, 4 * std::pow(0.25, 3)},
        {Ease::InQuart, 0.5, 0.0625},
        {Ease::OutQuart, 0.5, 1 - 0.0625},
        {Ease::InOutQuart, 0.75, 1 - std::pow(0.5, 4) / 2},
        {Ease::InQuint, 0.5, 0.03125},
        {Ease::OutQuint, 0.5, 1 - 0.03125},
        {Ease::InOutQuint, 0.25, 16 * std::pow(0.25, 5)},
        {Ease::InExpo, 0.5, std::pow(2, -5)},
        {Ease::OutExpo, 0.5, 1 - std::pow(2, -5)},
        {Ease::InOutExpo, 0.25, std::pow(2, 20 * 0.25 - 10) / 2},
        {Ease::InCirc, 0.5, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.25, (1 - std::sqrt(1 - 0.25)) / 2},
        {Ease::InElastic, 0.5, -std::pow(2, -5) * std::sin((5 - 10.75) * c4)},
        {Ease::OutElastic, 0.5, std::pow(2, -5) * std::sin((5 - 0.75) * c4) + 1},
        {Ease::OutElastic, 0.1, std::pow(2, -1) * std::sin((1 - 0.75) * c4) + 1},
        {Ease::InBack, 0.5, c3 * 0.125 - c1 * 0.25},
        {Ease::OutBack, 0.5, 1 + c3 * std::pow(-0.5, 3) + c1 * 0.25},
        {Ease::InOutBack, 0.25, std::pow(0.5, 2) * ((c2 + 1) * 0.5 - c2) / 2},
        {Ease::OutBounce, 0.5, bounce(0.5)},
        {Ease::OutBounce, 0.2, bounce(0.2)},
        {Ease::OutBounce, 0.95, bounce(0.95)},
        {Ease::InBounce, 0.5, 1 - bounce(0.5)},
        {Ease::InOutBounce, 0.25, (1 - bounce(0.5)) / 2},
        {Ease::InOutBounce, 0.75, (1 + bounce(0.5)) / 2},
    };
    // Every ease starts at 0 and ends at 1.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop relies on the enumerators being consecutive from Linear to InOutBounce. A curve
        // declared outside that range would get no end-point cases.
        cases.push_back({static_cast<Ease>(e), 0.0, 0.0});
        cases.push_back({static_cast<Ease>(e), 1.0, 1.0});
    }
    return cases;
}

// Only the TEST_P below uses the parameter. The plain TESTs share the suite name but not this
// class.
class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, MatchesClosedForm) {
    const auto& c = GetParam();
    // The tolerance allows for Evaluate working on a float argument while the expected value is a
    // double.
    EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(c.t)), c.expected, 1e-5)
        << ToString(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest, ::testing::ValuesIn(Cases()));

TEST(EaseTest, SymmetricEasesPassHalfwayAtHalfTime) {
    // Linear and the one-sided curves are left out: the point checked is where the two mirrored
    // halves of an in-out curve join.
    for (Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce})
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5) << ToString(e);
}

TEST(EaseTest, ClampsProgressOutsideTheUnitRange) {
    // These curves overshoot inside the range, so it is the progress that must be clamped, not the
    // result. Unclamped, OutBack at -1 would give about -13.8 instead of 0.
    EXPECT_EQ(Evaluate(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::OutElastic, 2.0f), 1.0f);
}

}  // namespace
}  // namespace engine

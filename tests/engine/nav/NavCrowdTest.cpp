/*
 * Drives a NavCrowd in fixed steps over a small built surface and checks how agents move.
 * SetDestination records a request; the path and the motion come from the Update calls that
 * follow, so tests step the crowd before reading them. Agents are reached through handles, and
 * calls that need a working agent give false or neutral values once it is disabled or destroyed.
 * Expected distances and times are worked out from a default speed of 3.5 and an acceleration of
 * 8.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/data/Log.h"
#include "engine/nav/NavShapes.h"
#include "engine/nav/NavSurface.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kStep = 0.02f;

// Ignores height, since the surface may lie slightly above or below the y a test asks for.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavCrowdTest : public ::testing::Test {
protected:
    // The quad spans x 20 to 24, apart from the disc's ground, so a goal there lies on the surface
    // but cannot be walked to.
    NavCrowdTest() {
        NavGeometry g = MakeDiscInSquareGeometry();
        g.Append(MakeQuadGeometry(20.0f, -2.0f, 24.0f, 2.0f, 0.0f));  // out of reach
        surface.Build(g);
    }
    // Runs up to `seconds`, calling `each` after every step; stops early when it returns true.
    template <class F>
    void Run(float seconds, F each) {
        // Whole steps only: 1 second gives 50, and a fraction left over is dropped.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            crowd.Update(kStep);
            if (each()) {
                return;
            }
        }
    }
    void Run(float seconds) {
        Run(seconds, [] { return false; });
    }

    // Must be declared before crowd, which is constructed from it. At that moment it is still
    // unbuilt; the constructor body builds it afterwards.
    NavSurface surface;
    NavCrowd crowd{surface};
};

TEST_F(NavCrowdTest, ReachesItsDestinationAndStops) {
    const NavAgentId agent = crowd.CreateAgent({-3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(crowd.IsEnabled(agent));
    const glm::vec3 goal(3.0f, 0.0f, 2.0f);
    ASSERT_TRUE(crowd.SetDestination(agent, goal));
    EXPECT_TRUE(crowd.PathPending(agent));
    EXPECT_FALSE(crowd.HasPath(agent));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Invalid);  // nothing known yet

    crowd.Update(kStep);
    EXPECT_FALSE(crowd.PathPending(agent));
    EXPECT_TRUE(crowd.HasPath(agent));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Complete);
    // The way is clear, so the remaining length is the straight line: hypot(6, 2), about 6.32.
    EXPECT_NEAR(crowd.RemainingDistance(agent), std::hypot(6.0f, 2.0f), 0.1f);

    Run(1.0f);
    // Walking at its speed, turned toward its motion.
    EXPECT_NEAR(glm::length(crowd.Velocity(agent)), 3.5f, 0.1f);
    EXPECT_GT(glm::dot(crowd.Forward(agent), glm::normalize(goal - glm::vec3(-3, 0, 0))), 0.98f);
    const glm::vec3 facing = crowd.Rotation(agent) * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::length(facing - crowd.Forward(agent)), 0.0f, 1e-4f);

    Run(4.0f);
    EXPECT_LT(Flat(crowd.Position(agent), goal), 0.1f);
    EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.01f);
    EXPECT_LT(crowd.RemainingDistance(agent), 0.1f);
    EXPECT_TRUE(crowd.HasPath(agent));
}

TEST_F(NavCrowdTest, StoppingDistanceEndsTheWalkEarly) {
    NavAgentParams params;
    params.stoppingDistance = 2.0f;
    const NavAgentId agent = crowd.CreateAgent({-4.0f, 0.0f, 0.0f}, params);
    crowd.SetDestination(agent, {4.0f, 0.0f, 0.0f});
    Run(5.0f);
    // Braking starts about 2.0 from the goal. From 3.5 at 8 per second squared it takes 3.5 * 3.5
    // / 16 = 0.77, leaving roughly 1.2, inside both bounds.
    const float left = Flat(crowd.Position(agent), {4.0f, 0.0f, 0.0f});
    EXPECT_LT(left, 2.0f);
    EXPECT_GT(left, 0.5f);  // braking from full speed takes about 0.8
    EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.01f);
}

TEST_F(NavCrowdTest, VelocityWriteOverridesThenSteeringRecovers) {
    const NavAgentId agent = crowd.CreateAgent({-4.0f, 0.0f, 0.0f});
    const glm::vec3 goal(4.0f, 0.0f, 0.0f);
    crowd.SetDestination(agent, goal);
    Run(0.5f);

    const glm::vec3 kick(0.0f, 0.0f, 10.0f);  // far above the agent's own speed
    crowd.SetVelocity(agent, kick);
    EXPECT_EQ(crowd.Velocity(agent), kick);
    const float z = crowd.Position(agent).z;
    crowd.Update(kStep);
    // The acceleration limit bounds the change per step.
    EXPECT_LE(glm::length(crowd.Velocity(agent) - kick), 8.0f * kStep + 1e-3f);
    // One step at the kicked speed covers 10 * 0.02 = 0.2; the tolerance leaves room for what
    // steering takes off.
    EXPECT_NEAR(crowd.Position(agent).z - z, 10.0f * kStep, 0.05f);

    // No new SetDestination: the old goal must survive the velocity write.
    Run(6.0f);
    EXPECT_LT(Flat(crowd.Position(agent), goal), 0.1f);

    // A zero write halts it at once; with a new destination it speeds up again.
    crowd.SetDestination(agent, {-4.0f, 0.0f, 0.0f});
    crowd.SetVelocity(agent, glm::vec3(0.0f));
    crowd.Update(kStep);
    EXPECT_LE(glm::length(crowd.Velocity(agent)), 8.0f * kStep + 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(glm::length(crowd.Velocity(agent)), 3.5f, 0.1f);
}

TEST_F(NavCrowdTest, WarpStopAndReset) {
    const NavAgentId agent = crowd.CreateAgent({0.0f, 0.0f, 0.0f});
    crowd.SetDestination(agent, {4.0f, 0.0f, 0.0f});
    Run(0.5f);

    // The point is 0.3 above the ground and gets snapped down onto it. A warp also drops the path
    // and the velocity.
    EXPECT_TRUE(crowd.Warp(agent, {-2.0f, 0.3f, -2.0f}));
    EXPECT_LT(Flat(crowd.Position(agent), {-2.0f, 0.0f, -2.0f}), 1e-3f);
    EXPECT_NEAR(crowd.Position(agent).y, 0.0f, 0.15f);  // on the surface
    EXPECT_FALSE(crowd.HasPath(agent));
    EXPECT_EQ(crowd.Velocity(agent), glm::vec3(0.0f));
    EXPECT_FALSE(crowd.Warp(agent, {60.0f, 0.0f, 0.0f}));
    EXPECT_LT(Flat(crowd.Position(agent), {-2.0f, 0.0f, -2.0f}), 1e-3f);

    crowd.SetDestination(agent, {4.0f, 0.0f, 4.0f});
    Run(0.5f);
    crowd.SetStopped(agent, true);
    // A full stop takes 3.5 / 8, about 0.44 seconds, so 0.6 leaves some margin.
    Run(0.6f);  // brakes from 3.5 at 8 per second squared
    EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.01f);
    const glm::vec3 held = crowd.Position(agent);
    Run(0.5f);
    EXPECT_LT(Flat(crowd.Position(agent), held), 1e-3f);
    // Stopping keeps the destination, so clearing the flag is enough to walk on.
    crowd.SetStopped(agent, false);
    Run(5.0f);
    EXPECT_LT(Flat(crowd.Position(agent), {4.0f, 0.0f, 4.0f}), 0.1f);

    crowd.SetDestination(agent, {-4.0f, 0.0f, 0.0f});
    // Called before an Update, so it has to cancel a request that is still pending.
    crowd.ResetPath(agent);
    EXPECT_FALSE(crowd.HasPath(agent));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Invalid);
    EXPECT_EQ(crowd.RemainingDistance(agent), 0.0f);
}

TEST_F(NavCrowdTest, UnreachableGoalGivesAPartialPathAndAGoalOffTheSurfaceNone) {
    const NavAgentId agent = crowd.CreateAgent({8.0f, 0.0f, 0.0f});
    // Accepted because the goal is on the surface; only the path search shows that the quad is cut
    // off.
    ASSERT_TRUE(crowd.SetDestination(agent, {22.0f, 0.0f, 0.0f}));
    crowd.Update(kStep);
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Partial);
    Run(6.0f);  // the crowd's avoidance slows an agent walking into the surface's edge
    EXPECT_NEAR(crowd.Position(agent).x, 11.5f, 0.3f);  // waits at the ground's edge
    EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.01f);

    // z = 40 is off the surface, so the call is refused and the current path stays.
    EXPECT_FALSE(crowd.SetDestination(agent, {0.0f, 0.0f, 40.0f}));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Partial);  // unchanged
}

TEST_F(NavCrowdTest, ObstaclePlacedAfterTheStartIsWalkedAround) {
    const NavAgentId agent = crowd.CreateAgent({-4.0f, 0.0f, 0.0f});
    const glm::vec3 goal(4.0f, 0.0f, 0.0f);
    crowd.SetDestination(agent, goal);
    // This step finds the straight path first, so the box lands on a route already in use and
    // forces a new one.
    crowd.Update(kStep);

    NavObstacleDesc box;
    box.center = glm::vec3(0.0f, 0.5f, 0.0f);
    box.size = glm::vec3(2.0f, 1.0f, 3.0f);
    surface.AddObstacle(box);

    bool entered = false;
    Run(8.0f, [&] {
        const glm::vec3 p = crowd.Position(agent);
        // Half the box's size on x and z, about its center at the origin. The flag latches, so one
        // step inside is enough to fail.
        entered = entered || (std::abs(p.x) < 1.0f && std::abs(p.z) < 1.5f);
        return Flat(p, goal) < 0.1f;
    });
    EXPECT_FALSE(entered);
    EXPECT_LT(Flat(crowd.Position(agent), goal), 0.1f);
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Complete);
}

TEST_F(NavCrowdTest, DisabledAgentIgnoresCallsAndIsPlacedAtItsPositionWhenEnabled) {
    const NavAgentId agent = crowd.CreateAgent({1.0f, 0.0f, 1.0f});
    crowd.SetDestination(agent, {4.0f, 0.0f, 1.0f});
    Run(0.3f);
    crowd.SetEnabled(agent, false);
    EXPECT_FALSE(crowd.IsEnabled(agent));

    const glm::vec3 at = crowd.Position(agent);
    EXPECT_EQ(crowd.Velocity(agent), glm::vec3(0.0f));
    EXPECT_FALSE(crowd.SetDestination(agent, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(crowd.Warp(agent, {0.0f, 0.0f, 0.0f}));
    crowd.SetVelocity(agent, {5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(crowd.HasPath(agent));
    EXPECT_FALSE(crowd.PathPending(agent));
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Invalid);
    EXPECT_EQ(crowd.RemainingDistance(agent), 0.0f);
    Run(0.5f);
    EXPECT_EQ(crowd.Position(agent), at);

    // Its owner carries it (a grapple moves the pair) and changes its speed meanwhile.
    const glm::quat west = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 1, 0));
    crowd.SyncTransform(agent, {-2.0f, 0.4f, 3.0f}, west);
    crowd.SetSpeed(agent, 1.75f);
    // While disabled the given position is kept as is, height 0.4 included; snapping to the
    // surface happens on enabling.
    EXPECT_EQ(crowd.Position(agent), glm::vec3(-2.0f, 0.4f, 3.0f));
    // A yaw of -90 degrees turns forward from +Z to -X.
    EXPECT_NEAR(crowd.Forward(agent).x, -1.0f, 1e-4f);

    ASSERT_TRUE(crowd.SetEnabled(agent, true));
    EXPECT_LT(Flat(crowd.Position(agent), {-2.0f, 0.0f, 3.0f}), 1e-3f);
    EXPECT_NEAR(crowd.Position(agent).y, 0.0f, 0.15f);
    EXPECT_FALSE(crowd.HasPath(agent));  // the old walk is not resumed
    crowd.SetDestination(agent, {2.0f, 0.0f, 3.0f});
    Run(1.0f);
    EXPECT_NEAR(glm::length(crowd.Velocity(agent)), 1.75f, 0.05f);

    // Off the surface it cannot be placed: it stays off and says so once.
    LogCapture capture;
    // Creation off the surface still gives a handle, but the agent cannot be enabled.
    const NavAgentId lost = crowd.CreateAgent({60.0f, 0.0f, 0.0f});
    EXPECT_FALSE(crowd.SetEnabled(lost, true));
    Run(0.1f);
    // Takes the first logged text, whatever its wording, and expects it once, although creation,
    // enabling and five steps could each have repeated it.
    EXPECT_EQ(capture.Count(capture.Lines().empty() ? "" : capture.Lines()[0].text), 1u);
    EXPECT_FALSE(crowd.HasPath(lost));

    // A stale handle reads neutral values.
    crowd.DestroyAgent(agent);
    EXPECT_FALSE(crowd.IsAlive(agent));
    EXPECT_FALSE(crowd.SetDestination(agent, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(crowd.Position(agent), glm::vec3(0.0f));
    EXPECT_EQ(crowd.Params(agent).speed, NavAgentParams{}.speed);
}

TEST_F(NavCrowdTest, NonFiniteValuesAreNeverAppliedAndLoggedOnce) {
    const NavAgentId agent = crowd.CreateAgent({0.0f, 0.0f, 0.0f});
    crowd.SetDestination(agent, {3.0f, 0.0f, 0.0f});
    Run(0.5f);
    const glm::vec3 before = crowd.Velocity(agent);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    LogCapture capture;
    crowd.SetVelocity(agent, {nan, 0.0f, 0.0f});
    crowd.SetVelocity(agent, {0.0f, inf, 0.0f});
    EXPECT_FALSE(crowd.SetDestination(agent, {nan, 0.0f, 0.0f}));
    EXPECT_FALSE(crowd.Warp(agent, {inf, 0.0f, 0.0f}));
    crowd.SyncTransform(agent, {nan, nan, nan}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(crowd.Velocity(agent), before);
    EXPECT_TRUE(std::isfinite(crowd.Position(agent).x));
    // Five bad calls through four different methods share one log line.
    EXPECT_EQ(capture.Lines().size(), 1u);

    // The earlier destination outlives the refused ones, so the walk finishes.
    Run(3.0f);
    EXPECT_LT(Flat(crowd.Position(agent), {3.0f, 0.0f, 0.0f}), 0.1f);
    // Creation has no earlier state to fall back on, so a bad position throws.
    EXPECT_THROW(crowd.CreateAgent({nan, 0.0f, 0.0f}), std::invalid_argument);
}

}  // namespace
}  // namespace engine

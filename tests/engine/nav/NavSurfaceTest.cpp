/*
 * Checks area names and masks, and then a surface built from a ring, the ground around it and a
 * ledge out of reach. The tests sample points, compute paths and cast rays against that one
 * surface, add and remove obstacles, and try to replace it with unusable geometry. The fixture
 * registers its extra area when the surface is constructed, and a test calls BuildRing before its
 * first query. Expected positions carry tolerances because the surface only approximates the input
 * shapes.
 */
#include "engine/nav/NavShapes.h"
#include "engine/nav/NavSurface.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Sums the straight pieces between neighbouring corners. The loop starts at 1, so a path with no
// corner or a single one has length zero.
float PathLength(const NavPath& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        total += glm::length(path.corners[i] - path.corners[i - 1]);
    }
    return total;
}

TEST(NavAreasTest, WalkableIsAreaZeroAndUnknownNamesMaskNothing) {
    NavAreas areas;
    EXPECT_EQ(areas.IndexOf("Walkable"), 0);
    EXPECT_EQ(areas.MaskOf("Walkable"), 1u);
    EXPECT_EQ(areas.IndexOf("Missing"), -1);
    EXPECT_EQ(areas.MaskOf("Missing"), 0u);
    // The first added area gets index 2, so indices 0 and 1 are taken from the start. Its mask is
    // one bit at that index: 1 << 2 is 4.
    EXPECT_EQ(areas.Add("Outside"), 2);
    EXPECT_EQ(areas.MaskOf("Outside"), 4u);
    EXPECT_THROW(areas.Add("Outside"), std::invalid_argument);
    // The name is new, so only the value 0.5 can be the reason for the throw.
    EXPECT_THROW(areas.Add("Cheap", 0.5f), std::invalid_argument);
    // Starts at the current count and fills the remaining slots, so the next new name has nowhere
    // to go.
    for (int i = areas.Count(); i < NavAreas::kMaxAreas; ++i) {
        areas.Add("Area" + std::to_string(i));
    }
    EXPECT_THROW(areas.Add("OneTooMany"), std::invalid_argument);
    EXPECT_EQ(NavAreas::MaskOfIndex(16), 0u);
}

// Holds one surface whose areas are fixed in the constructor, before any geometry refers to them.
// "Outside" gets index 2 here, as the areas test shows.
class RingSurfaceTest : public ::testing::Test {
protected:
    RingSurfaceTest() : surface(MakeAreas()) {}
    static NavAreas MakeAreas() {
        NavAreas areas;
        areas.Add("Outside");
        return areas;
    }
    // Area 0 makes the ground plain "Walkable". A test that needs to tell ground from ring passes
    // the index of "Outside" instead. The ledge starts at x = 20, well past the ground, which ends
    // at about x = 11.5.
    void BuildRing(int groundArea = 0) {
        DiscInSquareOptions options;
        options.squareArea = groundArea;
        NavGeometry g = MakeDiscInSquareGeometry(options);
        // A ledge far away that no walk reaches.
        g.Append(MakeQuadGeometry(20.0f, -2.0f, 24.0f, 2.0f, 0.0f));
        surface.Build(g);
    }
    NavSurface surface;
};

TEST_F(RingSurfaceTest, SamplesInsideAndBeyondTheRing) {
    BuildRing();
    // Comparisons with NaN are false, so a plain range check could let such a point through. The
    // query has to come back empty.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 point;
        float maxDistance;
        bool found;
    } cases[] = {
        {{1.0f, 0.5f, 1.0f}, 1.0f, true},    // above the ring
        {{8.0f, 0.0f, 0.0f}, 0.5f, true},    // ground past the edge
        {{0.0f, 0.0f, 12.3f}, 0.5f, false},  // past the ground, outside the distance
        {{0.0f, 0.0f, 12.3f}, 2.0f, true},
        {{0.0f, 5.0f, 0.0f}, 1.0f, false},
        {{0.0f, 5.0f, 0.0f}, 6.0f, true},
        {{16.0f, 0.0f, 0.0f}, 2.0f, false},  // the gap between ground and ledge
        {{nan, 0.0f, 0.0f}, 1.0f, false},
        {{0.0f, 0.0f, 0.0f}, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z
                                        << " within " << c.maxDistance);
        const auto hit = surface.SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        if (hit) {
            EXPECT_NEAR(hit->position.y, 0.0f, 0.15f);
            EXPECT_LE(hit->distance, c.maxDistance);
            // The reported distance must be the full 3D distance to the returned position, height
            // included. From (0, 5, 0) the ring is about 5 away, which is why 1 finds nothing and
            // 6 does.
            EXPECT_NEAR(hit->distance, glm::length(hit->position - c.point), 1e-4f);
        }
    }
}

TEST_F(RingSurfaceTest, AreaMaskLimitsSampling) {
    // The ground becomes "Outside" while the ring stays "Walkable", so x = 3 and x = 8 lie in
    // different areas.
    BuildRing(surface.Areas().IndexOf("Outside"));
    const std::uint32_t walkable = surface.Areas().MaskOf("Walkable");
    const std::uint32_t outside = surface.Areas().MaskOf("Outside");
    EXPECT_EQ(surface.SamplePosition({3.0f, 0.0f, 0.0f}, 0.5f, walkable)->area, 0);
    EXPECT_FALSE(surface.SamplePosition({8.0f, 0.0f, 0.0f}, 0.5f, walkable).has_value());
    EXPECT_EQ(surface.SamplePosition({8.0f, 0.0f, 0.0f}, 0.5f, outside)->area, 2);
    // The centre is on the ring, and the nearest "Outside" ground is further than 1 away. The mask
    // has to filter the candidates, not just label the result.
    EXPECT_FALSE(surface.SamplePosition({0.0f, 0.0f, 0.0f}, 1.0f, outside).has_value());
    EXPECT_FALSE(
        surface.SamplePosition({0.0f, 0.0f, 0.0f}, 1.0f, surface.Areas().MaskOf("Missing")));
}

TEST_F(RingSurfaceTest, PathStatusCompletePartialInvalid) {
    BuildRing();
    // Nothing stands between the two points, so the path is only its start and its end.
    const NavPath straight = surface.CalculatePath({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 1.0f});
    EXPECT_EQ(straight.status, NavPathStatus::Complete);
    ASSERT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.corners.back().x, 3.0f, 0.05f);
    EXPECT_NEAR(straight.corners.back().z, 1.0f, 0.05f);

    // The goal lies on the ledge, so it is on the surface but not connected to the start. That
    // gives a partial path to the closest reachable point, unlike a goal with no surface near it,
    // which is invalid.
    const NavPath partial = surface.CalculatePath({0.0f, 0.0f, 0.0f}, {22.0f, 0.0f, 0.0f});
    EXPECT_EQ(partial.status, NavPathStatus::Partial);
    ASSERT_FALSE(partial.corners.empty());
    EXPECT_NEAR(partial.corners.back().x, 11.5f, 0.3f);  // the ground's edge nearest the ledge

    // Both ends are tried at z = 40, far off the geometry, because a missing start and a missing
    // goal must each give an invalid path.
    EXPECT_EQ(surface.CalculatePath({0.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 0.0f}).status,
              NavPathStatus::Invalid);
    EXPECT_EQ(surface.CalculatePath({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f}).status,
              NavPathStatus::Invalid);
    EXPECT_TRUE(surface.CalculatePath({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f}).corners.empty());
}

TEST_F(RingSurfaceTest, ObstaclesAreCarvedOutAndPathsGoAround) {
    BuildRing();
    // The straight line between these points runs through the origin, where the box will stand.
    // The ray is clear now, so the later hit can only come from the box.
    const glm::vec3 from(-3.0f, 0.0f, 0.0f), to(3.0f, 0.0f, 0.0f);
    EXPECT_FALSE(surface.Raycast(from, to).hit);
    const std::uint64_t revision = surface.Revision();

    NavObstacleDesc box;
    box.center = glm::vec3(0.0f, 0.5f, 0.0f);
    box.size = glm::vec3(2.0f, 1.0f, 2.0f);
    const NavObstacleId id = surface.AddObstacle(box);
    EXPECT_GT(surface.Revision(), revision);
    // The box reaches 1 from the centre and the agent radius adds 0.5, so the nearest free point
    // is about 1.5 away, outside the distance of 1.
    EXPECT_FALSE(surface.SamplePosition({0.0f, 0.0f, 0.0f}, 1.0f).has_value());

    const NavPath around = surface.CalculatePath(from, to);
    EXPECT_EQ(around.status, NavPathStatus::Complete);
    EXPECT_GT(around.corners.size(), 2u);
    // The direct way is 6 long. Going round the corner points (-1.5, 1.5) and (1.5, 1.5) costs
    // about 2.12 + 3 + 2.12 = 7.24, and 6.5 leaves room for corners that are cut a little.
    EXPECT_GT(PathLength(around), 6.5f);

    const NavRaycastHit blocked = surface.Raycast(from, to);
    EXPECT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.position.x, -1.5f, 0.2f);  // the box's side plus the agent radius
    EXPECT_NEAR(blocked.normal.x, -1.0f, 0.05f);

    NavObstacleDesc post;
    post.shape = NavObstacleShape::Cylinder;
    post.center = glm::vec3(3.0f, 1.0f, 3.0f);
    post.radius = 0.5f;
    surface.AddObstacle(post);
    // The post's radius of 0.5 plus the agent radius of 0.5 clears a circle of 1.0, so nothing is
    // found within 0.9.
    EXPECT_FALSE(surface.SamplePosition({3.0f, 0.0f, 3.0f}, 0.9f).has_value());

    surface.RemoveObstacle(id);
    EXPECT_EQ(surface.ObstacleCount(), 1u);
    // The post stays, but its cleared circle only comes down to z = 2, so the line along z = 0 is
    // straight again with two corners.
    EXPECT_EQ(surface.CalculatePath(from, to).corners.size(), 2u);

    NavObstacleDesc flat = box;
    flat.size.y = 0.0f;
    EXPECT_THROW(surface.AddObstacle(flat), std::invalid_argument);
}

TEST_F(RingSurfaceTest, BadGeometryIsRejectedAndKeepsTheOldSurface) {
    BuildRing();
    NavGeometry broken = MakeQuadGeometry(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    // Three indices are added so that the count still makes whole triangles. The fault left to
    // find is index 99, which names no vertex.
    broken.indices.push_back(99);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_THROW(surface.Build(broken), std::invalid_argument);

    NavGeometry nan = MakeQuadGeometry(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    nan.vertices[0].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(surface.Build(nan), std::invalid_argument);

    NavGeometry areas = MakeQuadGeometry(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    // One area entry for a quad that needs more than one triangle: the list must match the
    // triangle count.
    areas.triangleAreas = {0};
    EXPECT_THROW(surface.Build(areas), std::invalid_argument);

    NavGeometry wall;  // vertical: nothing to stand on
    wall.vertices = {{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    // The input is well formed here but leaves nothing to walk on, hence runtime_error and not
    // invalid_argument.
    EXPECT_THROW(surface.Build(wall), std::runtime_error);

    // This quad is flat and valid, and only its area rules it out. It would end at x = 5, so
    // finding ground at x = 8 afterwards proves that the ring was kept.
    EXPECT_THROW(surface.Build(MakeQuadGeometry(-5, -5, 5, 5, 0, NavAreas::kNotWalkable)),
                 std::runtime_error);

    // The ring is still there.
    EXPECT_TRUE(surface.SamplePosition({8.0f, 0.0f, 0.0f}, 0.5f).has_value());
}

}  // namespace
}  // namespace engine

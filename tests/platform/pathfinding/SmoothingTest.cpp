// Line of sight, string pulling and whole requests (ends clamped, snapped, unreachable) on filled grids.
#include <gtest/gtest.h>

#include <cmath>

#include "GridFixture.h"
#include "platform/pathfinding/GridSearch.h"
#include "platform/pathfinding/PathSmoothing.h"

using namespace eng;
using pathtest::FromText;

namespace {

// An independent check of a segment: samples it densely and asks for the node under every sample.
bool SampledClear(const GridGraph& g, Vec2 a, Vec2 b) {
    // Takes 64 samples per node width, so a length of two nodes gives 129 steps. The added 1 keeps
    // n above zero when both points coincide, which would otherwise divide 0 by 0 below.
    const int n = int(std::ceil(Vec2::Distance(a, b) / g.nodeSize() * 64)) + 1;
    // Runs to n inclusive so that the node under b is tested as well as the one under a.
    for (int i = 0; i <= n; ++i) {
        const Vec2 p = a + (b - a) * (float(i) / float(n));
        if (!g.Walkable(g.NodeAt(p))) return false;
    }
    return true;
}

// Adds up the legs from `from` through each point in turn; an empty list gives 0.
float Length(Vec2 from, const std::vector<Vec2>& pts) {
    float l = 0;
    for (Vec2 p : pts) {
        l += Vec2::Distance(from, p);
        from = p;
    }
    return l;
}

struct SightCase {
    const char* name;
    GridCoord a, b;
    bool clear;
};

TEST(PathfindingSmoothing, LineOfSightTable) {
    // y=3 ".....", y=2 "..#..", y=1 ".#...", y=0 "....."
    auto t = FromText({".....", "..#..", ".#...", "....."});
    // The diagonal cases fix the corner rule: a line through the point where four nodes meet is
    // clear only if both nodes beside it are free. From (0, 1) to (1, 2) those are (1, 1),
    // blocked, and (0, 2), free, so sight is refused.
    const SightCase cases[] = {
        {"along a clear row", {0, 0}, {4, 0}, true},
        {"through a blocked node", {0, 2}, {4, 2}, false},
        {"diagonal through the corner of two blocked nodes", {1, 2}, {2, 1}, false},
        {"diagonal through a blocked node", {0, 0}, {3, 3}, false},
        {"diagonal through a corner with one side blocked", {0, 1}, {1, 2}, false},
        {"diagonal through a corner with the other side blocked", {1, 0}, {2, 1}, false},
        {"diagonal through a corner with both sides free", {2, 0}, {3, 1}, true},
        {"shallow line that grazes no blocked node", {0, 3}, {4, 3}, true},
        {"steep line clear of both blocks", {3, 0}, {4, 3}, true},
        {"from a blocked node", {2, 2}, {4, 3}, false},
        {"a node to itself", {0, 0}, {0, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineOfSight(t.graph, c.a, c.b), c.clear) << c.name;
        // Sight has to be symmetric, so a tie at a corner may not depend on the direction of
        // travel.
        EXPECT_EQ(LineOfSight(t.graph, c.b, c.a), c.clear) << c.name << " (reversed)";
    }
}

// On seeded grids every smoothed leg stays on walkable nodes and the path is no longer than the grid path.
TEST(PathfindingSmoothing, PulledPathsNeverCrossBlockedNodes) {
    GridSearch search;
    std::vector<GridCoord> nodes, pulled;
    int checked = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        GridGraph g = pathtest::RandomGrid(40, 30, 0.25f, seed);
        // Some seeds cut the two corners off from each other. These are skipped, and the count at
        // the end makes sure that more than half of the 40 grids were really tested.
        if (!search.FindNodePath(g, {0, 0}, {39, 29}, nodes)) continue;
        ++checked;
        StringPull(g, nodes, pulled);
        ASSERT_GE(pulled.size(), 2u);
        EXPECT_EQ(pulled.front(), nodes.front());
        EXPECT_EQ(pulled.back(), nodes.back());
        float gridLength = 0, pulledLength = 0;
        for (size_t i = 1; i < nodes.size(); ++i)
            gridLength += Vec2::Distance(g.NodePosition(nodes[i - 1]), g.NodePosition(nodes[i]));
        for (size_t i = 1; i < pulled.size(); ++i) {
            const Vec2 a = g.NodePosition(pulled[i - 1]), b = g.NodePosition(pulled[i]);
            // Sampling comes first as evidence that doesn't rest on LineOfSight; the next check
            // then makes sure that LineOfSight agrees with it.
            EXPECT_TRUE(SampledClear(g, a, b)) << "seed " << seed << " leg " << i;
            EXPECT_TRUE(LineOfSight(g, pulled[i - 1], pulled[i]));
            pulledLength += Vec2::Distance(a, b);
        }
        // Replacing a run of steps with a straight leg can't lengthen the path, so the tolerance
        // only absorbs rounding in the two sums.
        EXPECT_LE(pulledLength, gridLength + 1e-3f) << "seed " << seed;
        // The trip needs at least 39 steps, hence 40 nodes, and pulling must drop at least one of
        // them.
        EXPECT_LT(pulled.size(), nodes.size()) << "seed " << seed;
    }
    EXPECT_GT(checked, 20);
}

// Shares one grid whose block covers x from 4 to 6 and y from 1 to 4, the first text row being the
// top one, y = 5. The last argument of Plan in these tests is the snap distance.
class PathfindingPlan : public ::testing::Test {
protected:
    // Nodes of 1 unit; node (x, y) at (x + 0.5, y + 0.5).
    pathtest::TextGrid t = FromText({
        "..........",
        "..........",
        "....##....",
        "....##....",
        "....##....",
        "..........",
    });
    GridSearch search;
    static Vec2 At(float x, float y) { return {x, y}; }
};

TEST_F(PathfindingPlan, OpenLineIsOneWaypointAtTheExactEnd) {
    PathResult r = search.Plan(t.graph, At(0.5f, 0.5f), At(9.2f, 0.7f), 2);
    ASSERT_FALSE(r.hasError);
    ASSERT_EQ(r.waypoints.size(), 1u);
    // The point lies in node (9, 0), whose centre is (9.5, 0.5). A reachable end keeps its exact
    // coordinates and isn't moved to the centre.
    EXPECT_EQ(r.waypoints[0], At(9.2f, 0.7f));
}

TEST_F(PathfindingPlan, GoesRoundTheBlockWithWaypointsFromStartToEnd) {
    const Vec2 start = At(2.5f, 3.5f), end = At(7.5f, 3.5f);
    PathResult r = search.Plan(t.graph, start, end, 2);
    ASSERT_FALSE(r.hasError);
    ASSERT_GE(r.waypoints.size(), 2u);
    EXPECT_EQ(r.waypoints.back(), end);
    EXPECT_NE(r.waypoints.front(), start);  // the first waypoint is the first corner, not the start
    Vec2 from = t.graph.NodePosition(t.graph.NodeAt(start));
    for (Vec2 w : r.waypoints) {
        EXPECT_TRUE(SampledClear(t.graph, from, w));
        from = w;
    }
    // Over the 2 x 3 block: longer than the straight line, no longer than the grid path (two diagonals, three
    // straight steps).
    EXPECT_GT(Length(start, r.waypoints), 5.0f);
    // The grid path climbs diagonally from (2, 3) to (3, 4), goes straight to (6, 4) and drops to
    // (7, 3): 3 + 2 * 1.414, about 5.83.
    EXPECT_LE(Length(start, r.waypoints), 3 + 2 * std::sqrt(2.0f) + 1e-3f);
}

TEST_F(PathfindingPlan, EndInsideAnObstacleSnapsToTheNearestWalkableNode) {
    PathResult r = search.Plan(t.graph, At(0.5f, 0.5f), At(4.2f, 3.5f), 2);  // inside the block, left column
    ASSERT_FALSE(r.hasError);
    // The centre of node (3, 3) is 0.7 away, while the one above the block at (4.5, 4.5) is about
    // 1.04 away.
    EXPECT_EQ(r.waypoints.back(), At(3.5f, 3.5f));
    PathResult s = search.Plan(t.graph, At(4.9f, 2.5f), At(0.5f, 0.5f), 2);  // start inside, lowest row
    ASSERT_FALSE(s.hasError);
    EXPECT_EQ(s.waypoints.back(), At(0.5f, 0.5f));
}

TEST_F(PathfindingPlan, EndInsideAnObstacleBeyondTheSnapDistanceFails) {
    // The closest free centre, (4.5, 4.5), is about 1.08 away, more than the 0.5 allowed.
    PathResult r = search.Plan(t.graph, At(0.5f, 0.5f), At(4.9f, 3.5f), 0.5f);
    EXPECT_TRUE(r.hasError);
    EXPECT_TRUE(r.waypoints.empty());
}

TEST_F(PathfindingPlan, EndOutsideTheGridClampsToTheBorder) {
    // Clamping raises no error, so a caller that must know whether the wanted point was reached
    // has to compare it with the last waypoint.
    PathResult r = search.Plan(t.graph, At(0.5f, 0.5f), At(30, 2.5f), 2);
    ASSERT_FALSE(r.hasError);
    EXPECT_EQ(r.waypoints.back(), At(9.5f, 2.5f));  // the border node, not the unreachable point
}

TEST_F(PathfindingPlan, StartAndEndOnOneNode) {
    PathResult r = search.Plan(t.graph, At(0.2f, 0.3f), At(0.8f, 0.9f), 2);
    ASSERT_FALSE(r.hasError);
    // Even a trip within one node yields a waypoint, so a result without an error has a last point
    // here too.
    ASSERT_EQ(r.waypoints.size(), 1u);
    EXPECT_EQ(r.waypoints[0], At(0.8f, 0.9f));
}

TEST(PathfindingPlanErrors, UnreachableAndEmptyGridsFlagErrors) {
    // The goal at (4, 0) is shut in by (3, 0), (3, 1) and (4, 1), so this failure comes from the
    // search and not from a bad end.
    auto walled = FromText({"S....", "...##", "...#G"});
    GridSearch search;
    PathResult r = search.Plan(walled.graph, walled.graph.NodePosition(walled.start),
                               walled.graph.NodePosition(walled.goal), 2);
    EXPECT_TRUE(r.hasError);
    EXPECT_TRUE(r.waypoints.empty());
    GridGraph empty;
    EXPECT_TRUE(search.Plan(empty, {0, 0}, {1, 1}, 2).hasError);
    // Non-finite ends are errors, unlike the finite point outside the grid that is clamped.
    // Clamping wouldn't help with NaN, because every ordered comparison with it is false.
    EXPECT_TRUE(search.Plan(walled.graph, {NAN, 0.5f}, {0.5f, 0.5f}, 2).hasError);
    EXPECT_TRUE(search.Plan(walled.graph, {0.5f, 0.5f}, {0.5f, INFINITY}, 2).hasError);
}

}  // namespace

// Rescan against real colliders: the rasterised grid equals the one from a physics query per node on a
// fixture maze of boxes, circles and polygons; triggers and other layers never block; paths on the maze.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "platform/app/EngineConfig.h"
#include "platform/core/Time.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "support/FixtureMaze.h"
#include "support/WorldTest.h"

using namespace eng;

namespace {

class PathfindingRescan : public testsupport::WorldTest {
protected:
    void SetUp() override {
        EngineConfig config;
        config.video = EngineConfig::Video::None;
        config.audio = false;
        world.AddModule(CreatePhysicsModule(config));
        world.CreateScene("Test");
        finder = world.CreateObject("PathFinder")->AddComponent<PathFinder>();
        finder->obstacleMask = pathtest::MazeMask();
    }
    // The rasterised grid, then the per-node reference, at the finder's current settings.
    std::pair<GridGraph, GridGraph> BothScans() {
        finder->Rescan();
        GridGraph fast = finder->graph();
        finder->RescanPerNode();
        return {fast, finder->graph()};
    }
    static int Differences(const GridGraph& a, const GridGraph& b) {
        int d = 0;
        for (size_t i = 0; i < a.Cells().size(); ++i) d += a.Cells()[i] != b.Cells()[i];
        return d;
    }
    PathFinder* finder = nullptr;
};

struct ScanCase {
    const char* name;
    Vec2 center;
    int width, height;
    float nodeSize, agentRadius;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

const ScanCase kScans[] = {
    {"game grid at the origin", {0, 0}, 96, 96, 0.5f, 0.4f},
    {"game grid off a tile centre", {13, -6}, 96, 96, 0.5f, 0.4f},
    {"overhanging the maze edge", {30, 25}, 96, 96, 0.5f, 0.4f},
    {"no inflation", {3, 5}, 96, 96, 0.5f, 0.0f},
    {"coarse, wide agent", {-7, 2}, 64, 48, 1.0f, 0.75f},
    {"oblong, odd sizes", {1, -3}, 75, 41, 0.5f, 0.4f},
};

class PathfindingRescanMaze : public PathfindingRescan, public ::testing::WithParamInterface<ScanCase> {};

// The monsters' grid as the levels author it spans more of the physics query grid's cells than its other
// queries may: the wide area query must find the same colliders.
TEST_F(PathfindingRescan, TheMonstersWideGridEqualsPerNodeQueries) {
    const pathtest::FixtureMaze maze = pathtest::BuildFixtureMaze(world, 20, 3);
    finder->gridCenter = {4, -2};
    finder->width = finder->height = 192;
    finder->nodeSize = 0.75f;
    finder->agentRadius = 0.4f;
    auto [fast, reference] = BothScans();
    EXPECT_EQ(Differences(fast, reference), 0);
    EXPECT_GT(fast.NodeCount() - fast.WalkableCount(), fast.NodeCount() / 10);
    EXPECT_GT(finder->LastColliderCount(), maze.solids / 2);
}

TEST_P(PathfindingRescanMaze, RasterisedEqualsPerNodeQueries) {
    const pathtest::FixtureMaze maze = pathtest::BuildFixtureMaze(world, 8, 3);
    const ScanCase& c = GetParam();
    finder->gridCenter = c.center;
    finder->width = c.width;
    finder->height = c.height;
    finder->nodeSize = c.nodeSize;
    finder->agentRadius = c.agentRadius;
    auto [fast, reference] = BothScans();
    EXPECT_EQ(fast.center(), c.center);
    EXPECT_EQ(fast.width(), c.width);
    EXPECT_EQ(Differences(fast, reference), 0);
    // The maze must matter: a fair share of the grid blocked, most of it free.
    EXPECT_GT(fast.NodeCount() - fast.WalkableCount(), fast.NodeCount() / 10);
    EXPECT_GT(fast.WalkableCount(), fast.NodeCount() / 3);
    EXPECT_GT(finder->LastColliderCount(), 20);
    EXPECT_LT(finder->LastColliderCount(), maze.solids);  // only what the grid covers
}

INSTANTIATE_TEST_SUITE_P(, PathfindingRescanMaze, ::testing::ValuesIn(kScans), [](const auto& info) {
    std::string n = info.param.name;
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PathfindingRescan, TriggersAndLayersOutsideTheMaskNeverBlock) {
    using pathtest::AddCollider;
    auto* trigger = AddCollider<BoxCollider2D>(world, "Area", pathtest::kWallLayer, {-5, 0});
    trigger->size = {3, 3};
    trigger->isTrigger = true;
    pathtest::Activate(trigger);
    auto* other = AddCollider<CircleCollider2D>(world, "Other", pathtest::kOtherLayer, {0, 0});
    other->radius = 1;
    pathtest::Activate(other);
    auto* wall = AddCollider<BoxCollider2D>(world, "Wall", pathtest::kWallLayer, {5, 0});
    wall->size = {1, 4};
    pathtest::Activate(wall);
    finder->width = finder->height = 40;
    finder->agentRadius = 0.4f;
    finder->Rescan();
    const GridGraph& g = finder->graph();
    EXPECT_TRUE(g.Walkable(g.NodeAt({-5, 0})));
    EXPECT_TRUE(g.Walkable(g.NodeAt({0, 0})));
    EXPECT_FALSE(g.Walkable(g.NodeAt({5, 0})));
    EXPECT_FALSE(g.Walkable(g.NodeAt({5.75f, 1.75f})));  // within the agent's radius of the wall's corner
    EXPECT_EQ(finder->LastColliderCount(), 1);
    // The grown wall covers 4 x 10 nodes; the corner nodes lie 0.35 from its corners, inside the rounding.
    EXPECT_EQ(g.NodeCount() - g.WalkableCount(), 40);
    auto [fast, reference] = BothScans();
    EXPECT_EQ(Differences(fast, reference), 0);
}

TEST_F(PathfindingRescan, FollowsTheGridCentreAndMovedColliders) {
    auto* wall = pathtest::AddCollider<BoxCollider2D>(world, "Wall", pathtest::kWallLayer, {0, 0});
    wall->size = {1, 1};
    pathtest::Activate(wall);
    finder->width = finder->height = 20;  // 10 x 10 units
    finder->gridCenter = {100, 100};
    finder->Rescan();
    EXPECT_EQ(finder->graph().WalkableCount(), 400);  // far from the wall
    finder->gridCenter = {0, 0};
    wall->gameObject()->SetPosition({2, 3, 0});  // moved since the last physics step
    finder->Rescan();
    const GridGraph& g = finder->graph();
    EXPECT_FALSE(g.Walkable(g.NodeAt({2, 3})));
    EXPECT_TRUE(g.Walkable(g.NodeAt({0, 0})));
}

// Paths across the rasterised maze: as short as Dijkstra finds on the same grid, and every leg of the
// smoothed path stays out of every wall (sampled with physics point queries).
TEST_F(PathfindingRescan, PathsAcrossTheMazeAreShortestAndStayOutOfWalls) {
    pathtest::BuildFixtureMaze(world, 5, 5);  // tiles centred on -16 .. 16, all inside the grid
    finder->Rescan();
    const GridGraph& g = finder->graph();
    struct Trip {
        Vec2 from, to;
    };
    // Spots clear of every tile's dressing: (0.5, 0.5) and (-2.5, 2.5) from a tile centre.
    const Trip trips[] = {{{-18.5f, -13.5f}, {16.5f, 16.5f}},
                          {{-15.5f, 16.5f}, {13.5f, -13.5f}},
                          {{0.5f, 0.5f}, {-10.5f, 10.5f}},
                          {{8.5f, -7.5f}, {-18.5f, 2.5f}},
                          {{16.5f, 0.5f}, {-2.5f, -13.5f}}};
    GridSearch search;
    std::vector<GridCoord> nodes;
    const bool savedTriggers = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = false;
    for (const Trip& t : trips) {
        PathResult r = finder->FindPath(t.from, t.to);
        ASSERT_FALSE(r.hasError) << t.from.x << "," << t.from.y;
        GridCoord s = g.NodeAt(t.from), e = g.NodeAt(t.to);
        ASSERT_TRUE(g.Walkable(s) && g.Walkable(e));
        ASSERT_TRUE(search.FindNodePath(g, s, e, nodes));
        EXPECT_EQ(search.LastCost(), pathtest::DijkstraCost(g, s, e));
        EXPECT_EQ(r.waypoints.back(), t.to);
        Vec2 from = g.NodePosition(s);
        for (Vec2 w : r.waypoints) {
            for (int k = 0; k <= 200; ++k) {
                const Vec2 p = from + (w - from) * (float(k) / 200);
                ASSERT_EQ(Physics2D::OverlapPoint(p, LayerMask::Only(pathtest::kWallLayer)), nullptr)
                    << "leg to " << w.x << "," << w.y << " enters a wall at " << p.x << "," << p.y;
            }
            from = w;
        }
    }
    Physics2D::queriesHitTriggers = savedTriggers;
}

}  // namespace

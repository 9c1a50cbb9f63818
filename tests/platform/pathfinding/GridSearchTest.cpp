// A* on hand-drawn and seeded grids, held against a plain Dijkstra over the same step rules.
#include <gtest/gtest.h>

#include <cmath>

#include "GridFixture.h"
#include "platform/pathfinding/GridSearch.h"

using namespace eng;
using pathtest::DijkstraCost;
using pathtest::FromText;
using pathtest::StepCost;

namespace {

// Every step is a legal move (walkable, adjacent, no cut corner) and the steps add up to the reported cost.
void ExpectValidPath(const GridGraph& g, const std::vector<GridCoord>& path, GridCoord s, GridCoord t,
                     int64_t cost) {
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), s);
    EXPECT_EQ(path.back(), t);
    int64_t sum = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t step = StepCost(g, path[i - 1], path[i]);
        ASSERT_GE(step, 0) << "illegal step " << i << " (" << path[i - 1].x << "," << path[i - 1].y
                           << ") -> (" << path[i].x << "," << path[i].y << ")";
        sum += step;
    }
    EXPECT_EQ(sum, cost);
}

struct MazeCase {
    const char* name;
    std::vector<std::string> rows;
    bool reachable;
};

void PrintTo(const MazeCase& c, std::ostream* os) {
    *os << c.name;
}

const MazeCase kMazes[] = {
    {"open", {"S.......", "........", "........", ".......G"}, true},
    {"wall with a gap", {"S...#...", "....#...", "........", "....#..G"}, true},
    {"spiral",
     {"##########", "#S.......#", "########.#", "#......#.#", "#.####.#.#", "#.#G...#.#", "#.######.#",
      "#........#", "##########"},
     true},
    // A wall of cells that touch only at corners: passable only by cutting them, which is forbidden.
    {"diagonal wall", {"S..#", "..#.", ".#..", "#..G"}, false},
    {"goal walled in", {"S.......", ".....###", ".....#G#", ".....###"}, false},
    // A corner that invites cutting: the path must go round both blocked cells.
    {"corner", {"S.#", "..#", "#..", "#.G"}, true},
};

class PathfindingSearch : public ::testing::TestWithParam<MazeCase> {};

TEST_P(PathfindingSearch, ShortestOrUnreachableAsDijkstraFinds) {
    auto t = FromText(GetParam().rows);
    GridSearch search;
    std::vector<GridCoord> path;
    const bool found = search.FindNodePath(t.graph, t.start, t.goal, path);
    const int64_t reference = DijkstraCost(t.graph, t.start, t.goal);
    ASSERT_EQ(found, GetParam().reachable);
    ASSERT_EQ(found, reference >= 0);
    if (!found) {
        EXPECT_TRUE(path.empty());
        return;
    }
    EXPECT_EQ(search.LastCost(), reference);
    ExpectValidPath(t.graph, path, t.start, t.goal, search.LastCost());
}

INSTANTIATE_TEST_SUITE_P(, PathfindingSearch, ::testing::ValuesIn(kMazes), [](const auto& info) {
    std::string n = info.param.name;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Seeded random grids of growing density: cost equals Dijkstra's, or both say unreachable.
TEST(PathfindingSearchRandom, MatchesDijkstraOnSeededGrids) {
    GridSearch search;  // one search object across all grids: buffers must not leak between searches
    std::vector<GridCoord> path;
    int reachable = 0, unreachable = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const float density = 0.1f + 0.005f * float(seed);
        const int w = 20 + int(seed % 7) * 5, h = 15 + int(seed % 5) * 6;
        GridGraph g = pathtest::RandomGrid(w, h, density, seed);
        const GridCoord s{0, 0}, t{w - 1, h - 1};
        const bool found = search.FindNodePath(g, s, t, path);
        const int64_t reference = DijkstraCost(g, s, t);
        ASSERT_EQ(found, reference >= 0) << "seed " << seed;
        if (found) {
            ++reachable;
            EXPECT_EQ(search.LastCost(), reference) << "seed " << seed;
            ExpectValidPath(g, path, s, t, search.LastCost());
        } else {
            ++unreachable;
        }
    }
    // The table must exercise both outcomes to mean anything.
    EXPECT_GT(reachable, 10);
    EXPECT_GT(unreachable, 5);
}

TEST(PathfindingSearchRandom, SameQuerySamePath) {
    GridGraph g = pathtest::RandomGrid(40, 40, 0.2f, 7);
    GridSearch a, b;
    std::vector<GridCoord> pa, pb, pc;
    ASSERT_TRUE(a.FindNodePath(g, {0, 0}, {39, 39}, pa));
    std::vector<GridCoord> other;
    a.FindNodePath(g, {39, 0}, {0, 39}, other);  // a search in between must not change the next one
    ASSERT_TRUE(a.FindNodePath(g, {0, 0}, {39, 39}, pc));
    ASSERT_TRUE(b.FindNodePath(g, {0, 0}, {39, 39}, pb));
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(pa, pc);
}

TEST(PathfindingSearchRandom, BlockedEndsFail) {
    auto t = FromText({"S.#", "..#", "#.G"});
    GridSearch search;
    std::vector<GridCoord> path;
    EXPECT_FALSE(search.FindNodePath(t.graph, {2, 2}, t.goal, path));   // start on '#'
    EXPECT_FALSE(search.FindNodePath(t.graph, t.start, {5, 5}, path));  // goal outside
    EXPECT_TRUE(path.empty());
}

}  // namespace

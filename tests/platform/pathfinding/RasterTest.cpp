// The rasteriser's row spans against a node-by-node test of the same grown shapes, on seeded shapes that lie
// across the grid border as well as inside it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/pathfinding/GridRasterizer.h"

using namespace eng;

namespace {

// Draws seeded random boxes, circles, stars and chains into a grid with GridRaster, builds the
// same grid again by asking a predicate about each node's position, and demands that no cell
// differs. SqrSegment and InsideByWinding supply the geometry of those predicates, so they must
// share no code with the rasteriser or the comparison proves nothing. The generator lives in the
// fixture, which gtest builds anew for each test, so a test's shapes depend on its own order of
// draws alone: adding or moving a draw changes the shapes that follow.
struct Lcg {
    uint32_t s;
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, which a float holds exactly, so the fraction runs
        // from 0 to just under 1. A state of 0x80000000 gives 0.5, the middle of the range.
        return lo + (hi - lo) * float(s >> 8) / float(1 << 24);
    }
};

float SqrSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // The clamp turns distance to the line into distance to the segment: for p (3, 1) and a
    // segment (0, 0) to (2, 0), 6 / 4 = 1.5 becomes 1 and the squared distance is 2. The floor of
    // 1e-12 avoids 0 / 0 when a and b coincide; t is then 0 and the distance is to a.
    const float t = std::clamp(Vec2::Dot(p - a, ab) / std::max(ab.SqrMagnitude(), 1e-12f), 0.0f, 1.0f);
    return (p - (a + ab * t)).SqrMagnitude();
}

// Winding number, a different rule from the rasteriser's crossing test.
bool InsideByWinding(const std::vector<Vec2>& pts, Vec2 p) {
    int wn = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // Each edge owns its lower end but not its upper one, so a vertex level with p is not
        // counted twice and a horizontal edge counts for nothing. For the square (0, 0) to (2, 2)
        // and p (1, 1), only the right edge counts, giving 1. A clockwise outline gives -1, which
        // is inside as well.
        if (a.y <= p.y && b.y > p.y && side > 0) ++wn;
        if (a.y > p.y && b.y <= p.y && side < 0) --wn;
    }
    return wn != 0;
}

// Builds the expected grid by testing every node, with `covers(p)` for the shape.
template <class F>
GridGraph Expected(const GridGraph& like, F covers) {
    GridGraph g;
    // Takes only the layout from `like`, not its cells, so the callers may pass the grid they have
    // just rasterised into.
    g.Reset(like.width(), like.height(), like.nodeSize(), like.center());
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (covers(g.NodePosition({x, y}))) g.SetWalkable({x, y}, false);
    return g;
}

int Differences(const GridGraph& a, const GridGraph& b) {
    int d = 0;
    // Indexes both grids by the first one's cell count, so they must have the same dimensions.
    for (size_t i = 0; i < a.Cells().size(); ++i) d += a.Cells()[i] != b.Cells()[i];
    return d;
}

class PathfindingRaster : public ::testing::Test {
protected:
    void SetUp() override { grid.Reset(40, 30, 0.5f, {1, -2}); }  // x in [-9, 11], y in [-9.5, 5.5]
    GridGraph Fresh() const {
        GridGraph g;
        g.Reset(grid.width(), grid.height(), grid.nodeSize(), grid.center());
        return g;
    }
    GridGraph grid;
    Lcg rng{12345};
};

TEST_F(PathfindingRaster, TurnedBoxesMatchNodeByNode) {
    for (int i = 0; i < 200; ++i) {
        // The centres reach 3 units past the left and right borders and 2.5 past the lower and
        // upper ones. Braces fix the evaluation order from left to right, which keeps the sequence
        // of draws the same on every compiler.
        const Vec2 c{rng.Next(-12, 14), rng.Next(-12, 8)};
        const Vec2 half{rng.Next(0.05f, 5), rng.Next(0.05f, 1.5f)};
        // Every fourth box is turned by exactly 0, 90 or 180 degrees (i = 0, 4, 8), so edges
        // parallel to the rows and columns are tried too.
        const float angle = i % 4 == 0 ? 90.0f * float(i % 3) : rng.Next(0, 360);
        // With no inflation the strict distance test below can't pass, since no square is under 0,
        // and the winding test alone decides.
        const float inflate = i % 5 == 0 ? 0.0f : rng.Next(0.1f, 1.0f);
        std::vector<Vec2> box;
        for (Vec2 k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
            box.push_back(c + math::Rotate({k.x * half.x, k.y * half.y}, angle));
        GridGraph g = Fresh();
        GridRaster::Polygon(g, box, inflate);
        GridGraph want = Expected(g, [&](Vec2 p) {
            if (InsideByWinding(box, p)) return true;
            for (size_t k = 0; k < 4; ++k)
                if (SqrSegment(p, box[k], box[(k + 1) % 4]) < inflate * inflate) return true;
            return false;
        });
        ASSERT_EQ(Differences(g, want), 0) << "box " << i;
    }
}

TEST_F(PathfindingRaster, CirclesMatchNodeByNode) {
    for (int i = 0; i < 200; ++i) {
        const Vec2 c{rng.Next(-12, 14), rng.Next(-12, 8)};
        const float radius = rng.Next(0.05f, 4), inflate = i % 5 == 0 ? 0.0f : rng.Next(0.1f, 1.0f);
        GridGraph g = Fresh();
        GridRaster::Circle(g, c, radius, inflate);
        // Growing a circle by a distance gives a larger circle, so one comparison with the summed
        // radius is enough. It is strict: a node exactly on the rim stays walkable.
        const float rr = radius + inflate;
        GridGraph want = Expected(g, [&](Vec2 p) { return (p - c).SqrMagnitude() < rr * rr; });
        ASSERT_EQ(Differences(g, want), 0) << "circle " << i;
    }
}

// Concave outlines (stars) and open chains: pieces of a row may be covered apart.
TEST_F(PathfindingRaster, ConcaveOutlinesAndChainsMatchNodeByNode) {
    for (int i = 0; i < 100; ++i) {
        const Vec2 c{rng.Next(-10, 12), rng.Next(-10, 6)};
        const int points = 5 + i % 4;
        const float inflate = i % 4 == 0 ? 0.0f : rng.Next(0.1f, 0.8f);
        std::vector<Vec2> star;
        for (int k = 0; k < 2 * points; ++k) {
            // Long and short radii alternate, which makes the notches. With 5 points there are 10
            // vertices, 36 degrees apart.
            const float r = k % 2 ? rng.Next(0.3f, 1.5f) : rng.Next(2, 5);
            star.push_back(c + math::Rotate({r, 0}, 180.0f * float(k) / float(points)));
        }
        GridGraph g = Fresh();
        GridRaster::Polygon(g, star, inflate);
        GridGraph want = Expected(g, [&](Vec2 p) {
            if (InsideByWinding(star, p)) return true;
            for (size_t k = 0; k < star.size(); ++k)
                if (SqrSegment(p, star[k], star[(k + 1) % star.size()]) < inflate * inflate) return true;
            return false;
        });
        ASSERT_EQ(Differences(g, want), 0) << "star " << i;

        // Four vertices give three segments with no closing one and no inside. With zero inflation
        // the expected grid is therefore fully walkable.
        std::vector<Vec2> chain(star.begin(), star.begin() + 4);
        GridGraph h = Fresh();
        GridRaster::Chain(h, chain, inflate);
        GridGraph wantChain = Expected(h, [&](Vec2 p) {
            for (size_t k = 0; k + 1 < chain.size(); ++k)
                if (SqrSegment(p, chain[k], chain[k + 1]) < inflate * inflate) return true;
            return false;
        });
        ASSERT_EQ(Differences(h, wantChain), 0) << "chain " << i;
    }
}

TEST_F(PathfindingRaster, ShapesFarOutsideTouchNothing) {
    GridGraph g = Fresh();
    GridRaster::Polygon(g, std::vector<Vec2>{{100, 100}, {200, 100}, {200, 200}}, 0.4f);
    // Neither this coordinate nor the NaN below can be converted to an int with a defined result,
    // so they test range handling as well as distance.
    GridRaster::Circle(g, {-1e30f, 0}, 5, 0.4f);
    GridRaster::Circle(g, {NAN, 0}, 5, 0.4f);
    GridRaster::Chain(g, std::vector<Vec2>{{-50, -50}, {-40, -60}}, 0.4f);
    EXPECT_EQ(g.WalkableCount(), g.NodeCount());
}

}  // namespace

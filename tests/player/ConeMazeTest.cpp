// The level's own cone on a grown level maze (the first level's content, grown to 600 tiles): the fast cone
// against the literal walk, looked at from 1,200 places over the maze (about 960,000 rays), and the joints of
// the walls, which must stop sight as the walls do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "player/FieldOfView.h"
#include "support/LevelHarness.h"

using namespace eng;

namespace {

class PlayerConeMaze : public ::testing::Test {
protected:
    void SetUp() override {
        game::LevelHarness::Options o;
        o.seed = 11;
        h = std::make_unique<game::LevelHarness>(o);
        ASSERT_TRUE(h->Ok()) << h->Error();
        h->RemoveMonsterSpawner();
        ASSERT_TRUE(h->GrowTo(600, 600 * 20));
        h->PauseGrowth();
        h->Frames(32 * 2);  // the corner trims' and walls' checks are done
        cone = h->World().FindObjectOfType<game::FieldOfView>();
        ASSERT_NE(cone, nullptr);
    }
    std::unique_ptr<game::LevelHarness> h;
    game::FieldOfView* cone = nullptr;
};

TEST_F(PlayerConeMaze, FastConeEqualsTheLiteralWalkOnAGrownLevel) {
    game::LevelHarness& h = *this->h;
    ASSERT_GT(cone->rayCount, 0);
    std::vector<Vec2> tiles;
    for (auto& t : h.Tiles()->tiles)
        if (t && !t->isGroupTile) tiles.push_back(t->gameObject()->position().xy());
    ASSERT_GE(tiles.size(), 500u);
    // Anywhere on a tile (inside walls too), a third on a quarter-unit lattice, where points land exactly on
    // wall faces and rays run exactly along them.
    Random::InitState(5);
    int compared = 0, off = 0;
    float worst = 0;
    std::string where;
    for (int i = 0; i < 1200; ++i) {
        Vec2 t = tiles[size_t(Random::Range(0, int(tiles.size())))];
        Vec2 p = t + Vec2{Random::Range(-4.5f, 4.5f), Random::Range(-4.5f, 4.5f)};
        if (i % 3 == 0) p = {std::round(p.x * 4) / 4, std::round(p.y * 4) / 4};
        cone->SetOrigin({p.x, p.y, 0});
        game::ConeMesh ref, fast;
        cone->BuildReference(ref);
        cone->BuildFast(fast);
        ASSERT_EQ(ref.vertices.size(), fast.vertices.size());
        ASSERT_EQ(ref.triangles, fast.triangles);
        for (size_t v = 0; v < ref.vertices.size(); ++v) {
            ++compared;
            float e = (ref.vertices[v] - fast.vertices[v]).Magnitude();
            if (e > 1e-4f) {
                ++off;
                if (e > worst) {
                    worst = e;
                    char buf[160];
                    std::snprintf(buf, sizeof buf,
                                  "origin (%.6f, %.6f) vertex %zu: (%.6f, %.6f) instead of (%.6f, %.6f)",
                                  double(p.x), double(p.y), v, double(fast.vertices[v].x),
                                  double(fast.vertices[v].y), double(ref.vertices[v].x),
                                  double(ref.vertices[v].y));
                    where = buf;
                }
            }
        }
    }
    EXPECT_GT(compared, 900000);
    EXPECT_EQ(off, 0) << "worst " << worst << " at " << where;
}

// Where two tiles' walls meet in a straight line, the wall boxes leave a slot of 0.3 units at the joint that
// the corner trim fills; sight must not pass there (else a thin streak of light shows beyond the wall).
TEST_F(PlayerConeMaze, WallJointsStopSight) {
    const bool saved = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = false;
    int joints = 0;
    for (auto& t : h->Tiles()->tiles) {
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        const Vec2 c = t->gameObject()->position().xy();
        for (int side : {-1, 1})
            for (bool vertical : {true, false}) {
                // The wall line at the tile's side, and the joint with the next tile along it.
                const Vec2 along = vertical ? Vec2{0, 1} : Vec2{1, 0},
                           across = vertical ? Vec2{1, 0} : Vec2{0, 1};
                const Vec2 joint = c + across * (float(side) * 3.9531232f) + along * 4.0f;
                if (!Physics2D::OverlapPoint(joint - along, cone->tileMask) ||
                    !Physics2D::OverlapPoint(joint + along, cone->tileMask))
                    continue;
                ++joints;
                // A ray at the joint's height from inside the tile, straight at the wall line.
                const Vec2 from = c + along * 4.0f;
                RaycastHit2D hit = Physics2D::Raycast(from, across * float(side), 3.9531232f, cone->tileMask);
                EXPECT_TRUE(hit) << "sight passes the joint at (" << joint.x << ", " << joint.y << ")";
            }
    }
    Physics2D::queriesHitTriggers = saved;
    EXPECT_GT(joints, 50);
}

}  // namespace

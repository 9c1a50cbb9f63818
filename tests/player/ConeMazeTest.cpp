// The fast cone against the literal walk on a grown level maze: the first level's own content, grown to 600
// tiles, the level's own cone, looked at from 1,200 places over the maze (about 960,000 rays).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/LevelHarness.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "player/FieldOfView.h"

using namespace eng;

namespace {

TEST(PlayerConeMaze, FastConeEqualsTheLiteralWalkOnAGrownLevel) {
    game::LevelHarness::Options o;
    o.seed = 11;
    game::LevelHarness h(o);
    ASSERT_TRUE(h.Ok()) << h.Error();
    h.RemoveMonsterSpawner();
    ASSERT_TRUE(h.GrowTo(600, 600 * 20));
    h.PauseGrowth();
    h.Frames(4);
    game::FieldOfView* cone = h.World().FindObjectOfType<game::FieldOfView>();
    ASSERT_NE(cone, nullptr);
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
                    std::snprintf(buf, sizeof buf, "origin (%.6f, %.6f) vertex %zu: (%.6f, %.6f) instead of (%.6f, %.6f)",
                                  double(p.x), double(p.y), v, double(fast.vertices[v].x), double(fast.vertices[v].y),
                                  double(ref.vertices[v].x), double(ref.vertices[v].y));
                    where = buf;
                }
            }
        }
    }
    EXPECT_GT(compared, 900000);
    EXPECT_EQ(off, 0) << "worst " << worst << " at " << where;
}

}  // namespace

// Far chunks folded on the first level itself (its content, its systems): the level grown with folding and
// without it is the same level, tile for tile and object for object, and so is the game played on it as the
// player walks back through folded chunks.
#include <gtest/gtest.h>

#include <memory>

#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "streaming/TileLoader.h"
#include "support/LevelHarness.h"

using namespace eng;

namespace {

struct Played {
    uint64_t tiles = 1469598103934665603ull, scene = 0;
    size_t open = 0, maxFolded = 0, unfoldedOnTheWay = 0;
    Vec2 player;
};

// Grows 1,200 tiles, then walks the player back to the first tile and out again, a frame at a time.
Played Play(bool fold) {
    game::LevelHarness::Options o;
    o.seed = 5;
    game::LevelHarness h(o);
    EXPECT_TRUE(h.Ok()) << h.Error();
    Played r;
    if (!h.Ok()) return r;
    h.RemoveMonsterSpawner();
    game::TileLoader* tl = h.Loader();
    tl->foldFarChunks = fold;
    tl->Folder().foldAfter = 1;
    EXPECT_TRUE(h.GrowTo(1200, 1200 * 20));
    h.PauseGrowth();
    h.Frames(64);
    r.maxFolded = tl->FoldedTiles();
    SceneObject* player = h.Player();
    if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetEnabled(false);  // it walks through walls
    const Vec2 far = player->position().xy(), home = h.Tiles()->tiles.front()->gameObject()->position().xy();
    for (Vec2 to : {home, far})
        for (int f = 0; f < 4000 && Vec2::Distance(player->position().xy(), to) > 0.1f; ++f) {
            const Vec2 at = player->position().xy(), d = to - at;
            const float len = d.Magnitude(), step = 8.0f / 32;  // 8 units a second
            player->SetPosition(Vec3(len > step ? at + d * (step / len) : to));
            const size_t before = tl->FoldedTiles();
            h.Frame();
            r.maxFolded = std::max(r.maxFolded, tl->FoldedTiles());
            if (tl->FoldedTiles() < before) r.unfoldedOnTheWay += before - tl->FoldedTiles();
        }
    auto mix = [&r](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            r.tiles = (r.tiles ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (auto& t : h.Tiles()->tiles) {
        const Vec3 p = t->gameObject()->position();
        const int32_t q[2] = {int32_t(std::lround(p.x * 1000)), int32_t(std::lround(p.y * 1000))};
        mix(q, sizeof q);
    }
    r.open = h.OpenPointCount();
    r.player = player->position().xy();
    tl->UnfoldAll(true);
    r.scene = game::HashScene(*h.World().Scenes().GetActiveScene());
    return r;
}

TEST(StreamingFold, FoldedLevelIsTheSameLevel) {
    Played folded = Play(true), whole = Play(false);
    EXPECT_GT(folded.maxFolded, 600u);
    EXPECT_GT(folded.unfoldedOnTheWay, 200u) << "the walk back meets folded chunks";
    EXPECT_EQ(whole.maxFolded, 0u);
    EXPECT_EQ(folded.tiles, whole.tiles);
    EXPECT_EQ(folded.open, whole.open);
    EXPECT_EQ(folded.scene, whole.scene);
    EXPECT_EQ(folded.player, whole.player);
}

}  // namespace

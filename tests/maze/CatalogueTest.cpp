// The weighted pick and the side table: pure decisions, no physics involved.
#include "support/MazeFixture.h"

using namespace game;
using eng::Vec2;

namespace {

// Tests of the weighted pick need the fixture for templates, catalogues and the captured log,
// while the side tests work on plain values without any set-up. The pick tests pass r in by hand
// where a bound matters and go through RandomSpawnChanceTile where the draw itself is the point.
class MazeCatalogue : public mazetest::MazeTest {};
class MazeSides : public ::testing::Test {};

TEST_F(MazeCatalogue, PickWalksWeightsWithTiesToTheEarlierTemplate) {
    auto* a = TemplateTile("A", {});
    auto* b = TemplateTile("B", {});
    auto* c = TemplateTile("C", {});
    auto* cat = Catalogue({{a, 1}, {b, 1}, {c, 2}});
    struct Case {
        float r;
        TilePrefab* want;
    };
    // The weights add up to bounds at 1, 2 and 4. r belongs to the first template whose bound it
    // doesn't exceed, so 1 is still A, 1.0001 and 2 are B, and 3 is C.
    for (Case k : {Case{0, a}, {0.5f, a}, {1, a}, {1.0001f, b}, {2, b}, {2.0001f, c}, {3, c}, {4, c}}) {
        TileTemplate* got = TileSpawner::PickByWeight(cat, k.r);
        ASSERT_NE(got, nullptr) << k.r;
        EXPECT_EQ(got->tilePrefab.Get(), k.want) << "r = " << k.r;
    }
}

TEST_F(MazeCatalogue, ZeroWeights) {
    auto* a = TemplateTile("A", {});
    auto* b = TemplateTile("B", {});
    auto* c = TemplateTile("C", {});
    // All weights 0: total 0, r 0, always the first template.
    auto* zeros = Catalogue({{a, 0}, {b, 0}});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(TileSpawner::RandomSpawnChanceTile(zeros)->tilePrefab.Get(), a);
    // A zero weight in the middle is never reached with r > 0 left over.
    auto* middle = Catalogue({{a, 1}, {b, 0}, {c, 2}});
    // 0.125 is exact in binary, so r hits 1 exactly, where the bounds of A and B are equal and the
    // tie goes to A.
    for (float r = 0; r <= 3; r += 0.125f)
        EXPECT_NE(TileSpawner::PickByWeight(middle, r)->tilePrefab.Get(), b) << r;
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(MazeCatalogue, NothingToPickLogsTheFailure) {
    auto* a = TemplateTile("A", {});
    struct Case {
        const char* what;
        TileCollection* cat;
        float r;
    };
    for (Case k : {Case{"empty catalogue", Catalogue({}), 0}, Case{"no catalogue", nullptr, 0},
                   Case{"r beyond the last weight", Catalogue({{a, 1}}), 1.5f}}) {
        // Emptied per case, so the count of 1 belongs to this call alone.
        log.Clear();
        EXPECT_EQ(TileSpawner::PickByWeight(k.cat, k.r), nullptr) << k.what;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "Random Tile Generation Failed!"), 1) << k.what;
    }
    log.Clear();
    EXPECT_EQ(TileSpawner::RandomSpawnChanceTile(Catalogue({})), nullptr);
    EXPECT_TRUE(log.Has("Random Tile Generation Failed!"));
}

TEST_F(MazeSides, SideTable) {
    struct Case {
        Vec2 offset;
        TileSide side;
    };
    // Up is +y. One axis has to be beyond 0.01 and the other below it: 0.011 is enough, while
    // exactly 0.01 fails in either role, as in (0, 0.01) and (3, 0.01).
    for (Case k : {Case{{0, 3}, TileSide::Up},
                   {{3, 0.005f}, TileSide::Right},
                   {{3, 3}, TileSide::None},
                   {{0, -8}, TileSide::Down},
                   {{-8, 0}, TileSide::Left},
                   {{0.005f, -3}, TileSide::Down},
                   {{0, 0.01f}, TileSide::None},
                   {{0.011f, 0}, TileSide::Right},
                   {{3, 0.01f}, TileSide::None},
                   {{0, 0}, TileSide::None}}) {
        EXPECT_EQ(SideOf(k.offset), k.side) << k.offset.x << ", " << k.offset.y;
    }
}

TEST_F(MazeSides, GroupsAreAttachedByTheOppositeSide) {
    // The x offsets 1 to 4 mark the sides, so the result shows which one was used: a point on Up
    // takes the group's Down, 3. Left needs the group's Right, which is closed.
    TilePrefab g;
    g.canConnectUp = true;
    g.positionOffsetValueUp = {1, 0};
    g.canConnectRight = false;
    g.positionOffsetValueRight = {2, 0};
    g.canConnectDown = true;
    g.positionOffsetValueDown = {3, 0};
    g.canConnectLeft = true;
    g.positionOffsetValueLeft = {4, 0};
    struct Case {
        TileSide point;
        bool fits;
        float offsetX;
    };
    for (Case k : {Case{TileSide::Up, true, 3},
                   {TileSide::Right, true, 4},
                   {TileSide::Down, true, 1},
                   {TileSide::Left, false, 2},
                   {TileSide::None, false, 0}}) {
        auto f = TileSpawner::FittingSideFor(g, k.point);
        EXPECT_EQ(f.fits, k.fits) << SideName(k.point);
        // Without a fit the offset isn't compared, so the 2 and the 0 in the last two rows have no
        // effect.
        if (f.fits) {
            EXPECT_EQ(f.offset.x, k.offsetX) << SideName(k.point);
        }
    }
}

}  // namespace

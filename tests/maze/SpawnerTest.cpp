// The spawn task: attempts, orientation frames, the reference point, wall opening, catalogues, events, reach.
#include <map>

#include "support/SpawnerFixture.h"

using namespace game;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;
using mazetest::Probe;

namespace {

// Follows the spawn task as it fills open connection points with tiles drawn from a catalogue. A
// test builds templates, passes a catalogue and a first tile to Build, subscribes to events where
// it needs them and steps until the registry holds the expected tiles. A clone is turned until one
// of its points meets the tile it grows from; that point leaves the clone's list, and its other
// ordinary points become open. Later tests cover opened walls, events and the reach set by the
// player's chunk.
class MazeSpawner : public mazetest::SpawnerTest {
protected:
    // A first tile whose points lie far out: each hangs one step right of an arm tile of its own.
    TilePrefab* StartWithPointsAt(const std::vector<Vec2>& points) {
        TilePrefab* start = TemplateTile("Start", {});
        for (Vec2 p : points) {
            // A point at (72, 16) gets its arm at (64, 16). The arm has a TilePrefab, so the point
            // has an owner one step away to fit against, however far it is from the root.
            TilePrefab* arm =
                TileOn(Child(start->gameObject(), "Arm", p - Vec2(8, 0), mazetest::kTiles), {{8, 0}});
            start->connectionPoints.push_back(arm->connectionPoints[0]);
        }
        return start;
    }
};

TEST_F(MazeSpawner, EachQuarterTurnCostsOneFrame) {
    // Dead ends around a cross: each must end with its one point on the cross's centre.
    std::map<int, int> seen;  // turns needed -> times
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        eng::Random::InitState(seed);
        auto* dead = WithProbe(TemplateTile("Dead End", {{0, -8}}));
        Build(Catalogue({{dead, 1}}, Cross()));
        std::vector<std::pair<int64_t, float>> registered;  // frame, final angle
        tm->TileAdded.Subscribe([&](TilePrefab* t, int n) {
            if (n > 1) registered.push_back({eng::Time().frameCount, t->gameObject()->eulerAngles().z});
        });
        StepUntil([&] { return registered.size() == 4; });
        ASSERT_EQ(registered.size(), 4u);
        ASSERT_EQ(Probe::Made().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // Quarter turns from the drawn to the final angle, kept within 0 to 3: from 270 to 90
            // is -2, and (-2 + 4) % 4 = 2, so two frames.
            int turns = int(std::lround((registered[i].second - Probe::Made()[i].angle) / 90.0f) + 4) % 4;
            EXPECT_EQ(registered[i].first - Probe::Made()[i].frame, turns) << "seed " << seed;
            ++seen[turns];
        }
        // A dead end's one point faces the cross, so the four tiles fill four points and open
        // none.
        EXPECT_TRUE(tm->connectionPoints.empty());
        Reset();
    }
    EXPECT_GT(seen[0], 0);
    // Both extremes came up, so the frame count was tested with no turn and with three.
    EXPECT_GT(seen[3], 0);
}

TEST_F(MazeSpawner, ReferencePointStaysButIsNeverOpen) {
    Build(Catalogue({{TemplateTile("Straight", {{0, 8}, {0, -8}}), 1}}, TemplateTile("Start", {{0, 8}})));
    StepUntil([&] { return tm->tiles.size() == 2; });
    ASSERT_EQ(tm->tiles.size(), 2u);
    TilePrefab* placed = tm->tiles[1];
    // From (0, 8) the points of Straight lie on (0, 16) and (0, 0). The second covers the first
    // tile's centre and is the reference point, so only (0, 16) is opened.
    EXPECT_EQ(placed->gameObject()->position(), Vec3(0, 8, 0));
    EXPECT_EQ(placed->referenceTile.Get(), tm->tiles[0]->gameObject());
    ASSERT_EQ(placed->connectionPoints.size(), 1u);
    EXPECT_EQ(placed->connectionPoints[0]->position(), Vec3(0, 16, 0));
    ASSERT_EQ(tm->connectionPoints.size(), 1u);
    EXPECT_EQ(tm->connectionPoints[0].Get(), placed->connectionPoints[0].Get());
    // The point facing back still exists, on the first tile's centre.
    SceneObject* back = nullptr;
    // The reference point is gone from the tile's list, so it is looked for among the children by
    // position.
    for (size_t i = 0; i < placed->gameObject()->ChildCount(); ++i)
        if (PlanarDistance(placed->gameObject()->GetChild(i)->position(), Vec3(0, 0, 0)) < 0.01f)
            back = placed->gameObject()->GetChild(i);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsDestroyPending());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(MazeSpawner, MissingReferencePointIsReportedAndEveryPointRegistered) {
    // The start tile's point hangs under an arm node, one step right of the root: the clone fits against the
    // arm, but no point of it lies on the start tile's own centre.
    TilePrefab* start = TemplateTile("Start", {});
    SceneObject* arm = Child(start->gameObject(), "Arm", {8, 0});
    start->connectionPoints.emplace_back(Child(arm, "CP", {8, 0}));
    // The open point is at (16, 0). Once turned to fit, a clone there has points at (8, 0), on the
    // arm, and (24, 0), but none at (0, 0).
    Build(Catalogue({{TemplateTile("Straight", {{8, 0}, {-8, 0}}), 1}}, start));
    StepUntil([&] { return tm->tiles.size() == 2; });
    ASSERT_EQ(tm->tiles.size(), 2u);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Could not find reference CP!"), 1);
    EXPECT_EQ(tm->tiles[1]->connectionPoints.size(), 2u);
    // With no reference point to leave out, the one on the arm is opened too.
    EXPECT_EQ(tm->connectionPoints.size(), 2u);
}

TEST_F(MazeSpawner, OpensBreakableWallsTowardsItsOtherPoints) {
    // A tile already stands above the spot; its bottom edge holds four walls.
    TilePrefab* above = PlacedTile("Above", {0, 16});
    // The line from the new tile at (0, 8) to its point at (0, 16) crosses this wall at y = 16 -
    // 3.9531232 = 12.0468768. The next two walls lie on the line too, at 12.5 and 12.8; the last
    // one stands aside at x = 3.9531232.
    SceneObject* breakable = WallOn(above->gameObject(), {0, -3.9531232f}, 0, true);
    SceneObject* solid = WallOn(above->gameObject(), {0, -3.5f}, 0, false);
    SceneObject* bare = Child(above->gameObject(), "Bare", {0, -3.2f}, mazetest::kWalls);
    bare->AddComponent<eng::BoxCollider2D>()->size = {7.7f, 1};
    SceneObject* aside = WallOn(above->gameObject(), {3.9531232f, 0}, 90, true);
    std::vector<eng::Ref<SceneObject>> walls = {breakable, solid, bare, aside};
    Build(Catalogue({{TemplateTile("Straight", {{0, 8}, {0, -8}}), 1}}, TemplateTile("Start", {{0, 8}})));
    StepUntil([&] { return tm->tiles.size() == 2; });
    ASSERT_EQ(tm->tiles.size(), 2u);
    // Destruction completes during a step, and only then does the Ref of the opened wall read as
    // null.
    Step();
    EXPECT_FALSE(walls[0]) << "breakable, on the line";
    EXPECT_TRUE(walls[1]) << "unbreakable";
    EXPECT_TRUE(walls[2]) << "no WallData";
    EXPECT_TRUE(walls[3]) << "off the line";
}

TEST_F(MazeSpawner, TileWithOnlySpecialPointsUsesThemAndOpensNothingNew) {
    TilePrefab* above = PlacedTile("Above", {0, 16});
    eng::Ref<SceneObject> wall = WallOn(above->gameObject(), {0, -3.9531232f}, 0, true);
    TilePrefab* special = TemplateTile("Special", {{0, 8}, {0, -8}});
    // Copying and then clearing leaves the tile with special points only.
    special->specialCPs = special->connectionPoints;
    special->connectionPoints.clear();
    Build(Catalogue({{special, 1}}, TemplateTile("Start", {{0, 8}})));
    StepUntil([&] { return tm->tiles.size() == 2; }, 10);
    ASSERT_EQ(tm->tiles.size(), 2u);
    TilePrefab* placed = tm->tiles[1];
    ASSERT_EQ(placed->specialCPs.size(), 1u);  // the one facing back left the list
    EXPECT_EQ(placed->specialCPs[0]->position(), Vec3(0, 16, 0));
    Step();
    EXPECT_FALSE(wall);  // opened towards the remaining special point
    // The start point is filled, and the remaining special point isn't entered in the open list.
    EXPECT_TRUE(tm->connectionPoints.empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(MazeSpawner, PointCatalogueWhenItsCPDataIsLive) {
    struct Case {
        const char* what;
        bool enabled, active, hasCatalogue;
        const char* expect;
    };
    // The point's own catalogue is used only if its CPData is enabled, its object active and the
    // catalogue set; the last three cases take away one of these each.
    for (Case k : {Case{"enabled and active", true, true, true, "Own(Clone)"},
                   Case{"disabled", false, true, true, "Main(Clone)"},
                   Case{"on an inactive point", true, false, true, "Main(Clone)"},
                   Case{"without a catalogue", true, true, false, "Main(Clone)"}}) {
        SCOPED_TRACE(k.what);
        TilePrefab* start = TileOn(Template("Start"), {{0, 8}}, true);
        SceneObject* point = start->connectionPoints[0];
        auto* cpd = point->GetComponent<CPData>();
        cpd->tileCollection = k.hasCatalogue ? Catalogue({{TemplateTile("Own", {{0, -8}}), 1}}) : nullptr;
        cpd->SetEnabled(k.enabled);
        // An inactive point can still be grown from; it only loses its own catalogue.
        point->SetActive(k.active);
        Build(Catalogue({{TemplateTile("Main", {{0, -8}}), 1}}, start));
        StepUntil([&] { return tm->tiles.size() == 2; }, 10);
        ASSERT_EQ(tm->tiles.size(), 2u);
        EXPECT_EQ(tm->tiles[1]->gameObject()->name, k.expect);
        Reset();
    }
}

TEST_F(MazeSpawner, FirstTileIsAnnouncedOnlyByTheRegistry) {
    std::vector<std::string> heard;
    auto* straight = TemplateTile("Straight", {{0, 8}, {0, -8}});
    // Subscribe before the first tile: the registry exists once Build returns, the first tile comes at Start.
    Build(Catalogue({{straight, 1}}, TemplateTile("Start", {{0, 8}})));
    tm->TileAdded.Subscribe([&](TilePrefab*, int n) { heard.push_back("TileAdded " + std::to_string(n)); });
    sp->TileSpawned.Subscribe(
        [&](TilePrefab* t) { heard.push_back("TileSpawned " + t->gameObject()->name); });
    sp->CanSpawnTiles.Subscribe(
        [&](bool b) { heard.push_back(b ? "CanSpawnTiles true" : "CanSpawnTiles false"); });
    StepUntil([&] { return tm->tiles.size() == 3; });
    // The first tile has no TileSpawned. CanSpawnTiles is heard once, after the second tile's
    // events, and not again for the third, since its value stayed true.
    std::vector<std::string> want = {"TileAdded 1",        "TileAdded 2", "TileSpawned Straight(Clone)",
                                     "CanSpawnTiles true", "TileAdded 3", "TileSpawned Straight(Clone)"};
    EXPECT_EQ(heard, want);
}

TEST_F(MazeSpawner, UnfittingCloneIsDestroyedAndGrowthGoesOn) {
    // Quarter turns keep (8, 8) on a corner, so no orientation reaches the cross's centre. Only
    // this template has a probe, so Probe::Made counts Diagonal clones alone.
    auto* diagonal = WithProbe(TemplateTile("Diagonal", {{8, 8}}));
    auto* dead = TemplateTile("Dead End", {{0, -8}});
    Build(Catalogue({{diagonal, 1}, {dead, 1}}, Cross()));
    StepUntil([&] { return tm->tiles.size() == 5; }, 400);
    EXPECT_EQ(tm->tiles.size(), 5u);  // growth went on: the four dead ends
    int dropped = log.Count(eng::LogLevel::Error);
    EXPECT_EQ(dropped, int(Probe::Made().size()));
    for (auto& e : log.entries) {
        if (e.level == eng::LogLevel::Error) {
            EXPECT_EQ(
                e.text,
                "TileSpawner: no quarter turn fits tile Diagonal(Clone); it is destroyed and growth goes on");
        }
    }
    for (auto& t : tm->tiles) EXPECT_NE(t->gameObject()->name, "Diagonal(Clone)");
    EXPECT_GT(dropped, 0);
}

TEST_F(MazeSpawner, WithoutAStreamerEveryPointIsEligibleAndNoChunkIsMade) {
    TilePrefab* start = StartWithPointsAt({{88, 0}});
    Build(Catalogue({{TemplateTile("Dead End", {{-8, 0}}), 1}}, start), false, false);
    player = world.CreateObject("Player");
    // Far from the point at (88, 0), so distance would rule the point out if reach were applied.
    player->SetPosition(Vec3(-500, 0, 0));
    StepUntil([&] { return tm->tiles.size() == 2; }, 10);
    ASSERT_EQ(tm->tiles.size(), 2u);
    EXPECT_EQ(tm->tiles[1]->gameObject()->position(), Vec3(88, 0, 0));
    // A root name starting with a bracket would be a chunk object.
    for (auto* r : scene->GetRootObjects()) EXPECT_NE(r->name.front(), '(') << r->name;
    EXPECT_TRUE(sp->validCPs.empty());
}

TEST_F(MazeSpawner, ReachFollowsThePlayersChunk) {
    // Points at (72, 16) and (88, 0): chunk centres (64, 16) and (96, 0), 65.97 and 96 from the origin chunk.
    TilePrefab* start = StartWithPointsAt({{72, 16}, {88, 0}});
    Build(Catalogue({{TemplateTile("Dead End", {{-8, 0}}), 1}}, start), true);
    StepUntil([&] { return tm->tiles.size() == 2; }, 10);
    ASSERT_EQ(tm->tiles.size(), 2u);
    // The reach lies between the two distances, 65.97 and 96, so only the chunk of (72, 16)
    // qualifies.
    EXPECT_FLOAT_EQ(loader->chunkSizeHypotenuse, 90.51967f);
    EXPECT_EQ(sp->validCPs.size(), 1u);  // the one point drawn from, filled since
    EXPECT_EQ(tm->tiles[1]->gameObject()->position(), Vec3(72, 16, 0));
    // The far chunk exists, so its point was left out by distance and not for want of a chunk.
    EXPECT_NE(loader->FindChunkLinear({96, 0}), nullptr);
}

TEST_F(MazeSpawner, CanSpawnTilesAlternatesWithReach) {
    Build(Catalogue({{TemplateTile("Straight", {{0, 8}, {0, -8}}), 1}}, TemplateTile("Start", {{0, 8}})),
          true);
    std::vector<bool> heard;
    sp->CanSpawnTiles.Subscribe([&](bool b) { heard.push_back(b); });
    // Growth up the corridor stops at the point (0, 88), whose chunk (0, 96) is out of reach.
    StepUntil([&] { return heard.size() == 2; }, 100);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(tm->tiles.back()->gameObject()->position(), Vec3(0, 80, 0));
    size_t stalled = tm->tiles.size();
    Step(20);
    EXPECT_EQ(heard.size(), 2u);  // false once, not once per frame
    EXPECT_EQ(tm->tiles.size(), stalled);
    // From (0, 64) the chunk at (0, 96) is 32 away instead of 96, well within reach, so growth
    // starts again.
    player->SetPosition(Vec3(0, 64, 0));
    StepUntil([&] { return tm->tiles.size() > stalled; }, 10);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

}  // namespace

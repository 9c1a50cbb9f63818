// The tile registry: announcements, filled points, the restart request, and the index against the plain scan.
#include "support/MazeFixture.h"

using namespace game;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Checks the registry that lists placed tiles and open connection points. AddTile and
// AddConnectionPoint fill the two lists; CheckConnectionPoints then drops and destroys the points
// that a tile centre covers and, when no open point is left, asks the level's TileRestarter to
// start over. MakePair sets up one point and a tile that may fill it, and Restarts counts the
// requests by their log message. The last test compares the indexed search with the plain scan as
// tiles move, vanish and are replaced.
class MazeRegistry : public mazetest::MazeTest {
protected:
    void SetUp() override {
        MazeTest::SetUp();
        // A restart request loads a level, so the build list and the scene's own index are set
        // before a test can ask for one.
        world.Scenes().SetBuildList({{"Startup", "scenes/startup"}, {"Level", "scenes/level"}});
        scene->buildIndex = 1;
        tm = Registry();
    }
    // A tile at the origin whose one point sits at `offset`, and a tile at (8, 0) that may fill it.
    struct Pair {
        TilePrefab* owner;
        SceneObject* point;
        TilePrefab* filler;
    };
    Pair MakePair(Vec3 offset, bool special = false, float fillerDepth = 0) {
        Pair p;
        p.owner = PlacedTile("Owner", {0, 0}, {Vec2(offset.x, offset.y)});
        p.point = p.owner->connectionPoints[0].Get();
        // The point was made from a Vec2, so its depth is added here.
        p.point->SetLocalPosition(offset);
        if (special) {
            // Moves the point from one list to the other, so the owner holds it once; p.point was
            // read before the clear.
            p.owner->specialCPs.push_back(p.owner->connectionPoints[0]);
            p.owner->connectionPoints.clear();
        }
        p.filler = PlacedTile("Filler", {8, 0});
        p.filler->gameObject()->SetPosition(Vec3(8, 0, fillerDepth));
        tm->AddTile(p.owner);
        tm->AddConnectionPoint(p.point);
        tm->AddTile(p.filler);
        return p;
    }
    int Restarts() const { return log.Count(eng::LogLevel::Info, "Restarting Tile Generation..."); }
    TileDataManager* tm = nullptr;
};

TEST_F(MazeRegistry, AnnouncesTheRunningCount) {
    std::vector<std::pair<TilePrefab*, int>> heard;
    tm->TileAdded.Subscribe([&](TilePrefab* t, int n) { heard.push_back({t, n}); });
    auto* a = PlacedTile("A", {0, 0});
    auto* b = PlacedTile("B", {8, 0});
    tm->AddTile(a);
    tm->AddTile(b);
    tm->AddTile(a);  // no duplicate check
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_pair(a, 1));
    EXPECT_EQ(heard[1], std::make_pair(b, 2));
    EXPECT_EQ(heard[2], std::make_pair(a, 3));
    EXPECT_EQ(tm->tiles.size(), 3u);
}

TEST_F(MazeRegistry, FilledPoints) {
    struct Case {
        const char* what;
        Vec3 offset;  // of the point from the owner at the origin; the filler stands at (8, 0)
        float fillerDepth;
        bool special;
        bool filled;
    };
    // A point counts as filled at a depth of 0.005 and no longer at 0.02. Depth is measured from
    // the plane, not from the tile: the filler at depth 3 still fills a point at depth 0.
    for (Case k : {Case{"exactly on the centre", {8, 0, 0}, 0, false, true},
                   Case{"a special point on the centre", {8, 0, 0}, 0, true, true},
                   Case{"0.02 away", {8.02f, 0, 0}, 0, false, false},
                   Case{"0.005 deep", {8, 0, 0.005f}, 0, false, true},
                   Case{"0.02 deep", {8, 0, 0.02f}, 0, false, false},
                   Case{"the tile's own depth is ignored", {8, 0, 0}, 3, false, true}}) {
        SCOPED_TRACE(k.what);
        tm->tiles.clear();
        tm->connectionPoints.clear();
        Pair p = MakePair(k.offset, k.special, k.fillerDepth);
        // No tile covers this point, so the list goes from 2 entries to 1 rather than to none,
        // which is the restart case.
        tm->AddConnectionPoint(
            PlacedTile("Elsewhere", {40, 40}, {{8, 0}})->connectionPoints[0]);  // keeps one open
        tm->CheckConnectionPoints();
        bool open = std::find(tm->connectionPoints.begin(), tm->connectionPoints.end(),
                              eng::Ref<SceneObject>(p.point)) != tm->connectionPoints.end();
        EXPECT_EQ(open, !k.filled);
        EXPECT_EQ(p.point->IsDestroyPending(), k.filled);
        // Summing both lists covers either kind of point: one entry while open, none once filled.
        EXPECT_EQ(p.owner->connectionPoints.size() + p.owner->specialCPs.size(), k.filled ? 0u : 1u);
        EXPECT_EQ(tm->connectionPoints.size(), k.filled ? 1u : 2u);
        Step();
    }
    EXPECT_EQ(Restarts(), 0);
}

TEST_F(MazeRegistry, PointWithoutOwnerIsReportedAndDropped) {
    SceneObject* loose = world.CreateObject("Loose");
    // On the filler's centre but under no tile, so the check finds it filled and then has no owner
    // to remove it from.
    loose->SetPosition(Vec3(8, 0, 0));
    tm->AddTile(PlacedTile("Filler", {8, 0}));
    tm->AddConnectionPoint(loose);
    tm->AddConnectionPoint(PlacedTile("Elsewhere", {40, 40}, {{8, 0}})->connectionPoints[0]);
    tm->CheckConnectionPoints();
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Could not find impossible connection point parent in Loose"),
              1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].context, "Loose");
    EXPECT_TRUE(loose->IsDestroyPending());
    EXPECT_EQ(tm->connectionPoints.size(), 1u);
}

TEST_F(MazeRegistry, EmptyOpenListRequestsOneRestart) {
    world.CreateObject("Restarter")->AddComponent<TileRestarter>();
    // Points left: no request.
    Pair p = MakePair({8.5f, 0, 0});
    tm->CheckConnectionPoints();
    EXPECT_EQ(Restarts(), 0);
    // The last point filled: one request, at the end of the check.
    p.point->SetLocalPosition(Vec3(8, 0, 0));
    tm->CheckConnectionPoints();
    EXPECT_EQ(Restarts(), 1);
    EXPECT_TRUE(world.Scenes().HasPendingLoads());
    // Nothing filled, list already empty: still a request.
    tm->CheckConnectionPoints();
    EXPECT_EQ(Restarts(), 2);
}

TEST_F(MazeRegistry, RestartsAtTheLimitButNotAboveIt) {
    // No restarter in the level: the request is dropped.
    tm->CheckConnectionPoints();
    EXPECT_EQ(Restarts(), 0);
    EXPECT_FALSE(world.Scenes().HasPendingLoads());
    auto* restarter = world.CreateObject("Restarter")->AddComponent<TileRestarter>();
    auto* t = PlacedTile("T", {0, 0});
    for (int count : {1001, 1000}) {
        // Many entries for one tile are enough, since the limit goes by the length of the list.
        // 1001 comes first because a load requested by the 1000 case would still be pending.
        tm->tiles.assign(size_t(count), eng::Ref<TilePrefab>(t));
        log.Clear();
        restarter->RestartTileGeneration();
        EXPECT_EQ(Restarts(), count <= 1000 ? 1 : 0) << count;
        EXPECT_EQ(world.Scenes().HasPendingLoads(), count <= 1000) << count;
    }
}

// The index must give the plain scan's list exactly: order, duplicates of coinciding tiles, depth rules,
// tiles moved or destroyed after registration.
TEST_F(MazeRegistry, IndexMatchesThePlainScan) {
    eng::Random::InitState(99);
    auto* holder = PlacedTile("Holder", {1000, 1000});
    for (int i = 0; i < 300; ++i) {
        // There are at most 13 by 13 = 169 spots for 300 tiles, so some tiles must coincide.
        Vec2 at(float(eng::Random::Range(-6, 6) * 8), float(eng::Random::Range(-6, 6) * 8));
        tm->AddTile(PlacedTile(std::to_string(i), at));
    }
    for (int i = 0; i < 200; ++i) {
        SceneObject* cp = eng::World::Current()->CreateObject(std::to_string(i), holder->gameObject());
        // Steps of 0.006 reach 0.012 and keep the points near the tolerance, where the two
        // searches would most easily differ.
        float jx = float(eng::Random::Range(-2, 3)) * 0.006f, jz = float(eng::Random::Range(0, 3)) * 0.006f;
        cp->SetPosition(
            Vec3(float(eng::Random::Range(-6, 6) * 8) + jx, float(eng::Random::Range(-6, 6) * 8), jz));
        tm->AddConnectionPoint(cp);
    }
    auto same = [&] {
        auto a = tm->FilledPointsLinear();
        auto b = tm->FilledPointsIndexed();
        // Two empty lists would match and prove nothing.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b);
    };
    same();
    for (int i = 0; i < 40; ++i)
        tm->tiles[size_t(i * 7)]->gameObject()->SetPosition(Vec3(float(i % 5) * 8, 0, 0));
    same();
    for (int i = 0; i < 20; ++i) eng::Destroy(tm->tiles[size_t(i * 11 + 3)]->gameObject());
    // Finishes the destruction, so both searches meet entries whose tile is gone.
    Step();
    same();
    // Entries replaced from outside, and tiles moved with a parent.
    for (int i = 0; i < 10; ++i) tm->tiles[size_t(i * 13 + 1)] = tm->tiles[size_t(i * 17 + 2)];
    same();
    SceneObject* parent = eng::World::Current()->CreateObject("Parent");
    for (int i = 0; i < 30; ++i)
        if (TilePrefab* t = tm->tiles[size_t(i * 9 + 5)].Get()) t->gameObject()->SetParent(parent);
    // Moves the tiles through their parent, with no call on the tiles themselves, so an index that
    // trusted their positions from registration would give a different list.
    parent->SetPosition(Vec3(8, -8, 0));
    same();
}

}  // namespace

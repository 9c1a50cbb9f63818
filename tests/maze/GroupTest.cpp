// Group placement: fitting side and room test, the fit test, offsets, the obstruction rectangle, turning and
// registration in batches.
#include "support/SpawnerFixture.h"

using namespace game;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;
using mazetest::Probe;

namespace {

// Checks how the spawner places a group, a root with its area tiles, from the choice of side to
// registration. Group builds the template, Special adds a special point and Thing puts an obstacle
// in the scene; a test sets the side, offset and turning fields, hands a catalogue and a first
// tile to Build and then steps. Results are read from the registry's tile list and from
// Probe::Made, which keeps clones on record even if they are destroyed later. Reset separates the
// runs of a test that builds more than once.
class MazeGroups : public mazetest::SpawnerTest {
protected:
    // A group template: root at its origin, area tiles (7.5 triggers) at `cells` under "-TILE AREA-", the
    // obstruction rectangle between a and b, and a room-test box of `size`.
    TilePrefab* Group(const std::string& name, const std::vector<Vec2>& cells, Vec2 a = {-1, -1},
                      Vec2 b = {1, 1}, Vec2 size = {1, 1}) {
        SceneObject* root = Template(name);
        auto* g = root->AddComponent<TilePrefab>();
        g->isGroupTile = true;
        // The probe on the root records a clone's frame and its angle as drawn, before the group
        // is turned.
        root->AddComponent<Probe>();
        SceneObject* area = Child(root, "-TILE AREA-", {0, 0});
        // Area tiles are named from 1 in the order of the cells, so G with two cells gets G 1 and
        // G 2; the batch test relies on these names.
        int i = 0;
        for (Vec2 c : cells)
            g->tileArea.emplace_back(
                TileOn(Child(area, name + " " + std::to_string(++i), c, mazetest::kTiles), {}));
        g->checkForObstructingTilesPointA = Child(root, "A", a);
        g->checkForObstructingTilesPointB = Child(root, "B", b);
        g->tileSize = size;
        return g;
    }
    static SceneObject* Special(TilePrefab* owner, Vec2 at) {
        SceneObject* cp = Child(owner->gameObject(), "Special", at);
        owner->specialCPs.emplace_back(cp);
        return cp;
    }
    // A collider in the scene: kind "tile", "group", "wall" or "plain".
    SceneObject* Thing(const std::string& kind, Vec2 at) {
        SceneObject* o = world.CreateObject(kind);
        o->SetPosition(Vec3(at.x, at.y, 0));
        o->layer = kind == "wall" ? mazetest::kWalls : mazetest::kTiles;
        if (kind == "tile" || kind == "group") o->AddComponent<TilePrefab>()->isGroupTile = kind == "group";
        if (kind == "wall") o->AddComponent<WallData>();
        auto* box = o->AddComponent<eng::BoxCollider2D>();
        box->size = {1, 1};
        box->isTrigger = kind != "wall";
        return o;
    }
    TilePrefab* Start() { return TemplateTile("Start", {{0, 8}}); }  // P = (0, 8), an up point
};

TEST_F(MazeGroups, RoomIsTestedAtTheOffsetOrAtThePoint) {
    struct Case {
        const char* what;
        bool fits, rotatable;
        Vec2 blocker;  // a plain collider on the tile layer
        bool cloned;
    };
    // The start point is P = (0, 8) and the offset is (0, 20). A fitting side moves the room test
    // to (0, 28); without one, a rotatable group is tested at (0, 8), and one that can't turn
    // isn't cloned. The first four blockers cover one of the two spots, so cloning shows which was
    // tested.
    for (Case k : {Case{"fitting side, room at P + offset taken", true, false, {0, 28}, false},
                   Case{"fitting side, only P taken", true, false, {0, 8}, true},
                   Case{"no side but rotatable, only P + offset taken", false, true, {0, 28}, true},
                   Case{"no side but rotatable, P taken", false, true, {0, 8}, false},
                   Case{"no side, not rotatable", false, false, {50, 50}, false}}) {
        SCOPED_TRACE(k.what);
        TilePrefab* g = Group("G", {{0, 0}});
        g->tileArea[0]->connectionPoints.emplace_back(Child(g->tileArea[0]->gameObject(), "CP", {0, -8}));
        // Gives the group a special point; with neither a side nor a special point a group is
        // destroyed, which the next test covers.
        Special(g, {0, 40});
        g->canConnectDown = k.fits;
        g->canConnectLeft = !k.fits;  // a side that an up point never uses
        g->positionOffsetValueDown = g->positionOffsetValueLeft = {0, 20};
        g->canBeRotated = k.rotatable;
        Thing("plain", k.blocker);
        Build(Catalogue({{g, 1}}, Start()));
        Step(4);
        EXPECT_EQ(!Probe::Made().empty(), k.cloned);
        Reset();
    }
}

TEST_F(MazeGroups, NoSideAndNoSpecialPointsIsDestroyedAndTheNextAttemptStartsAtOnce) {
    // Whether the group is drawn before the dead end depends on the seed, so the runs with
    // destroyed groups are counted to prove that the case came up.
    int runsWithDestroys = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        eng::Random::InitState(seed);
        TilePrefab* g = Group("G", {{0, 0}});
        g->canBeRotated = true;
        auto* dead = WithProbe(TemplateTile("Dead End", {{0, -8}}));
        Build(Catalogue({{g, 1}, {dead, 1}}, Start()));
        StepUntil([&] { return tm->tiles.size() == 2; }, 100);
        ASSERT_EQ(tm->tiles.size(), 2u);
        EXPECT_EQ(tm->tiles[1]->gameObject()->name, "Dead End(Clone)");
        int destroyed = log.Count(eng::LogLevel::Info, "Destroyed G(Clone)");
        auto& made = Probe::Made();
        // One clone per destroyed group plus the dead end that fits: two destroyed groups make
        // three clones, all in one frame.
        ASSERT_EQ(made.size(), size_t(destroyed) + 1);
        // Every clone after a destroyed one is made in the same frame: no pause in between.
        for (size_t i = 1; i < made.size(); ++i) EXPECT_EQ(made[i].frame, made[0].frame);
        runsWithDestroys += destroyed > 0;
        Reset();
    }
    EXPECT_GT(runsWithDestroys, 0);
}

TEST_F(MazeGroups, OffsetAppliesOnOrdinaryOwnersOnly) {
    // Owner ordinary, P lifted off the plane: the group ends at P + offset, at depth 0.
    {
        TilePrefab* start = Start();
        start->connectionPoints[0]->SetLocalPosition(Vec3(0, 8, 0.25f));
        // With the root at P + offset = (0 + 4, 8 + 4), the cell at (-4, -4) puts the area tile on
        // P itself.
        TilePrefab* g = Group("G", {{-4, -4}});
        g->canConnectDown = true;
        g->positionOffsetValueDown = {4, 4};
        Build(Catalogue({{g, 1}}, start));
        StepUntil([&] { return tm->tiles.size() >= 3; }, 10);
        ASSERT_GE(tm->tiles.size(), 3u);
        EXPECT_EQ(tm->tiles[1]->gameObject()->position(), Vec3(4, 12, 0));
        Reset();
    }
    // Owner a group (the first tile, its special point): the group stays on P.
    {
        TilePrefab* first = Group("First", {{0, 0}});
        Special(first, {0, 8});
        TilePrefab* g = Group("G", {{-4, -4}});
        g->canConnectDown = true;
        g->positionOffsetValueDown = {4, 4};
        Build(Catalogue({{g, 1}}, first));
        StepUntil([&] { return tm->tiles.size() >= 3; }, 10);
        ASSERT_GE(tm->tiles.size(), 3u);
        EXPECT_EQ(tm->tiles[0]->gameObject()->name,
                  "First 1");  // the first group registers its area, not its root
        EXPECT_EQ(tm->tiles[1]->gameObject()->name, "G(Clone)");
        EXPECT_EQ(tm->tiles[1]->gameObject()->position(), Vec3(0, 8, 0));
    }
}

TEST_F(MazeGroups, ObstructionToleratesOneForeignTileOrWall) {
    struct Case {
        const char* what;
        std::vector<const char*> things;
        bool placed;
    };
    // These spots lie inside the rectangle but clear of the 1 by 1 room-test box at (0, 28), so
    // the group is still cloned and only the obstruction test can turn it down.
    const Vec2 spots[] = {{-6, 33}, {6, 33}, {-6, 23}};
    for (Case k :
         {Case{"nothing", {}, true}, Case{"one tile", {"tile"}, true}, Case{"one wall", {"wall"}, true},
          Case{"two tiles", {"tile", "tile"}, false}, Case{"a tile and a wall", {"tile", "wall"}, false},
          Case{"a group root and a tile", {"group", "tile"}, true},
          Case{"a plain collider and a tile", {"plain", "tile"}, true}}) {
        SCOPED_TRACE(k.what);
        // Root at (0, 28), own tiles and an own wall inside the rectangle (-8, 20)..(8, 36).
        TilePrefab* g = Group("G", {{-4, 0}, {4, 0}}, {-8, -8}, {8, 8});
        // Stands at (-4, 31), inside the rectangle. The group's own parts must not count, or the
        // case with no things would already fail.
        WallOn(g->tileArea[0]->gameObject(), {0, 3}, 0);
        g->canConnectDown = true;
        g->positionOffsetValueDown = {0, 20};
        for (size_t i = 0; i < k.things.size(); ++i) Thing(k.things[i], spots[i]);
        // The tile things are triggers, so the query has to switch this on by itself and put the
        // old value back.
        eng::Physics2D::queriesHitTriggers = false;
        Build(Catalogue({{g, 1}}, Start()));
        Step(3);
        EXPECT_FALSE(eng::Physics2D::queriesHitTriggers);  // restored after the query
        // Four are the start tile, the root and two area tiles; one is the start tile alone, as a
        // refused group registers nothing.
        EXPECT_EQ(tm->tiles.size(), k.placed ? 4u : 1u);
        EXPECT_FALSE(Probe::Made().empty());
        eng::Physics2D::queriesHitTriggers = true;
        Reset();
    }
}

TEST_F(MazeGroups, NonRotatableGroupsStayUnturned) {
    int drawnTurned = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        eng::Random::InitState(seed);
        TilePrefab* g = Group("G", {{0, 0}});
        g->canConnectDown = true;
        g->positionOffsetValueDown = {0, 0};
        Build(Catalogue({{g, 1}}, Start()));
        StepUntil([&] { return tm->tiles.size() >= 2; }, 10);
        ASSERT_GE(tm->tiles.size(), 2u);
        EXPECT_EQ(tm->tiles[1]->gameObject()->eulerAngles(), Vec3(0, 0, 0));
        // The clone starts at a drawn angle but must end at 0; counting the nonzero draws shows
        // that there was a turn to undo.
        drawnTurned += Probe::Made()[0].angle != 0;
        Reset();
    }
    EXPECT_GT(drawnTurned, 0);
}

TEST_F(MazeGroups, AreaTilesAreRegisteredThreePerFrame) {
    std::vector<Vec2> cells;
    for (int i = 0; i < 7; ++i) cells.push_back({float(i) * 8 - 24, 40});
    TilePrefab* g = Group("G", cells);
    g->canConnectDown = true;
    Build(Catalogue({{g, 1}}, Start()));
    std::vector<std::pair<std::string, int64_t>> heard;
    tm->TileAdded.Subscribe([&](TilePrefab* t, int n) {
        if (n > 1) heard.push_back({t->gameObject()->name, eng::Time().frameCount});
    });
    StepUntil([&] { return heard.size() == 8; }, 20);
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(heard[0].first, "G(Clone)");
    int64_t f = heard[0].second;
    for (size_t i = 1; i < 8; ++i) {
        EXPECT_EQ(heard[i].first, "G " + std::to_string(i));
        // (i - 1) / 3 in whole numbers: tiles 1 to 3 share the root's frame, 4 to 6 come one frame
        // later and 7 two frames later.
        EXPECT_EQ(heard[i].second, f + int64_t(i - 1) / 3) << heard[i].first;
    }
}

TEST_F(MazeGroups, RotatableGroupsTurnUntilTheyFaceTheirOwner) {
    // Owner ordinary: an area tile's point must come onto the owner's centre.
    {
        TilePrefab* g = Group("G", {{0, 0}});
        g->canBeRotated = true;
        // The group stands on P = (0, 8), so this point must turn to (0, -8) from the root to
        // reach the owner's centre, which takes an angle of 270.
        g->tileArea[0]->connectionPoints.emplace_back(Child(g->tileArea[0]->gameObject(), "CP", {8, 0}));
        Special(g, {0, 40});
        Build(Catalogue({{g, 1}}, Start()));
        std::vector<int64_t> at;
        tm->TileAdded.Subscribe([&](TilePrefab*, int n) {
            if (n == 2) at.push_back(eng::Time().frameCount);
        });
        StepUntil([&] { return tm->tiles.size() >= 3; }, 10);
        ASSERT_GE(tm->tiles.size(), 3u);
        EXPECT_EQ(tm->tiles[1]->gameObject()->eulerAngles(), Vec3(0, 0, 270));
        // Quarter turns from the drawn angle to 270, kept within 0 to 3: a draw of 0 gives (3 + 4)
        // % 4 = 3, a draw of 270 gives 0. A turn costs one frame.
        int turns = int(std::lround((270 - Probe::Made()[0].angle) / 90) + 4) % 4;
        EXPECT_EQ(at[0] - Probe::Made()[0].frame, turns);
        Reset();
    }
    // Owner a group: one of the group's special points must come onto the owner's node.
    {
        TilePrefab* first = Group("First", {{0, 0}});
        Special(first, {0, 8});
        TilePrefab* g = Group("G", {{0, 0}});
        g->canBeRotated = true;
        // Turned by 90 this point goes to (0, -8) from the root, which is the first group's
        // centre.
        Special(g, {-8, 0});
        Build(Catalogue({{g, 1}}, first));
        StepUntil([&] { return tm->tiles.size() >= 3; }, 10);
        ASSERT_GE(tm->tiles.size(), 3u);
        EXPECT_EQ(tm->tiles[1]->gameObject()->eulerAngles(), Vec3(0, 0, 90));
        Reset();
    }
    // No turn fits: destroyed after four orientations, with an error, and nothing registered.
    {
        TilePrefab* g = Group("G", {{0, 0}});
        g->canBeRotated = true;
        // Quarter turns only move this point between four corners, 8 off on both axes, so it can't
        // come onto the owner's centre at (0, -8) from the root.
        g->tileArea[0]->connectionPoints.emplace_back(Child(g->tileArea[0]->gameObject(), "CP", {8, 8}));
        Special(g, {0, 40});
        Build(Catalogue({{g, 1}}, Start()));
        StepUntil([&] { return log.Count(eng::LogLevel::Error) > 0; }, 10);
        EXPECT_EQ(
            log.Count(eng::LogLevel::Error,
                      "TileSpawner: no quarter turn fits group G(Clone); it is destroyed and growth goes on"),
            1);
        EXPECT_EQ(tm->tiles.size(), 1u);
    }
}

}  // namespace

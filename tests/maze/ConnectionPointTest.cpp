// Connection points that watch their spot: when a tile overlaps it they close, usually with a wall.
#include "support/MazeFixture.h"

using namespace game;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Checks how a watched connection point closes once something overlaps its spot. SetUp fetches the
// registry and a wall template; WatchedPoint then places a tile with one such point, registers it
// as open and remembers the tile in owner, where BuiltWall looks for the wall. The tests put
// blockers on the point, step past the first check at one second and look at the point, the wall
// and the open list. WatchedPoint has to run before BuiltWall, since owner starts out null.
class MazeConnectionPoints : public mazetest::MazeTest {
protected:
    void SetUp() override {
        MazeTest::SetUp();
        tm = Registry();
        wall = WallTemplate();
    }
    // A tile placed at `at`, turned by `angle`, with one watched point at local `offset`, registered as open.
    SceneObject* WatchedPoint(Vec2 offset, Vec2 at = {0, 0}, float angle = 0) {
        TilePrefab* t = TileOn(Template("Owner"), {offset}, true, wall);
        owner = world.Instantiate(t->gameObject(), Vec3(at.x, at.y, 0), Vec3(0, 0, angle))
                    ->GetComponent<TilePrefab>();
        SceneObject* p = owner->connectionPoints[0];
        tm->AddConnectionPoint(p);
        return p;
    }
    // Looks only at direct children of the tile from the latest WatchedPoint call and returns the
    // first name match, or null when no wall was built.
    SceneObject* BuiltWall() const {
        for (size_t i = 0; i < owner->gameObject()->ChildCount(); ++i)
            if (owner->gameObject()->GetChild(i)->name == "Wall(Clone)")
                return owner->gameObject()->GetChild(i);
        return nullptr;
    }
    TileDataManager* tm = nullptr;
    SceneObject* wall = nullptr;
    TilePrefab* owner = nullptr;
};

TEST_F(MazeConnectionPoints, ClosesWithAWallJustInsideItsTile) {
    struct Case {
        Vec2 offset;
        float ownerAngle;
        Vec3 wallAt;
        float wallAngle;
    };
    // The wall's local position is the point's offset scaled by about 0.49414: 8 gives 3.9531231
    // and 3 gives 1.4824212. Points left of the centre get a wall turned by 90. The last case
    // turns the owner yet expects the same local values, so the wall is placed in the tile's own
    // frame.
    for (Case k : {Case{{0, 8}, 0, {0, 3.9531231f, 0}, 0}, Case{{-8, 0}, 0, {-3.9531231f, 0, 0}, 90},
                   Case{{0, 3}, 0, {0, 1.4824212f, 0}, 0}, Case{{-3, 0}, 0, {-1.4824212f, 0, 0}, 90},
                   Case{{0, 8}, 90, {0, 3.9531231f, 0}, 0}}) {
        SCOPED_TRACE(testing::Message() << k.offset.x << ", " << k.offset.y << " turned " << k.ownerAngle);
        Vec2 at(float(tm->connectionPoints.size()) * 100, 0);
        SceneObject* p = WatchedPoint(k.offset, at, k.ownerAngle);
        eng::Ref<SceneObject> ref = p;
        PlacedTile("Blocker", p->position().xy());
        tm->AddConnectionPoint(p);  // twice: only the first entry goes
        Step(31);                   // 0.97 s: the first check is one second after the point was enabled
        EXPECT_TRUE(ref);
        EXPECT_EQ(BuiltWall(), nullptr);
        Step();
        EXPECT_FALSE(ref);
        SceneObject* w = BuiltWall();
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->localPosition().x, k.wallAt.x, 1e-5f);
        EXPECT_NEAR(w->localPosition().y, k.wallAt.y, 1e-5f);
        EXPECT_EQ(w->localEulerAngles(), Vec3(0, 0, k.wallAngle));
        // The registry held the point twice. Closing erased one entry, and the other now reads as
        // null.
        EXPECT_EQ(std::count(tm->connectionPoints.begin(), tm->connectionPoints.end(),
                             eng::Ref<SceneObject>(nullptr)),
                  1);
        tm->connectionPoints.clear();
    }
}

TEST_F(MazeConnectionPoints, OnlyTilesClose) {
    SceneObject* free = WatchedPoint({0, 8}, {0, 0});
    SceneObject* bare = WatchedPoint({0, 8}, {100, 0});
    // Sits on the point, on the tile layer and as a trigger, but has no TilePrefab, so it must not
    // count as a tile.
    SceneObject* plain = world.CreateObject("Decoration");
    plain->layer = mazetest::kTiles;
    plain->SetPosition(bare->position());
    plain->AddComponent<eng::BoxCollider2D>()->isTrigger = true;
    eng::Ref<SceneObject> a = free, b = bare;
    Step(32 * 3);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(free->GetComponent<CPData>()->collidersCheck.Value.empty());
    EXPECT_EQ(tm->connectionPoints.size(), 2u);
}

TEST_F(MazeConnectionPoints, BigRoomsOfAreaTilesCloseWithoutAWall) {
    struct Case {
        int underArea, elsewhere;
        bool wall;
    };
    // Only tiles under the -TILE AREA- object count towards the 64. The second case also makes 64
    // tiles, but one hangs elsewhere, so 63 count and the wall is built.
    for (Case k : {Case{64, 0, false}, Case{63, 1, true}, Case{63, 0, true}}) {
        SCOPED_TRACE(testing::Message() << k.underArea << " under -TILE AREA-, " << k.elsewhere << " not");
        Vec2 at(float(k.underArea + k.elsewhere) * 100, 0);
        SceneObject* p = WatchedPoint({0, 8}, at);
        eng::Ref<SceneObject> ref = p;
        SceneObject* room = world.CreateObject("-TILE AREA-");
        SceneObject* other = world.CreateObject("Other");
        for (int i = 0; i < k.underArea + k.elsewhere; ++i) {
            SceneObject* t = world.CreateObject("Area", i < k.underArea ? room : other);
            t->layer = mazetest::kTiles;
            // An 8 by 8 grid at a pitch of 0.5, from -2 to 1.5 about the point; tile 63 lands at
            // (1.5, 1.5). Boxes of 0.4 keep neighbours apart.
            t->SetPosition(p->position() + Vec3(float(i % 8) * 0.5f - 2, float(i / 8) * 0.5f - 2, 0));
            t->AddComponent<TilePrefab>();
            auto* box = t->AddComponent<eng::BoxCollider2D>();
            box->isTrigger = true;
            box->size = {0.4f, 0.4f};
        }
        Step(33);
        EXPECT_EQ(BuiltWall() != nullptr, k.wall);
        EXPECT_FALSE(ref);
        EXPECT_TRUE(tm->connectionPoints.empty());
    }
}

TEST_F(MazeConnectionPoints, ClosingLeavesTheGroupsSpecialPointsOnly) {
    SceneObject* p = WatchedPoint({0, 8});
    // The same point now stands in both of the owner's lists, which the closing treats
    // differently.
    owner->specialCPs.emplace_back(p);
    PlacedTile("Blocker", {0, 8});
    Step(33);
    EXPECT_TRUE(owner->specialCPs.empty());
    ASSERT_EQ(owner->connectionPoints.size(), 1u);  // not changed (the entry now reads as gone)
    EXPECT_EQ(owner->connectionPoints[0].Get(), nullptr);
    EXPECT_TRUE(tm->connectionPoints.empty());
    EXPECT_NE(BuiltWall(), nullptr);
}

}  // namespace

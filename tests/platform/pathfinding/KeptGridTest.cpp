// Kept grids: after every kind of change a rescan could see, Rescan() rasterises again, and whatever it
// hands out (kept or new) equals a full rescan of the world as it stands, and that equals the grid
// rasterised from the colliders themselves (the physics' kept outlines are up to date); a settled world
// keeps its grids, one per caller that shares the finder.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/core/World.h"
#include "platform/pathfinding/GridRasterizer.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/FixtureMaze.h"
#include "support/WorldTest.h"

using namespace eng;

namespace {

// Holds two path finders over one maze: finder is the one under test, which may hand out a kept
// grid, and reference rasterises in full each time it is asked. ScanMatches() compares the two and
// then checks both against the colliders, so a stale grid and a stale physics outline fail with
// different messages.
class PathfindingKeptGrid : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // Physics goes in before the maze, whose colliders need it. The reference gets no settings
        // here, because ScanMatches() copies them from the finder before each comparison.
        AddPhysics();
        pathtest::BuildFixtureMaze(world, 3, 5);
        finder = world.CreateObject("PathFinder")->AddComponent<PathFinder>();
        reference = world.CreateObject("Reference")->AddComponent<PathFinder>();
        finder->obstacleMask = pathtest::MazeMask();
        finder->width = finder->height = 48;  // 24 x 24 units round the origin
        Step();
    }
    // Rescan(), then a full rescan at the same settings on another finder: the same grid, bit for bit.
    // Returns whether Rescan() rasterised.
    bool ScanMatches(const std::string& what) {
        // The counter rises only when Rescan() rasterises, so comparing it before and after tells
        // a kept grid from a new one even when their cells are equal.
        const int64_t before = finder->FullScans();
        finder->Rescan();
        // Copied on each call because the tests change the finder's settings as they go. A new
        // setting that affects the grid has to be copied here too, or the two grids will differ
        // for no real reason.
        reference->width = finder->width;
        reference->height = finder->height;
        reference->nodeSize = finder->nodeSize;
        reference->agentRadius = finder->agentRadius;
        reference->gridCenter = finder->gridCenter;
        reference->obstacleMask = finder->obstacleMask;
        reference->RescanFull();
        // The const view picks the read-only graph(). The other overload hands out a grid the
        // caller may edit, which is a case of its own in the change table.
        const GridGraph& a = std::as_const(*finder).graph();
        const GridGraph& b = std::as_const(*reference).graph();
        // Only feeds the failure message. The loop stops at the shorter grid so that a size
        // mismatch cannot read out of range; comparing the whole vectors below is what catches it.
        int differ = 0;
        for (size_t i = 0; i < a.Cells().size() && i < b.Cells().size(); ++i)
            differ += a.Cells()[i] != b.Cells()[i];
        EXPECT_TRUE(a.Cells() == b.Cells()) << what << ": " << differ << " nodes differ";
        EXPECT_EQ(a.center(), b.center()) << what;
        EXPECT_EQ(a.width(), b.width()) << what;
        EXPECT_EQ(a.height(), b.height()) << what;
        EXPECT_EQ(a.nodeSize(), b.nodeSize()) << what;
        EXPECT_EQ(finder->LastColliderCount(), reference->LastColliderCount()) << what;
        int count = 0;
        // Equal finders could still share one mistake, since both may read outlines the physics
        // has kept. This grid asks the colliders directly, so an outline that missed a change
        // shows up here.
        const GridGraph live = FromColliders(*reference, count);
        EXPECT_TRUE(live.Cells() == b.Cells()) << what << ": the kept outlines differ from the colliders";
        EXPECT_EQ(count, reference->LastColliderCount()) << what;
        return finder->FullScans() != before;
    }
    // The finder's grid rasterised from each collider's own outline, read now.
    static GridGraph FromColliders(const PathFinder& f, int& count) {
        GridGraph g;
        g.Reset(f.width, f.height, f.nodeSize, f.gridCenter);
        const float r = f.agentRadius;
        // The search area is the grid grown by the agent radius on each side, because a collider
        // just outside can still block nodes at the border. With 50 x 44 nodes of 0.25 round the
        // origin and a radius of 0.6, it runs from (-6.85, -6.1) to (6.85, 6.1).
        const Vec2 lo = g.origin() - Vec2{r, r};
        const Vec2 hi = g.origin() + Vec2{float(g.width()), float(g.height())} * g.nodeSize() + Vec2{r, r};
        Physics2D::ForEachColliderInArea(lo, hi, f.obstacleMask, [&](Collider2D& c) {
            // Triggers block nothing and are left out of the count too, which must agree with
            // LastColliderCount(). The caller sets the count to zero first, as this only adds to
            // it.
            if (c.isTrigger) return;
            ++count;
            const std::vector<Vec2> points = c.WorldPoints();
            // Boxes and polygons both give their outline as corner points and share one path. A
            // circle is drawn from its centre and radius instead, so its points go unused.
            switch (c.GetShape()) {
                case Collider2D::Shape::Circle:
                    GridRaster::Circle(g, c.WorldCenter(), c.WorldRadius(), r);
                    break;
                case Collider2D::Shape::Box:
                case Collider2D::Shape::Polygon:
                    GridRaster::Polygon(g, points, r);
                    break;
                case Collider2D::Shape::Edge:
                    GridRaster::Chain(g, points, r);
                    break;
            }
        });
        return g;
    }
    // The collider does not take part until it is activated, which lets a test fill in its size,
    // radius or points first.
    template <class C>
    C* Add(const char* name, int layer, Vec2 at, float angle = 0) {
        return pathtest::AddCollider<C>(world, name, layer, at, angle);
    }
    PathFinder* finder = nullptr;
    PathFinder* reference = nullptr;
};

TEST_F(PathfindingKeptGrid, EveryChangeARescanCouldSeeForcesOne) {
    using pathtest::kOtherLayer;
    using pathtest::kWallLayer;
    auto* wall = Add<BoxCollider2D>("Wall", kWallLayer, {2, -3});
    wall->size = {1, 3};
    pathtest::Activate(wall);
    auto* pillar = Add<CircleCollider2D>("Pillar", kWallLayer, {-3, 4});
    pillar->radius = 0.6f;
    pathtest::Activate(pillar);
    auto* wedge = Add<PolygonCollider2D>("Wedge", kWallLayer, {4, 5});
    wedge->points = {{-1, -0.5f}, {1.2f, -0.5f}, {-1, 0.9f}};
    pathtest::Activate(wedge);
    SceneObject* holder = world.CreateObject("Holder");
    holder->SetPosition({-6, -2, 0});
    auto* child = Add<BoxCollider2D>("Child", kWallLayer, {-5, -1});
    // Parented with its world position kept, so the child stays at (-5, -1). Moving the holder
    // later must then be noticed through the parent, as nothing on the child itself is written.
    child->gameObject()->SetParent(holder, true);
    child->size = {2, 0.5f};
    pathtest::Activate(child);
    // On a layer outside the finder's mask, so moving it later must not cost a rescan.
    SceneObject* other = Add<CircleCollider2D>("Other", kOtherLayer, {1, 1})->gameObject();
    other->SetActive(true);
    // Left inactive on purpose: the first change in the table is the one that activates it.
    auto* fresh = Add<BoxCollider2D>("Fresh", kWallLayer, {0, 7});
    fresh->size = {3, 1};
    // Filled in by the change that adds the body and used by the ones after it. The table's
    // lambdas capture them by reference, so they see the later values and not these nulls.
    Rigidbody2D* crateBody = nullptr;
    SceneObject* crate = nullptr;

    // Either makes no demand on whether Rescan() rasterises; the grids must still match.
    enum Expect { Forces, Keeps, Either };
    struct Change {
        const char* name;
        std::function<void()> act;
        Expect expect;
        Collider2D* refreshed = nullptr;  // told of its new fields after the change
    };
    // The changes build on each other, so their order matters: a box is resized before it is
    // moved, and the body exists only from its own entry on. Moving the grid back is expected to
    // find the grid kept for the old place. Since -0.0f == 0.0f, the "-0 for 0" entry would fail
    // if settings were compared with plain float equality.
    const Change changes[] = {
        {"a collider enabled", [&] { pathtest::Activate(fresh); }, Forces},
        {"its object deactivated", [&] { fresh->gameObject()->SetActive(false); }, Forces},
        {"its object activated", [&] { fresh->gameObject()->SetActive(true); }, Forces},
        {"the collider disabled", [&] { fresh->SetEnabled(false); }, Forces},
        {"the collider enabled again", [&] { fresh->SetEnabled(true); }, Forces},
        {"a box resized", [&] { wall->size = Vec2(1, 5); }, Forces, wall},
        {"its offset changed", [&] { wall->offset = Vec2(0.5f, 0); }, Forces, wall},
        {"made a trigger", [&] { wall->isTrigger = true; }, Forces, wall},
        {"made solid again", [&] { wall->isTrigger = false; }, Forces, wall},
        {"a circle's radius changed", [&] { pillar->radius = 1.1f; }, Forces, pillar},
        {"a polygon's points changed", [&] { wedge->points[1] = Vec2(2, -0.5f); }, Forces, wedge},
        {"its layer changed out of the mask", [&] { wedge->gameObject()->layer = kOtherLayer; }, Forces,
         wedge},
        {"its layer changed back", [&] { wedge->gameObject()->layer = kWallLayer; }, Forces, wedge},
        {"moved less than the fixtures notice",
         [&] { wall->gameObject()->SetPosition(Vec3(2 + 1e-7f, -3, 0)); }, Forces},
        {"moved", [&] { wall->gameObject()->SetPosition(Vec3(1, -2, 0)); }, Forces},
        {"turned", [&] { wall->gameObject()->SetEulerAngles(Vec3(0, 0, 30)); }, Forces},
        {"scaled", [&] { wall->gameObject()->SetLocalScale(Vec3(1.5f, 1, 1)); }, Forces},
        {"its parent moved", [&] { holder->SetPosition(Vec3(-7, -2, 0)); }, Forces},
        {"re-parented where it stands", [&] { child->gameObject()->SetParent(nullptr, true); }, Forces},
        {"a collider on another layer moved", [&] { other->SetPosition(Vec3(2, 2, 0)); }, Keeps},
        {"a frame with nothing moving", [&] { Step(); }, Keeps},
        {"destruction requested", [&] { World::Current()->Destroy(pillar->gameObject()); }, Forces},
        {"destroyed at the end of the frame", [&] { Step(); }, Forces},
        {"a collider destroyed on its own", [&] { World::Current()->Destroy(wedge); }, Forces},
        {"a body added under a static collider",
         [&] {
             // The same object now has a body, so its box moves with the simulation instead of
             // standing as a static collider.
             crateBody = fresh->gameObject()->AddComponent<Rigidbody2D>();
             crate = fresh->gameObject();
         },
         Forces},
        {"the body pushed through a step",
         [&] {
             // Setting the velocity alone moves nothing; the step carries the body along, and the
             // rescan must see where it ended up.
             crateBody->SetVelocity(Vec2(2, 0));
             Step();
         },
         Forces},
        {"the body standing through a step",
         [&] {
             crateBody->SetVelocity(Vec2(0, 0));
             Step();
         },
         Either},
        {"the body teleported by its node", [&] { crate->SetPosition(Vec3(-1, 6, 0)); }, Forces},
        {"the body disabled", [&] { crateBody->SetEnabled(false); }, Forces},
        {"the body enabled", [&] { crateBody->SetEnabled(true); }, Forces},
        {"the body made kinematic", [&] { crateBody->SetBodyType(Rigidbody2D::BodyType::Kinematic); },
         Forces},
        {"the kinematic body moved",
         [&] {
             // The step is part of the change, as the move is carried out by the physics.
             crateBody->MovePosition(Vec2(0, 5));
             Step();
         },
         Forces},
        {"the body destroyed",
         [&] {
             // Destroy() is followed by a step so that the removal is finished before the scan.
             World::Current()->Destroy(crateBody);
             Step();
         },
         Forces},
        {"the grid moved", [&] { finder->gridCenter = Vec2(1, 0); }, Forces},
        {"the grid moved back", [&] { finder->gridCenter = Vec2(0, 0); }, Keeps},  // kept from before
        {"wider", [&] { finder->width = 50; }, Forces},
        {"taller", [&] { finder->height = 44; }, Forces},
        {"finer", [&] { finder->nodeSize = 0.25f; }, Forces},
        {"a larger agent", [&] { finder->agentRadius = 0.6f; }, Forces},
        {"another mask", [&] { finder->obstacleMask = LayerMask::Only(kWallLayer); }, Forces},
        {"-0 for 0", [&] { finder->gridCenter = Vec2(-0.0f, 0); }, Forces},
        {"the grid edited by a caller", [&] { finder->graph().Fill(false); }, Keeps},
    };
    // The first scan has nothing to reuse and must rasterise. It also gives the first change a
    // kept grid to be measured against.
    ASSERT_TRUE(ScanMatches("first scan"));
    for (const Change& c : changes) {
        c.act();
        // Entries that write plain fields such as size or radius name their collider here, so that
        // it takes them over before the scan. Moves, switching on and off and destruction have to
        // be noticed without this call.
        if (c.refreshed) c.refreshed->Refresh();
        const bool full = ScanMatches(c.name);
        if (c.expect == Forces) {
            EXPECT_TRUE(full) << c.name;
        } else if (c.expect == Keeps) {
            EXPECT_FALSE(full) << c.name;
        }
        // With nothing changed in between, the second scan must reuse the grid. That rules out a
        // finder which simply rasterises every time, and it leaves a settled state for the next
        // entry.
        EXPECT_FALSE(ScanMatches(std::string(c.name) + ", scanned again")) << c.name;
    }
}

// Three callers at their own places, a walking body on another layer, frames going by: each caller's grid is
// rasterised once and then kept. A fifth place pushes out the one used longest ago.
TEST_F(PathfindingKeptGrid, ASettledWorldKeepsAGridPerCaller) {
    SceneObject* walker = MakePlayer({0, 0}, false);
    auto* body = walker->GetComponent<Rigidbody2D>();
    const Vec2 callers[] = {{0, 0}, {3, -2}, {-4, 5}};
    for (int frame = 0; frame < 40; ++frame) {
        // The walker goes right for ten frames and left for the next ten, drifting upwards all the
        // while, so some collider is in motion during the scans without touching the finder's
        // mask.
        body->SetVelocity({frame % 20 < 10 ? 1.5f : -1.5f, 0.5f});
        Step();
        for (Vec2 c : callers) {
            finder->gridCenter = c;
            ScanMatches("frame " + std::to_string(frame));
        }
    }
    // One rasterisation per place in the first frame. Of the 40 * 3 = 120 scans the other 117 must
    // be kept ones.
    EXPECT_EQ(finder->FullScans(), 3);
    EXPECT_EQ(finder->KeptScans(), 40 * 3 - 3);
    // Four places are kept. (7, 7) takes the free fourth one, and (-7, -7) is the fifth and pushes
    // out (0, 0), which each frame scanned first and so was used longest ago. (3, -2) is still
    // there, so only two scans are added: 3 + 2 = 5.
    for (Vec2 c : {Vec2{7, 7}, Vec2{-7, -7}, Vec2{3, -2}}) {  // (0, 0) goes, (3, -2) stays
        finder->gridCenter = c;
        ScanMatches("a new place");
    }
    EXPECT_EQ(finder->FullScans(), 5);
    finder->gridCenter = {0, 0};
    // Coming back to (0, 0) has to rasterise again, which confirms that it was this place that was
    // dropped.
    EXPECT_TRUE(ScanMatches("pushed out"));
}

}  // namespace

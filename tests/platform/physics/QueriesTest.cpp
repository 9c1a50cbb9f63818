// Ray, line and overlap queries: hits, misses, ordering, layer masks, triggers on and off.
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/ConvexPieces.h"

namespace phystest {
namespace {

using eng::LayerMask;
using eng::Physics2D::queriesHitTriggers;
namespace P = eng::Physics2D;

// Along +x from the origin: a trigger (near face 1.25), a wall (2.5), both on the wall layer, then a tile
// (4.5).
class PhysicsQueries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The three boxes span x 1.25 to 1.75, 2.5 to 3.5 and 4.5 to 5.5, with gaps between them.
        // All are 4 high, so a ray along y = 0 meets their vertical faces squarely.
        Wall("Trigger", {1.5f, 0}, {0.5f, 4}, kWalls, true);
        Wall("Wall", {3, 0}, {1, 4});
        Wall("Tile", {5, 0}, {1, 4}, kTiles);
    }
};

// One ray from the origin. In the cases that hit, the ray runs along +x, so `at` is both the
// distance and the x of the hit point.
struct RayCase {
    const char* what;
    Vec2 dir;
    float distance;
    LayerMask mask;
    bool triggers;
    const char* hit;  // "" for a miss
    float at;
};

// A collider must pass both the layer mask and the trigger setting; the ray goes on through those
// that fail either, to the nearest one that passes.
TEST_F(PhysicsQueries, RaycastFindsTheNearestAcceptedCollider) {
    const LayerMask all = LayerMask::All(), walls = LayerMask::Only(kWalls), tiles = LayerMask::Only(kTiles);
    const RayCase cases[] = {
        {"triggers hit", {1, 0}, 10, all, true, "Trigger", 1.25f},
        {"triggers skipped", {1, 0}, 10, all, false, "Wall", 2.5f},
        {"mask picks the tile layer", {1, 0}, 10, tiles, true, "Tile", 4.5f},
        {"too short without triggers", {1, 0}, 2, walls, false, "", 0},
        {"short but the trigger is in reach", {1, 0}, 2, walls, true, "Trigger", 1.25f},
        {"direction is normalised", {5, 0}, 10, all, true, "Trigger", 1.25f},
        {"pointing away", {-1, 0}, 10, all, true, "", 0},
        {"zero direction", {0, 0}, 10, all, true, "", 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is global, so each case sets it rather than inheriting the value of the case
        // before.
        queriesHitTriggers = c.triggers;
        eng::RaycastHit2D h = P::Raycast({0, 0}, c.dir, c.distance, c.mask);
        // The first character of an empty string is its terminator, so this is true for the cases
        // that expect a miss. They stop here, having no collider to look at.
        if (!*c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.collider->gameObject()->name, c.hit);
        EXPECT_NEAR(h.distance, c.at, 1e-5f);
        // The fraction is measured against the distance asked for: 1.25 / 10 = 0.125. The case
        // with direction (5, 0) expects the same numbers, so the length of the direction plays no
        // part.
        EXPECT_NEAR(h.fraction, c.at / c.distance, 1e-5f);
        EXPECT_NEAR(h.point.x, c.at, 1e-5f);
        EXPECT_NEAR(h.point.y, 0, 1e-5f);
        // The normal points back towards the ray's start.
        EXPECT_NEAR(h.normal.x, -1, 1e-5f);
    }
}

// The names check which colliders are reported and in what order; the loop checks that the
// distances themselves rise.
TEST_F(PhysicsQueries, RaycastAllIsOrderedByDistance) {
    struct Case {
        bool triggers;
        LayerMask mask;
        std::vector<std::string> names;
    } cases[] = {
        {true, LayerMask::All(), {"Trigger", "Wall", "Tile"}},
        {false, LayerMask::All(), {"Wall", "Tile"}},
        {true, LayerMask::Only(kWalls), {"Trigger", "Wall"}},
    };
    for (const Case& c : cases) {
        queriesHitTriggers = c.triggers;
        auto hits = P::RaycastAll({0, 0}, {1, 0}, 10, c.mask);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.collider->gameObject()->name);
        EXPECT_EQ(names, c.names);
        // Strictly less holds here because no two near faces lie at the same distance.
        for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    }
}

TEST_F(PhysicsQueries, RaycastAllReportsEachColliderOnceAtItsNearestHit) {
    // A U whose two arms both cross the ray.
    AddPoints<eng::PolygonCollider2D>(
        Node("U", {0, 0}, kTiles),
        {{6, -1}, {9, -1}, {9, 1}, {8, 1}, {8, -0.5f}, {7, -0.5f}, {7, 1}, {6, 1}});
    // The mask leaves the fixture's Tile at 4.5 and the U. At y = 0 the ray enters the U's arms at
    // x = 6 and again at x = 8, and just the first of these may be reported, giving two hits
    // rather than three.
    auto hits = P::RaycastAll({0, 0}, {1, 0}, 20, LayerMask::Only(kTiles));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].collider->gameObject()->name, "U");
    EXPECT_NEAR(hits[1].distance, 6, 1e-5f);
}

TEST_F(PhysicsQueries, LinecastStopsAtItsEnd) {
    // The line ends at x = 2, past the trigger's face at 1.25 and short of the wall's at 2.5. The
    // fraction is taken over the line's own length, 1.25 / 2 = 0.625.
    eng::RaycastHit2D h = P::Linecast({0, 0}, {2, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject()->name, "Trigger");
    EXPECT_NEAR(h.fraction, 1.25f / 2, 1e-5f);
    queriesHitTriggers = false;
    EXPECT_FALSE(P::Linecast({0, 0}, {2, 0}));
    // Triggers are still off and the Tile starts at 4.5, beyond the end, so the Wall is the single
    // hit.
    EXPECT_EQ(P::LinecastAll({0, 0}, {4, 0}).size(), 1u);
    // The trigger has to count again for the backwards line to find two colliders.
    queriesHitTriggers = true;
    auto all = P::LinecastAll({4, 0}, {0, 0});  // backwards: the wall's far face comes first
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "Wall");
    // From x = 4 back to the wall's far face at 3.5 is 0.5, and the normal now points along +x,
    // towards the start.
    EXPECT_NEAR(all[0].distance, 0.5f, 1e-5f);
    EXPECT_NEAR(all[0].normal.x, 1, 1e-5f);
}

TEST_F(PhysicsQueries, CastsReportCollidersContainingTheirStart) {
    // The ray starts at the centre of the Wall, which spans 2.5 to 3.5. Such a hit has distance 0,
    // the start as its point, and a normal opposite to the ray, since no face was crossed.
    eng::RaycastHit2D h = P::Raycast({3, 0}, {1, 0}, 10, LayerMask::Only(kWalls));
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject()->name, "Wall");
    EXPECT_EQ(h.distance, 0);
    EXPECT_NEAR(h.normal.x, -1, 1e-6f);
    EXPECT_NEAR(h.point.x, 3, 1e-6f);
    // The containing Wall comes first at distance 0, then the Tile at 4.5 - 3 = 1.5. The trigger
    // lies behind the start and is left out.
    auto all = P::RaycastAll({3, 0}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject()->name, "Tile");
    EXPECT_NEAR(all[1].distance, 1.5f, 1e-5f);
    // A line of no length finds what holds its point.
    EXPECT_EQ(P::Linecast({3, 0}, {3, 0}).collider->gameObject()->name, "Wall");
}

TEST_F(PhysicsQueries, InfiniteRaysKeepTheirPrecision) {
    Wall("Far", {0, 1500}, {10, 1});
    // A negative distance means a ray without end. It runs up x = 0, clear of the fixture's boxes,
    // which begin at x = 1.25.
    eng::RaycastHit2D h = P::Raycast({0, 0}, {0, 1}, -1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject()->name, "Far");
    // Far is 1 high and centred at y = 1500, so its near face is at 1499.5. Floats of that size
    // are about 0.0001 apart, so the tolerance leaves room for just a few rounding steps.
    EXPECT_NEAR(h.distance, 1499.5f, 1e-3f);
    // A ray without end has no length to divide by, so its fraction is 0.
    EXPECT_EQ(h.fraction, 0);
    EXPECT_FALSE(P::Raycast({0, 0}, {0, -1}, -1));
}

// Overlaps
// ------------------------------------------------------------------------------------------------------

class PhysicsOverlaps : public PhysicsTest {
protected:
    // A is the square from -1 to 1, B a circle over x 2 to 4, T a trigger over y 2 to 4, and E a
    // line at y = -3. The expected lists follow this creation order, and one test takes A as the
    // first root object, so keep the order when adding objects.
    void SetUp() override {
        PhysicsTest::SetUp();
        Wall("A", {0, 0}, {2, 2}, kTiles);
        AddCircle(Node("B", {3, 0}, kTiles), 1);
        Wall("T", {0, 3}, {2, 2}, kWalls, true);
        AddPoints<eng::EdgeCollider2D>(Node("E", {0, -3}, kWalls), {{-1, 0}, {1, 0}});
    }
};

// Runs each case through both the listing query and its single-result twin, so the two forms are
// held to the same answer.
TEST_F(PhysicsOverlaps, FindExactlyTheOverlappingCollidersInCreationOrder) {
    enum Kind { Box, Circle, Area, Point };
    struct Case {
        const char* what;
        Kind kind;
        Vec2 p, q;  // box: centre, size; circle: centre, (radius, angle); area: corners; point: p
        float angle;
        LayerMask mask;
        bool triggers;
        std::vector<std::string> names;
    };
    const LayerMask all = LayerMask::All(), tiles = LayerMask::Only(kTiles);
    // Touching is not overlapping: the box at (2, 0) spans x 1 to 3, shares A's face at x = 1 and
    // finds just B. The thin box ends at y = -3, where it merely touches E; turned by 90 degrees
    // it reaches x = 3, inside B. The circle at (1.5, 1.5) is 0.71 from the corners of A and T and
    // 2.12 from B's centre, too far for its radius of 0.5. A point on A's outline does count, but
    // an edge has no inside for a point to be in.
    const Case cases[] = {
        {"big box, triggers on", Box, {0, 0}, {7, 7}, 0, all, true, {"A", "B", "T", "E"}},
        {"big box, triggers off", Box, {0, 0}, {7, 7}, 0, all, false, {"A", "B", "E"}},
        {"big box, tile layer", Box, {0, 0}, {7, 7}, 0, tiles, true, {"A", "B"}},
        {"box touching A finds only B", Box, {2, 0}, {2, 2}, 0, all, true, {"B"}},
        {"thin upright box", Box, {0, 0}, {0.2f, 6}, 0, all, true, {"A", "T"}},
        {"the same turned a quarter", Box, {0, 0}, {0.2f, 6}, 90, all, true, {"A", "B"}},
        {"small circle in B", Circle, {3, 0}, {0.5f, 0}, 0, all, true, {"B"}},
        {"circle between corners", Circle, {1.5f, 1.5f}, {0.5f, 0}, 0, all, true, {}},
        {"circle across the edge", Circle, {0, -3}, {0.5f, 0}, 0, all, true, {"E"}},
        {"area equal to A", Area, {-1, -1}, {1, 1}, 0, all, true, {"A"}},
        {"area touching A and B", Area, {1, -1}, {2, 1}, 0, all, true, {}},
        {"area into B, corners swapped", Area, {2.5f, 1}, {1, -1}, 0, all, true, {"B"}},
        {"point in A", Point, {0, 0}, {}, 0, all, true, {"A"}},
        {"point on A's outline", Point, {1, 0}, {}, 0, all, true, {"A"}},
        {"point on the edge", Point, {0, -3}, {}, 0, all, true, {}},
        {"point in the trigger", Point, {0, 3}, {}, 0, all, true, {"T"}},
        {"point in the trigger, triggers off", Point, {0, 3}, {}, 0, all, false, {}},
        {"point in B", Point, {3.9f, 0}, {}, 0, all, true, {"B"}},
        {"point outside B", Point, {4.1f, 0}, {}, 0, all, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, because the setting is global and the cases switch it both ways.
        queriesHitTriggers = c.triggers;
        std::vector<eng::Collider2D*> found;
        eng::Collider2D* first = nullptr;
        switch (c.kind) {
            case Box:
                found = P::OverlapBoxAll(c.p, c.q, c.angle, c.mask);
                first = P::OverlapBox(c.p, c.q, c.angle, c.mask);
                break;
            case Circle:
                found = P::OverlapCircleAll(c.p, c.q.x, c.mask);
                first = P::OverlapCircle(c.p, c.q.x, c.mask);
                break;
            case Area:
                found = P::OverlapAreaAll(c.p, c.q, c.mask);
                first = P::OverlapArea(c.p, c.q, c.mask);
                break;
            case Point:
                found = P::OverlapPointAll(c.p, c.mask);
                first = P::OverlapPoint(c.p, c.mask);
                break;
        }
        EXPECT_EQ(Names(found), c.names);
        // The single form returns the first entry of the full list, so here the earliest created
        // collider, or null when nothing overlaps.
        EXPECT_EQ(first, found.empty() ? nullptr : found.front());
    }
}

TEST_F(PhysicsOverlaps, QueriesReadTheTriggerSettingEachTimeAndLeaveIt) {
    // The last two checks need triggers to count, so the test relies on the setting being true
    // when it starts.
    bool saved = queriesHitTriggers;
    queriesHitTriggers = false;
    EXPECT_EQ(P::OverlapPoint({0, 3}), nullptr);
    // A query reads the setting but must not write it back.
    EXPECT_FALSE(queriesHitTriggers);
    queriesHitTriggers = saved;
    EXPECT_EQ(Names(P::OverlapPointAll({0, 3})), std::vector<std::string>{"T"});
    EXPECT_TRUE(queriesHitTriggers);
}

TEST_F(PhysicsOverlaps, DisabledAndDestroyedCollidersAreNeverFound) {
    // A is the first object the fixture creates, so it is the first root.
    eng::SceneObject* a = scene->GetRootObjects().front();
    auto* box = a->GetComponent<eng::BoxCollider2D>();
    box->SetEnabled(false);
    EXPECT_EQ(P::OverlapPoint({0, 0}), nullptr);
    // Disabling and enabling both show in the very next query, with no step between.
    box->SetEnabled(true);
    EXPECT_EQ(P::OverlapPoint({0, 0}), box);

    eng::Destroy(a);  // pending until the end of the frame: already gone for queries
    EXPECT_EQ(P::OverlapPoint({0, 0}), nullptr);
    // Compares the collider instead of expecting a miss: the ray runs to x = 5, so with A gone it
    // can rightly hit B.
    EXPECT_FALSE(P::Raycast({-5, 0}, {1, 0}, 10, LayerMask::Only(kTiles)).collider == box);
    Step(1);
    // The box spans x -2.5 to 2.5, over A's old place and into B, which begins at 2.
    EXPECT_EQ(Names(P::OverlapBoxAll({0, 0}, {5, 2}, 0, LayerMask::Only(kTiles))),
              std::vector<std::string>{"B"});
    // Four colliders were created; B, T and E remain.
    EXPECT_EQ(physics->ColliderCount(), 3u);
}

// This query goes by each collider's bounding box, so it can name colliders whose shape misses the
// area. It still obeys the layer mask and the trigger setting.
TEST_F(PhysicsOverlaps, ForEachColliderInAreaUsesTightBounds) {
    // A diamond: its bounds reach (11.41, 10) but its shape does not reach (11.2, 10.9).
    eng::SceneObject* d = Wall("Diamond", {10, 10}, {2, 2}, kTiles);
    // Turned by 45 degrees, the square's half-width becomes its half-diagonal of 1.41, so the
    // bounds run from 8.59 to 11.41 on both axes.
    d->SetEulerAngles({0, 0, 45});
    auto names = [&](Vec2 lo, Vec2 hi, LayerMask mask) {
        std::vector<std::string> r;
        P::ForEachColliderInArea(lo, hi, mask,
                                 [&](eng::Collider2D& c) { r.push_back(c.gameObject()->name); });
        return r;
    };
    // A ends at x = 1, inside the area, and B starts at x = 2, beyond it.
    EXPECT_EQ(names({0.9f, -0.5f}, {1.5f, 0.5f}, LayerMask::All()), std::vector<std::string>{"A"});
    EXPECT_EQ(names({-5, -5}, {5, 5}, LayerMask::Only(kWalls)), (std::vector<std::string>{"T", "E"}));
    queriesHitTriggers = false;
    EXPECT_EQ(names({-5, -5}, {5, 5}, LayerMask::Only(kWalls)), std::vector<std::string>{"E"});
    // The area's nearest corner is 1.1 and 0.8 from the centre, a sum of 1.9, while the diamond
    // ends where the sum is 1.41. It lies inside the bounds but outside the shape, so the exact
    // query below finds nothing.
    EXPECT_EQ(names({11.1f, 10.8f}, {11.3f, 11}, LayerMask::All()), std::vector<std::string>{"Diamond"});
    EXPECT_EQ(P::OverlapArea({11.1f, 10.8f}, {11.3f, 11}), nullptr);
}

// Streaming
// ------------------------------------------------------------------------------------------------------

using PhysicsStreaming = PhysicsTest;

// Queries look in a grid of the colliders that must follow what comes, goes and moves: points find exactly
// the colliders that contain them, and short casts (through the grid) agree with long ones (through Box2D's
// tree).
TEST_F(PhysicsStreaming, CollidersThatComeGoAndMoveAreFoundExactly) {
    // A fixed seed repeats the same layout and moves on each run, so a failure can be reproduced.
    eng::Random::InitState(5);
    // Turns its arguments into floats, so random(-40, 40) picks the float form of Range. The
    // direct calls with ints pick the integer form, which leaves out its upper bound; the indexing
    // below depends on that.
    auto random = [](float lo, float hi) { return eng::Random::Range(lo, hi); };
    std::vector<eng::Collider2D*> colliders;  // in creation order
    std::vector<eng::SceneObject*> statics;
    for (int i = 0; i < 150; ++i) {
        eng::SceneObject* o = Wall(std::to_string(i) + " static", {random(-40, 40), random(-40, 40)},
                                   {random(0.5f, 9), random(0.5f, 9)});
        // Turns of 0, 45, 90 or 135 degrees, so many boxes have bounds larger than their shape.
        o->SetEulerAngles({0, 0, float(eng::Random::Range(0, 4)) * 45});
        statics.push_back(o);
        colliders.push_back(o->GetComponent<eng::Collider2D>());
    }
    // Too long for the grid's cells: kept aside.
    eng::SceneObject* runway = Wall("Runway", {0, 10}, {3000, 3});
    // The runway joins the statics, so it too is switched and moved at random.
    statics.push_back(runway);
    colliders.push_back(runway->GetComponent<eng::Collider2D>());
    for (int i = 0; i < 8; ++i) {
        eng::SceneObject* a =
            Agent(std::to_string(i) + " agent", {random(-30, 30), random(-30, 30)}, 1, kWalls);
        // The agents travel by velocity, so their places change inside the steps and not through
        // SetPosition.
        Body(a)->SetVelocity({random(-20, 20), random(-20, 20)});
        colliders.push_back(a->GetComponent<eng::Collider2D>());
    }
    for (int round = 0; round < 15; ++round) {
        for (int i = 0; i < 20; ++i) {
            // The same object can be drawn twice in a round, which switches it back again.
            eng::SceneObject* o = statics[size_t(eng::Random::Range(0, int(statics.size())))];
            o->SetActive(!o->activeSelf());
        }
        // Some of the moved objects are switched off at the time; they must be found at the new
        // place once they come back.
        for (int i = 0; i < 10; ++i)
            statics[size_t(eng::Random::Range(0, int(statics.size())))]->SetPosition(
                {random(-40, 40), random(-40, 40), 0});
        Step(3);
        for (int i = 0; i < 40; ++i) {
            Vec2 p{random(-45, 45), random(-45, 45)};
            // The expected answer is worked out without any query, by asking each active collider
            // whether it holds the point. Walking `colliders` in creation order gives the order
            // the query must return too.
            std::vector<std::string> want;
            for (eng::Collider2D* c : colliders)
                if (c->gameObject()->activeInHierarchy() && c->OverlapPoint(p))
                    want.push_back(c->gameObject()->name);
            EXPECT_EQ(Names(P::OverlapPointAll(p, LayerMask::All())), want);
        }
        for (int i = 0; i < 10; ++i) {
            // The direction has a random length, which does not matter because casts normalise it.
            Vec2 from{random(-40, 40), random(-40, 40)}, dir{random(-1, 1), random(-1, 1)};
            std::vector<std::string> shortHits, longHits;
            for (auto& h : P::RaycastAll(from, dir, 20, LayerMask::All()))
                shortHits.push_back(h.collider->gameObject()->name);
            // The long cast sees further, so hits past 20 are dropped before the lists are
            // compared. Names, count and order must then agree.
            for (auto& h : P::RaycastAll(from, dir, 2000, LayerMask::All()))
                if (h.distance <= 20) longHits.push_back(h.collider->gameObject()->name);
            EXPECT_EQ(shortHits, longHits);
            // The single cast must name the first entry of the list. If nothing lies within 20,
            // the long list is not indexed, as it may be empty, and a miss has a null collider.
            eng::RaycastHit2D nearest = P::Raycast(from, dir, 20, LayerMask::All());
            EXPECT_EQ(nearest.collider,
                      longHits.empty() ? nullptr : P::RaycastAll(from, dir, 2000)[0].collider);
        }
    }
}

// The additions stamp of an area changes, and its watch fires once, exactly when a collider may have come in.
TEST_F(PhysicsStreaming, AdditionsStampAndWatchSeeWhatComesIn) {
    // The watched area is (0, 0) to (4, 4). Inside starts in it, Far and the agent start well
    // outside.
    eng::SceneObject* inside = Wall("Inside", {2, 2}, {1, 1});
    eng::SceneObject* far = Wall("Far", {60, 60}, {1, 1});
    eng::SceneObject* agent = Agent("Agent", {-20, 2});
    struct Case {
        const char* what;
        std::function<void()> change;
        bool comesIn;
    };
    // The cases share their objects and depend on running in this order: Inside must be off before
    // it is switched on, and Far goes away, comes in and is then destroyed. Leaving the area, by
    // either way, does not count as coming in. At 64 units a second the body moves 2 units a step,
    // so its front, starting at x = -19.5, crosses x = 0 in the tenth of the twelve steps.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"switched off inside", [&] { inside->SetActive(false); }, false},
        {"switched on inside", [&] { inside->SetActive(true); }, true},
        {"moved about far away",
         [&] {
             far->SetPosition({70, 60, 0});
         },
         false},
        {"moved in from far away",
         [&] {
             far->SetPosition({3, 1, 0});
         },
         true},
        {"built inside",
         [&] {
             Wall("New", {1, 3}, {0.5f, 0.5f});
         },
         true},
        {"destroyed inside", [&] { eng::Destroy(far); }, false},
        {"a body far away",
         [&] {
             Body(agent)->SetVelocity({0, 0});
         },
         false},
        {"a body coming through",
         [&] {
             Body(agent)->SetVelocity({64, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets the previous case settle, so its changes are not counted against the stamp taken
        // next.
        Step(1);
        const uint64_t before = P::AdditionsStamp({0, 0}, {4, 4});
        int fired = 0;
        const uint64_t watch = P::WatchArea({0, 0}, {4, 4}, [&] { ++fired; });
        // 0 is what WatchArea returns when it takes no watch, as the last check of this test
        // shows.
        ASSERT_NE(watch, 0u);
        c.change();
        Step(12);
        EXPECT_EQ(P::AdditionsStamp({0, 0}, {4, 4}) != before, c.comesIn);
        // Once means once: twelve steps with a collider inside must not call back again.
        EXPECT_EQ(fired, c.comesIn ? 1 : 0);
        // The callback holds a reference to this round's `fired`, so the watch has to be cancelled
        // before that variable goes away, whether or not it has fired.
        P::CancelAreaWatch(watch);
    }
    // A collider too large for the grid's cells counts where it lies.
    Step(1);
    const uint64_t before = P::AdditionsStamp({0, 0}, {4, 4});
    int fired = 0;
    P::CancelAreaWatch(P::WatchArea({0, 30}, {4, 34}, [&] { ++fired; }));
    const uint64_t watch = P::WatchArea({0, 0}, {4, 4}, [&] { ++fired; });
    // Spans x -1500 to 1500 and y 1.5 to 2.5, so it crosses the area. Both the stamp and the watch
    // must react as it is built, with no step in between.
    Wall("Runway", {0, 2}, {3000, 1});
    EXPECT_NE(P::AdditionsStamp({0, 0}, {4, 4}), before);
    // Two calls in a row agree for an area that is kept track of, in contrast to the oversized one
    // below.
    EXPECT_EQ(P::AdditionsStamp({0, 30}, {4, 34}), P::AdditionsStamp({0, 30}, {4, 34}));
    EXPECT_EQ(fired, 1);
    P::CancelAreaWatch(watch);
    // Areas too large to keep track of always count as changed.
    EXPECT_NE(P::AdditionsStamp({-1000, -1000}, {1000, 1000}),
              P::AdditionsStamp({-1000, -1000}, {1000, 1000}));
    // Such an area cannot be watched, so the caller gets 0 and must not wait for a callback.
    EXPECT_EQ(P::WatchArea({-1000, -1000}, {1000, 1000}, [] {}), 0u);
}

// Shapes
// --------------------------------------------------------------------------------------------------------

using PhysicsShapes = PhysicsTest;

TEST_F(PhysicsShapes, ConcavePolygonsAreSplitAndExact) {
    // A comb of 12 corners: three teeth pointing up over a bar.
    std::vector<Vec2> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                              {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    AddPoints<eng::PolygonCollider2D>(Node("Comb", {0, 0}), comb);
    // One point in each tooth and one in the bar: splitting the polygon must not lose any of these
    // parts.
    for (Vec2 tooth : {Vec2{0.5f, 2}, Vec2{2.5f, 2}, Vec2{4.5f, 2}, Vec2{2.5f, 0.5f}})
        EXPECT_NE(P::OverlapPoint(tooth), nullptr) << tooth.x << "," << tooth.y;
    // Both points lie between teeth, the second just below the tips at y = 3. Filling the comb out
    // to its convex hull would cover them.
    for (Vec2 gap : {Vec2{1.5f, 2}, Vec2{3.5f, 2.9f}}) EXPECT_EQ(P::OverlapPoint(gap), nullptr) << gap.x;
    // The box spans x 1.05 to 1.95 in a gap from 1 to 2, leaving 0.05 on either side; a piece that
    // bulged into the gap would be found.
    EXPECT_EQ(P::OverlapBoxAll({1.5f, 2}, {0.9f, 0.9f}, 0).size(), 0u);
}

// The fence is a vertical line at x = 2 from y = -1 to 3. It is hit from the left on its first
// segment and from the right at y = 2 on its second, each time 2 units away.
TEST_F(PhysicsShapes, EdgesBlockRaysFromBothSides) {
    AddPoints<eng::EdgeCollider2D>(Node("Fence", {0, 0}), {{2, -1}, {2, 1}, {2, 3}});
    EXPECT_NEAR(P::Raycast({0, 0}, {1, 0}, 5).distance, 2, 1e-5f);
    EXPECT_NEAR(P::Raycast({4, 2}, {-1, 0}, 5).distance, 2, 1e-5f);
    // The normal turns to the side the ray came from, whichever way the points were listed.
    EXPECT_NEAR(P::Raycast({4, 2}, {-1, 0}, 5).normal.x, 1, 1e-5f);
    EXPECT_EQ(P::OverlapPoint({2, 0}), nullptr);
    // The circle's centre is 0.2 from the line, within its radius of 0.3, so an area can overlap
    // an edge even though a point on it does not.
    EXPECT_NE(P::OverlapCircle({2.2f, 2.5f}, 0.3f), nullptr);
}

TEST_F(PhysicsShapes, WorldGeometryFollowsTheNode) {
    eng::SceneObject* o = Node("Turned", {1, 2});
    o->SetLocalScale({2, 1, 1});
    o->SetEulerAngles({0, 0, 90});
    auto* box = AddBox(o, {1, 1}, false, {0.5f, 0});
    auto* circle = AddCircle(o, 0.5f);
    // AddCircle takes no offset, so it is set here and applied with a second Refresh().
    circle->offset = {0.5f, 0};
    circle->Refresh();
    // Scale comes first, then the turn, then the position. The box's local corner (1, -0.5) is
    // scaled to (2, -0.5), turned to (0.5, 2) and moved to (1.5, 4), the second point here. The
    // order starts at the local lower left corner and runs counter-clockwise.
    std::vector<Vec2> expect = {{1.5f, 2}, {1.5f, 4}, {0.5f, 4}, {0.5f, 2}};
    auto pts = box->WorldPoints();
    ASSERT_EQ(pts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(pts[i].x, expect[i].x, 1e-5f);
        EXPECT_NEAR(pts[i].y, expect[i].y, 1e-5f);
    }
    // The offset (0.5, 0) is scaled to (1, 0), turned to (0, 1) and moved to (1, 3).
    EXPECT_NEAR(circle->WorldCenter().x, 1, 1e-5f);
    EXPECT_NEAR(circle->WorldCenter().y, 3, 1e-5f);
    // The radius 0.5 is multiplied by the x scale of 2 and not by the y scale of 1; the shape
    // stays a circle.
    EXPECT_FLOAT_EQ(circle->WorldRadius(), 1);
    EXPECT_TRUE(box->OverlapPoint({1, 3.9f}));
    EXPECT_FALSE(box->OverlapPoint({2, 3}));
    EXPECT_TRUE(circle->OverlapPoint({1, 3.9f}));
    EXPECT_FALSE(circle->OverlapPoint({1, 4.1f}));
    // The simulation agrees with the component's geometry.
    EXPECT_EQ(P::OverlapPointAll({1, 3.9f}).size(), 2u);
    // The circle reaches x = 2 and the box 1.5, so a point at 2.2 is outside both.
    EXPECT_EQ(P::OverlapPointAll({2.2f, 3}).size(), 0u);
}

// Calls ConvexPieces directly, so it needs no world and uses plain TEST.
TEST(PhysicsConvexPieces, PiecesAreConvexSmallAndCoverThePolygon) {
    auto regular = [](int n, float r) {
        std::vector<Vec2> p;
        for (int i = 0; i < n; ++i)
            p.push_back({r * std::cos(6.2831853f * i / n), r * std::sin(6.2831853f * i / n)});
        return p;
    };
    // Makes 2n corners, with the even ones at radius 3 and the odd ones at radius 1, so each inner
    // corner is a dent that has to be split.
    auto star = [](int n) {
        std::vector<Vec2> p;
        for (int i = 0; i < 2 * n; ++i) {
            float r = i % 2 ? 1.0f : 3.0f;
            p.push_back({r * std::cos(3.14159265f * i / n), r * std::sin(3.14159265f * i / n)});
        }
        return p;
    };
    std::vector<Vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The same corners in reverse: the winding of the input must not change the result.
    std::vector<Vec2> clockwiseL(lShape.rbegin(), lShape.rend());
    // (1, 0) appears twice and also lies on the straight line from (0, 0) to (2, 0). Dropping it
    // leaves a plain square, hence one piece.
    std::vector<Vec2> withRepeats = {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        const char* what;
        std::vector<Vec2> poly;
        // An upper limit, not an exact count. Cutting the 12-gon along one diagonal shares two
        // corners, so two pieces hold 14 corners, within their 2 * 8. Cutting the star's 12
        // corners into triangles would give 10, below its limit of 12.
        size_t maxPieces;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"square with a repeated and a collinear corner", withRepeats, 1},
        {"L", lShape, 2},
        {"clockwise L", clockwiseL, 2},
        {"12-gon (convex, too many corners)", regular(12, 2), 2},
        {"star", star(6), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pieces = eng::ConvexPieces(c.poly, 8);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), c.maxPieces);
        float area = 0;
        for (auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            for (size_t i = 0; i < piece.size(); ++i) {
                // Three corners in a row, with the index wrapping so that the turns at the end of
                // the list are tested too.
                Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
                // The cross product of the two sides is positive for a left turn: (0, 0), (1, 0),
                // (1, 1) gives 1. Strictly greater also rules out repeated and collinear corners,
                // which give 0.
                EXPECT_GT((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x), 0)
                    << "convex, counter-clockwise";
            }
            // SignedArea2 returns twice the area, hence the half.
            area += eng::SignedArea2(piece) * 0.5f;
        }
        // The clockwise L has a negative signed area, so fabs is needed: -6 becomes 3, the same as
        // for the L. A gap between pieces or an overlap would move the sum away from the polygon's
        // area.
        EXPECT_NEAR(area, std::fabs(eng::SignedArea2(c.poly)) * 0.5f, 1e-4f);
    }
}

}  // namespace
}  // namespace phystest

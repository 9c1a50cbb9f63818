// A snapshot of colliders answers rays and point tests to the last bit as the world's own queries do.
#include <cmath>
#include <cstring>
#include <numeric>

#include "PhysicsFixture.h"
#include "platform/physics/ColliderSnapshot.h"

namespace phystest {
namespace {

using eng::LayerMask;
namespace P = eng::Physics2D;

// Compares the bytes, where == would let 0.0 equal -0.0 and would fail a NaN against the same NaN.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Maze-like walls (touching, overlapping, on the grid's edges) and one of every other kind of piece.
class PhysicsSnapshot : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        for (int gx = -2; gx <= 2; ++gx)
            for (int gy = -2; gy <= 2; ++gy) {
                // The remainders leave gaps in the maze: cell (0, 0) gives 0 for both tests, so it
                // has neither wall, while cell (1, 0) gives 7 % 4 = 3 and gets a V at x = 11.953.
                // A wall 7.7 long ends 3.85 from its cell's centre, inside the corner block that
                // starts at 3.453, so neighbours overlap.
                if ((gx * 7 + gy * 3) % 4 != 0) Wall("V", {gx * 8.0f + 3.9531232f, gy * 8.0f}, {1, 7.7f});
                if ((gx * 5 + gy) % 3 != 0) Wall("H", {gx * 8.0f, gy * 8.0f + 4.0468768f}, {7.7f, 1});
                Wall("Corner", {gx * 8.0f + 3.9531232f, gy * 8.0f + 3.9531232f}, {1, 1});
            }
        eng::SceneObject* turned = Wall("Turned", {2.5f, -2.5f}, {2, 0.5f});
        turned->SetEulerAngles({0, 0, 30});
        AddPoints<eng::PolygonCollider2D>(Node("Concave", {-5, -5}, kWalls),
                                          {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
        AddCircle(Node("Pillar", {-2, 2}, kWalls), 0.7f);
        AddPoints<eng::EdgeCollider2D>(Node("Edge", {5, -6}, kWalls), {{0, 0}, {2, 1}, {3, 0}});
        // On the walls' layer, so the mask lets it through and queriesHitTriggers alone decides
        // whether it counts. The next piece is the reverse: solid, but on a layer the mask leaves
        // out.
        Wall("Trigger", {-1, -6}, {2, 2}, kWalls, true);
        Wall("Other layer", {1, 6}, {2, 2}, kTiles);
        eng::SceneObject* crate = Node("Crate", {-6.5f, 1.5f}, kWalls);
        auto* rb = crate->AddComponent<eng::Rigidbody2D>();
        rb->bodyType = eng::Rigidbody2D::BodyType::Kinematic;
        AddBox(crate, {1.2f, 0.8f});
        crate->SetEulerAngles({0, 0, 17});
        Step(1);
    }
};

TEST_F(PhysicsSnapshot, RaysAndPointsMatchTheWorldQueriesBitForBit) {
    const LayerMask walls = LayerMask::Only(kWalls);
    uint32_t seed = 99;
    // A fixed seed makes a failing index repeatable. The product wraps at 32 bits, and the top 24
    // bits fit a float exactly, so the result is in [0, 1). Calls inside a braced Vec2 run left to
    // right, which keeps the sequence the same on every compiler.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (bool triggers : {false, true}) {
        SCOPED_TRACE(triggers ? "triggers hit" : "triggers skipped");
        // Set before Take as well as before the queries, so the snapshot and the world work under
        // the same setting. The seed runs on, so the second pass gets other rays.
        P::queriesHitTriggers = triggers;
        eng::ColliderSnapshot snap;
        // Origins stay within 10 units of the centre and rays are shorter than 12, so nothing a
        // ray can reach lies outside these 26 units.
        snap.Take({-26, -26}, {26, 26}, walls);
        // Raycast tests the colliders whose indices it is handed. Listing all of them makes its
        // answer comparable with a query of the whole world.
        std::vector<int> all(size_t(snap.Count()));
        std::iota(all.begin(), all.end(), 0);
        int hits = 0, inside = 0;
        for (int i = 0; i < 20000; ++i) {
            // Origins on a quarter-unit lattice half the time (faces, edges of walls), else anywhere.
            Vec2 o = i % 2 ? Vec2{std::round(next() * 80 - 40) / 4, std::round(next() * 80 - 40) / 4}
                           : Vec2{next() * 20 - 10, next() * 20 - 10};
            // Every fifth ray takes one of 0, 90, 180 or 270 degrees. From a lattice origin such a
            // ray can run along a wall's face.
            float a = i % 5 == 0 ? 90.0f * float(int(next() * 4)) : next() * 360;
            Vec2 d{std::cos(a * 0.017453292f), std::sin(a * 0.017453292f)};
            float length = 1 + next() * 11;
            eng::RaycastHit2D want = P::Raycast(o, d, length, walls);
            eng::RaycastHit2D got = snap.Raycast(o, d, length, all.data(), int(all.size()));
            ASSERT_EQ(bool(want), bool(got)) << "ray " << i;
            if (want) {
                ++hits;
                ASSERT_EQ(want.collider, got.collider) << "ray " << i;
                ASSERT_TRUE(SameBits(want.point.x, got.point.x) && SameBits(want.point.y, got.point.y))
                    << "ray " << i;
                ASSERT_TRUE(SameBits(want.distance, got.distance) && SameBits(want.fraction, got.fraction))
                    << "ray " << i;
                ASSERT_TRUE(SameBits(want.normal.x, got.normal.x) && SameBits(want.normal.y, got.normal.y))
                    << "ray " << i;
            }
            // Two points in three reuse the ray's origin; the third is drawn on an eighth-unit
            // lattice, also within 10 units.
            Vec2 p = i % 3 ? o : Vec2{std::round(next() * 160 - 80) / 8, std::round(next() * 160 - 80) / 8};
            ASSERT_TRUE(snap.Covers(p));
            bool any = false;
            for (int k : all) any = any || snap.Contains(k, p);
            // Compares whether anything is there, not which collider: where pieces overlap,
            // several may hold the point.
            ASSERT_EQ(P::OverlapPoint(p, walls) != nullptr, any) << "point " << i;
            inside += any;
        }
        // Both sides agreeing on nothing would pass too, so each pass must have enough hits and
        // covered points to mean something.
        EXPECT_GT(hits, 10000);
        EXPECT_GT(inside, 2000);
    }
}

TEST_F(PhysicsSnapshot, TakesOnlyWhatTheRectangleTouches) {
    eng::ColliderSnapshot snap;
    // The centre cell has no walls and the nearest pieces, the pillar and the turned wall, end
    // more than a unit from the origin, so the result is empty. Covers still answers for an empty
    // snapshot, with the border counted as inside.
    snap.Take({-1, -1}, {1, 1}, LayerMask::Only(kWalls));
    EXPECT_EQ(snap.Count(), 0);
    EXPECT_TRUE(snap.Covers({1, -1}));
    EXPECT_FALSE(snap.Covers({1.01f, 0}));
    // The V wall of cell (1, 0) spans x 11.453 to 12.453, so this rectangle reaches just 0.047
    // into it. Touching is enough; the centre need not be inside.
    snap.Take({11, -1}, {11.5f, 1}, LayerMask::Only(kWalls));
    ASSERT_EQ(snap.Count(), 1);
    EXPECT_EQ(snap.ColliderOf(0)->gameObject()->name, "V");
    // From inside the wall along +x: out through its far face.
    EXPECT_NEAR(snap.ExitDistance(0, {11.9531232f, 0}, {1, 0}), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace phystest

/*
 * Builds vision fans in small worlds and checks them against hand-worked numbers, then checks the
 * fast build against the reference build. Vertex 0 is the origin, followed by one vertex for each
 * ray, and each neighbouring pair of rays forms a triangle with the origin. The walls lie on layer
 * 3, the only one in the cone's mask.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "player/FieldOfView.h"

using namespace eng;
using namespace playertest;

namespace {
class PlayerCone : public PlayerTest {
protected:
    game::FieldOfView* MakeCone(int rayCount, float fov, float fovAngle) {
        auto* o = world.CreateObject("Cone");
        auto* c = o->AddComponent<game::FieldOfView>();
        c->rayCount = rayCount;
        c->fov = fov;
        c->fovAngle = fovAngle;
        c->tileMask = LayerMask::Only(3);
        return c;
    }
};
}  // namespace

TEST_F(PlayerCone, ThreeRaysSweepClockwise) {
    // A ray count of 2 means two slices and so three rays, 90 / 2 = 45 degrees apart, starting at
    // 45 and turning clockwise.
    auto* c = MakeCone(2, 90, 45);
    game::ConeMesh m;
    c->BuildReference(m);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    float angles[] = {45, 0, -45};
    for (int k = 0; k < 3; ++k) {
        float a = angles[k] * 0.017453292f;
        EXPECT_NEAR(m.vertices[k + 1].x, 10 * std::cos(a), 1e-4) << k;
        EXPECT_NEAR(m.vertices[k + 1].y, 10 * std::sin(a), 1e-4) << k;
    }
}

TEST_F(PlayerCone, DefaultFanWithoutWalls) {
    auto* c = MakeCone(800, 90, 45);
    c->SetOrigin({3, 4, 0});
    game::ConeMesh m;
    c->BuildFast(m);
    // 801 rays and the origin give 802 vertices, and 800 slices of three indices give 2400.
    EXPECT_EQ(m.vertices.size(), 802u);
    EXPECT_EQ(m.triangles.size(), 2400u);
    for (size_t i = 1; i < m.vertices.size(); ++i)
        ASSERT_NEAR((m.vertices[i] - Vec3(3, 4, 0)).Magnitude(), 10, 1e-3) << i;
}

TEST_F(PlayerCone, RaysEndPastTheFarFaceOfWalls) {
    // A 0.3-thick wall at x 4..4.3, and a thick one whose far face lies beyond viewDistance.
    MakeWall({4.15f, 0}, {0.3f, 2}, 3);
    MakeWall({0, 11}, {2, 4}, 3);   // y 9..13
    auto* c = MakeCone(4, 360, 0);  // rays at 0, -90, -180, -270 (= 90) and -360
    for (bool fast : {false, true}) {
        game::ConeMesh m;
        fast ? c->BuildFast(m) : c->BuildReference(m);
        Vec3 right = m.vertices[1];
        // The ray stops just behind the wall, by less than 0.05, so the wall's whole thickness is
        // inside the fan.
        EXPECT_GT(right.x, 4.3f) << fast;
        EXPECT_LT(right.x, 4.3f + 0.05f) << fast;
        EXPECT_EQ(right.z, 0) << fast;
        // Vertex 4 is the ray at -270 degrees, which points straight up. It meets the wall at 9,
        // within the view distance, and is then carried through to the far face.
        Vec3 up = m.vertices[4];
        EXPECT_GT(up.y, 13) << fast;  // beyond viewDistance 10
    }
}

TEST_F(PlayerCone, TriggersNeverBlockAndTheSettingIsRestored) {
    MakeWall({4, 0}, {1, 2}, 3, /*trigger=*/true);
    auto* c = MakeCone(2, 90, 45);
    for (bool setting : {true, false}) {
        // The setting is global, so both builds must ignore triggers whatever its value and leave
        // it as they found it.
        Physics2D::queriesHitTriggers = setting;
        game::ConeMesh m;
        c->BuildReference(m);
        EXPECT_NEAR(m.vertices[2].x, 10, 1e-4);
        c->BuildFast(m);
        EXPECT_NEAR(m.vertices[2].x, 10, 1e-4);
        EXPECT_EQ(Physics2D::queriesHitTriggers, setting);
    }
    Physics2D::queriesHitTriggers = true;
}

TEST_F(PlayerCone, FastConeEqualsTheReferenceOnADenseMaze) {
    // Walls of a grid of 8-unit tiles, 1 unit thick, some of them missing, plus circles.
    for (int gx = -3; gx <= 3; ++gx)
        for (int gy = -3; gy <= 3; ++gy) {
            // The remainder leaves gaps in a fixed pattern, the same on each run: at (0, 0) it is
            // zero and no wall is made, at (0, 1) it is 3 and one is.
            if ((gx * 7 + gy * 3) % 4 != 0) MakeWall({gx * 8.0f + 4, gy * 8.0f}, {1, 8}, 3);
            if ((gx * 5 + gy) % 3 != 0) MakeWall({gx * 8.0f, gy * 8.0f + 4}, {8, 1}, 3);
        }
    auto* circle = world.CreateObject("Pillar");
    circle->layer = 3;
    circle->SetPosition({2, 2});
    auto* cc = circle->AddComponent<CircleCollider2D>();
    cc->radius = 0.7f;
    cc->Refresh();
    auto* c = MakeCone(800, 360, 10);
    // Longer than a tile's 8 units, so rays can pass through a gap into the next tiles.
    c->viewDistance = 14;
    for (Vec3 o : {Vec3(0.5f, 0.25f, 0), Vec3(-3, 1.5f, 0), Vec3(6.9f, -2, 0)}) {
        c->SetOrigin(o);
        game::ConeMesh ref, fast;
        c->BuildReference(ref);
        c->BuildFast(fast);
        // Stops the test on a mismatch, as the loop below indexes both lists by the size of the
        // first.
        ASSERT_EQ(ref.vertices.size(), fast.vertices.size());
        for (size_t i = 0; i < ref.vertices.size(); ++i)
            ASSERT_LT((ref.vertices[i] - fast.vertices[i]).Magnitude(), 1e-4) << "vertex " << i;
        EXPECT_EQ(ref.triangles, fast.triangles);
    }
}

TEST_F(PlayerCone, MissingConeIsReportedOnce) {
    LogCapture logs;
    auto* p = MakePlayer();
    p->AddComponent<game::PlayerFieldOfView>();
    Step(3);
    // The text must match the logged message letter for letter. Three frames without a cone still
    // give one report.
    EXPECT_EQ(logs.Count(LogLevel::Error, "Count not find FieldOfView!"), 1);
}

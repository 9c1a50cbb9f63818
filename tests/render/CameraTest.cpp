/*
 * Checks the camera's conversions between world, viewport and screen points, and which camera
 * counts as the main one. The tests place cameras with a known position, size and roll on a fixed
 * 1280x720 view, so the expected points can be worked out by hand. Viewport points run from 0 to 1
 * and screen points in pixels, both from the bottom left, and their z is the distance in front of
 * the camera.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

class PlatformCamera : public ::testing::Test {
protected:
    Camera* Make(Vec3 pos, float ortho, float roll = 0, const char* tag = "MainCamera") {
        auto* o = world.CreateObject("Cam");
        o->tag = tag;
        o->SetPosition(pos);
        o->SetEulerAngles({0, 0, roll});
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = ortho;
        c->SetPixelSize(1280, 720);
        return c;
    }
    static void Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    // Must stay above scene, whose initialiser uses it: members are built in the order they are
    // declared.
    World world;
    Scene* scene = world.CreateScene("Test");
};

TEST_F(PlatformCamera, MapsWorldToViewportAndScreen) {
    Camera* c = Make({2, 3, -10}, 5);
    // 10 units tall, 16/9 * 10 wide; 72 pixels per unit.
    struct Case {
        Vec3 world, viewport, screen;
    } cases[] = {
        {{2, 3, 0}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {{2, 8, 0}, {0.5f, 1, 10}, {640, 720, 10}},
        {{2 - 80.0f / 9, -2, 0}, {0, 0, 10}, {0, 0, 10}},
        {{3, 3, 5}, {0.5f + 1.0f / (160.0f / 9), 0.5f, 15}, {712, 360, 15}},
    };
    // Each row is checked in both directions. In the last one, a point one unit right of the
    // centre lands at 640 + 72 = 712 pixels, and its depth is 5 - (-10) = 15.
    for (auto& k : cases) {
        Near(c->WorldToViewportPoint(k.world), k.viewport);
        Near(c->WorldToScreenPoint(k.world), k.screen, 0.01f);
        Near(c->ViewportToWorldPoint(k.viewport), k.world);
        Near(c->ScreenToWorldPoint(k.screen), k.world);
    }
}

TEST_F(PlatformCamera, ScreenCornersAndRoundTrips) {
    for (float roll : {0.0f, 90.0f, 7.5f}) {
        Camera* c = Make({-4, 1.5f, -10}, 8, roll);
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{13.25f, -7, 0}, Vec3{-100, 40, 2}}) {
            Near(c->ScreenToWorldPoint(c->WorldToScreenPoint(p)), p);
            Near(c->ViewportToWorldPoint(c->WorldToViewportPoint(p)), p);
        }
        c->gameObject()->SetActive(false);
    }
    Camera* c = Make({-4, 1.5f, -10}, 8);
    // The top-right corner at the camera's depth; half of its offset is the view's half extent.
    Near(c->ScreenCornerToWorldPoint(true, true), {-4 + 8 * 16.0f / 9, 9.5f, -10});
    // Screen depth 0 is the camera's own plane, so z comes back as -10.
    Near(c->ScreenToWorldPoint({1280, 720, 0}), c->ScreenCornerToWorldPoint(true, true));
    Near(c->ScreenCornerToWorldPoint(false, false), {-4 - 8 * 16.0f / 9, -6.5f, -10});
}

TEST_F(PlatformCamera, RollTurnsTheView) {
    Camera* c = Make({0, 0, -10}, 5, 90);
    // Turned a quarter counter-clockwise, the camera's up is the world's -x: +x lies below the centre.
    Near(c->WorldToViewportPoint({1, 0, 0}), {0.5f, 0.4f, 10});
    // One unit is 1/10 of the view's height but only 1/17.78 of its width, hence the factor 9/16.
    Near(c->WorldToViewportPoint({0, 1, 0}), {0.5f + 0.1f * 9 / 16, 0.5f, 10});
}

TEST_F(PlatformCamera, MainPrefersTheTagThenDepth) {
    Camera* a = Make({0, 0, -10}, 5, 0, "Untagged");
    a->depth = 3;
    Camera* b = Make({0, 0, -10}, 5, 0, "Untagged");
    b->depth = 5;
    // Neither camera is tagged, so the greater depth wins, 5 over 3.
    EXPECT_EQ(Camera::main(), b);
    Camera* tagged = Make({0, 0, -10}, 5, 0, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

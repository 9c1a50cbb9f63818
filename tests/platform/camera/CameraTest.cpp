/*
 * Checks the camera against views worked out by hand: world points to viewport and screen and
 * back, the choice of the main camera, and the fit of the view to the screen's shape. Cameras come
 * from one helper that adds each to the fixture's world, where it stays, so the loops that make
 * one per case switch it off when they are done. The last test is about the size of the first
 * window and needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/render/Backend.h"

using namespace eng;

namespace {

class PlatformCamera : public ::testing::Test {
protected:
    // The orthographic size is half the view's height in world units, and roll is in degrees. The
    // pixel size is fixed here so that the expected numbers do not hang on a real window. Unless a
    // caller passes another tag, each camera made counts as a main camera.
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
    // Compares axis by axis. Checks in pixels pass a wider eps, as float error grows with the size
    // of the numbers.
    static void Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    World world;
    // Must stay below world: members are initialised in the order of their declaration, and this
    // one calls into it.
    Scene* scene = world.CreateScene("Test");
};

TEST_F(PlatformCamera, MapsWorldToViewportAndScreen) {
    Camera* c = Make({2, 3, -10}, 5);
    // 10 units tall, 16/9 * 10 wide; 72 pixels per unit.
    struct Case {
        // Viewport and screen both start at the bottom left, and their z is the distance in front
        // of the camera: world z 5 seen from -10 gives 15. Depth does not change the scale, so one
        // unit to the right is 72 pixels in that row too, 640 + 72 = 712.
        Vec3 world, viewport, screen;
    } cases[] = {
        {{2, 3, 0}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {{2, 8, 0}, {0.5f, 1, 10}, {640, 720, 10}},
        {{2 - 80.0f / 9, -2, 0}, {0, 0, 10}, {0, 0, 10}},
        {{3, 3, 5}, {0.5f + 1.0f / (160.0f / 9), 0.5f, 15}, {712, 360, 15}},
    };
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
        // The last two points lie outside the unrolled view, which is 28.4 x 16 units, so
        // positions off the screen must come back unclamped.
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{13.25f, -7, 0}, Vec3{-100, 40, 2}}) {
            Near(c->ScreenToWorldPoint(c->WorldToScreenPoint(p)), p);
            Near(c->ViewportToWorldPoint(c->WorldToViewportPoint(p)), p);
        }
        c->gameObject()->SetActive(false);
    }
    Camera* c = Make({-4, 1.5f, -10}, 8);
    // The top-right corner at the camera's depth; half of its offset is the view's half extent.
    Near(c->ScreenCornerToWorldPoint(true, true), {-4 + 8 * 16.0f / 9, 9.5f, -10});
    // A screen z of 0 is the camera's own plane, hence world z -10.
    Near(c->ScreenToWorldPoint({1280, 720, 0}), c->ScreenCornerToWorldPoint(true, true));
    Near(c->ScreenCornerToWorldPoint(false, false), {-4 - 8 * 16.0f / 9, -6.5f, -10});
}

TEST_F(PlatformCamera, RollTurnsTheView) {
    Camera* c = Make({0, 0, -10}, 5, 90);
    // Turned a quarter counter-clockwise, the camera's up is the world's -x: +x lies below the centre.
    Near(c->WorldToViewportPoint({1, 0, 0}), {0.5f, 0.4f, 10});
    // The world's +y now points to the right of the screen. One unit is a tenth of the view's
    // height, and the width is 16/9 of that height, so the step is 0.1 * 9 / 16 = 0.056.
    Near(c->WorldToViewportPoint({0, 1, 0}), {0.5f + 0.1f * 9 / 16, 0.5f, 10});
}

TEST_F(PlatformCamera, MainPrefersTheTagThenDepth) {
    Camera* a = Make({0, 0, -10}, 5, 0, "Untagged");
    a->depth = 3;
    Camera* b = Make({0, 0, -10}, 5, 0, "Untagged");
    b->depth = 5;
    EXPECT_EQ(Camera::main(), b);
    Camera* tagged = Make({0, 0, -10}, 5, 0, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // A disabled component and an inactive object both take a camera out of the choice. Each
    // removal falls back to the next best, and with none left the result is null.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(PlatformCamera, TheViewFollowsTheScreensShape) {
    struct Case {
        const char* name;
        Camera::Fit fit;
        int w, h;
        Vec2 half;  // half extents in world units
    };
    const float k = 7;
    // ShorterSide gives the shorter half extent k until the aspect passes 2.4. At 3000 x 600 the
    // aspect is 5, so the half height shrinks to 7 * sqrt(2.4 / 5) = 4.85 and the half width is
    // 24.25; their product stays at 2.4 * k * k. Area keeps the product at 16/9 * k * k for the
    // square screen too.
    const Case cases[] = {
        {"shorter side, 16:9", Camera::Fit::ShorterSide, 1280, 720, {k * 16 / 9, k}},
        {"shorter side, 9:16: the same area turned", Camera::Fit::ShorterSide, 720, 1280, {k, k * 16 / 9}},
        {"shorter side, a 19.5:9 phone", Camera::Fit::ShorterSide, 390, 844, {k, k * 844 / 390}},
        {"shorter side, past maxAspect the area stops growing",
         Camera::Fit::ShorterSide,
         3000,
         600,
         {k * std::sqrt(2.4f / 5) * 5, k * std::sqrt(2.4f / 5)}},
        {"area, 16:9 is the reference", Camera::Fit::Area, 1280, 720, {k * 16 / 9, k}},
        {"area, square", Camera::Fit::Area, 800, 800, {k * std::sqrt(16.0f / 9), k * std::sqrt(16.0f / 9)}},
        {"height, portrait keeps the height", Camera::Fit::Height, 720, 1280, {k * 9 / 16, k}},
    };
    for (const Case& c : cases) {
        Camera* cam = Make({0, 0, -10}, k);
        cam->fit = c.fit;
        cam->SetPixelSize(c.w, c.h);
        EXPECT_NEAR(cam->HalfExtents().x, c.half.x, 1e-3f) << c.name;
        EXPECT_NEAR(cam->HalfExtents().y, c.half.y, 1e-3f) << c.name;
        // The height alone is enough here, because the view has the screen's shape and a unit
        // covers as many pixels across as up.
        EXPECT_NEAR(cam->PixelsPerUnit(), float(c.h) / (2 * c.half.y), 1e-2f) << c.name;
        // The transforms use the fitted view.
        Near(cam->ScreenCornerToWorldPoint(true, true), {c.half.x, c.half.y, -10});
        cam->gameObject()->SetActive(false);
    }
}

TEST(PlatformWindow, FirstWindowSuitsTheDisplay) {
    struct Case {
        // The sizes are whole steps of 16 x 9, or 9 x 16 upright, within 85% of the display. For a
        // height of 1050 that is 892.5, which holds 99 steps: 1584 x 891. For 700 x 500 the width
        // would allow only 592 x 333, so the minimum takes over.
        int usableW, usableH, w, h;
    } cases[] = {
        {1920, 1050, 1584, 891},  // 85% of the height sets it
        {1366, 738, 1104, 621},  {2560, 1400, 2112, 1188},
        {1080, 1860, 882, 1568},  // a portrait display: a portrait window
        {700, 500, 640, 360},     // never below 640 x 360
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        WindowSizeForDisplay(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
        EXPECT_LE(w, c.usableW);
        EXPECT_LE(h, c.usableH);
    }
}

}  // namespace

// A phone turned while playing: the layout and the world view follow in the same frame, and play goes on
// where it was (same level, same maze, the player walking, a menu still open).
#include <gtest/gtest.h>

#include "LayoutAudit.h"
#include "LayoutFixture.h"
#include "platform/ads/AdService.h"
#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "player/PlayerMovement.h"
#include "support/LevelHarness.h"

using namespace eng;

namespace {

// What the frame saw, read after every behaviour's Update (where the game reads the view and the layout).
class ShapeProbe : public Behaviour {
public:
    Vec2 viewHalf;
    Rect pauseButton;
    float stickRadius = 0;
    int64_t frame = 0;
    void LateUpdate() override {
        frame = Time().frameCount;
        if (Camera* c = Camera::main()) viewHalf = c->HalfExtents();
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name == "Pause Button")
                pauseButton = UiLayout::ScreenRectOf(b->gameObject());
        if (auto* j = FindObjectOfType<OnScreenJoystick>(true)) stickRadius = j->RadiusPixels();
    }
};

class LayoutResize : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetProcessWide(); }
    void TearDown() override { testsupport::ResetProcessWide(); }
    // As the window's size-changed event does at the start of a frame.
    static void Turn(int dpW, int dpH, float ratio) {
        Screen::SetPixelRatio(ratio);
        Screen::SetSize(int(dpW * ratio), int(dpH * ratio));
    }
    static void ExpectSameRect(const Rect& a, const Rect& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 0.01f) << what;
        EXPECT_NEAR(a.y, b.y, 0.01f) << what;
        EXPECT_NEAR(a.w, b.w, 0.01f) << what;
        EXPECT_NEAR(a.h, b.h, 0.01f) << what;
    }
};

TEST_F(LayoutResize, TurningThePhoneMidLevelRelaysAtOnceAndPlayGoesOn) {
    game::LevelHarness::Options o;
    o.width = 844;
    o.height = 390;
    o.pixelRatio = 3;
    game::LevelHarness run(o);
    ASSERT_TRUE(run.Ok()) << run.Error();
    auto* probe = run.World().CreateObject("Shape Probe")->AddComponent<ShapeProbe>();
    run.Frames(10);
    auto* pm = FindObjectOfType<game::PlayerMovement>();
    ASSERT_NE(pm, nullptr);
    if (!pm->joystick) pm->joystick = FindObjectOfType<OnScreenJoystick>(true);  // as the bot joins them
    // The way walked (not how far from where it began: a random walk may come back near its start).
    auto walk = [&](int frames) {
        float walked = 0;
        for (int i = 0; i < frames; ++i) {
            const Vec3 from = run.Player()->position();
            run.Wander({0, 0}, 12);
            run.Frame();
            walked += Vec3::Distance(run.Player()->position(), from);
        }
        return walked;
    };
    walk(60);
    const Rect landscapePause = probe->pauseButton;
    EXPECT_NEAR(probe->viewHalf.y, 7, 1e-3f);
    const int tilesBefore = run.TileCount();
    const double timeBefore = Time().time;

    // Turned to portrait: the very next frame lays out and views for the new shape.
    Turn(390, 844, 3);
    run.Wander({0, 0}, 12);
    run.Frame();
    EXPECT_EQ(probe->frame, Time().frameCount);
    EXPECT_NEAR(probe->viewHalf.x, 7, 1e-3f) << "the shorter side keeps 14 units";
    EXPECT_NEAR(probe->viewHalf.y, 7.0f * 844 / 390, 1e-2f);
    EXPECT_NEAR(probe->stickRadius, 0.12f * 390 * 3, 1e-2f) << "the joystick keeps its size";
    EXPECT_NE(probe->pauseButton.y, landscapePause.y) << "the pause button moves to its portrait place";
    EXPECT_LT(probe->pauseButton.y + probe->pauseButton.h, float(Screen::height()) * 0.65f);
    layouttest::Audit portrait;
    portrait.where = "turned to portrait";
    portrait.Canvases();
    portrait.Expect();

    // Play goes on: the same level, the maze and the clock where they were, the player still walking.
    const float walked = walk(90);
    EXPECT_FALSE(run.Reloaded());
    EXPECT_GE(run.TileCount(), tilesBefore);
    EXPECT_GT(Time().time, timeBefore);
    EXPECT_GT(walked, 1.0f) << "the player walks on";

    // A menu open while the phone turns stays open and lays out for the new shape.
    run.StopWalking();
    ASSERT_TRUE(layouttest::Tap("Pause Button", [&] { run.Frame(); }));
    ASSERT_EQ(Time().timeScale, 0) << "paused";
    Turn(844, 390, 3);
    run.Frame();
    EXPECT_EQ(Time().timeScale, 0) << "still paused";
    ExpectSameRect(probe->pauseButton, landscapePause, "the pause button is back at its landscape place");
    EXPECT_NEAR(probe->viewHalf.y, 7, 1e-3f);
    layouttest::Audit landscape;
    landscape.where = "turned back, paused";
    landscape.Canvases();
    EXPECT_GE(landscape.controls, 7);
    landscape.Expect();
}

}  // namespace

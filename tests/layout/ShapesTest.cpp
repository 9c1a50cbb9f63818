// Every screen of the game at every screen shape: phones in portrait and landscape (3x), a small tablet
// window, a small landscape screen, a laptop window and a 1440p monitor. Each screen is brought up in-process
// as a player would reach it, and LayoutAudit checks what shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LayoutAudit.h"
#include "LayoutFixture.h"
#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerState.h"
#include "platform/ads/AdService.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "player/PlayerMovement.h"
#include "support/LevelHarness.h"

using namespace eng;
using namespace layouttest;

namespace {

struct Shape {
    int w, h;  // dp
    float ratio;
    std::string Name() const {
        return std::to_string(w) + "x" + std::to_string(h) +
               (ratio != 1 ? "@" + std::to_string(int(ratio)) : "");
    }
};

const Shape kShapes[] = {{390, 844, 3}, {844, 390, 3},  {540, 960, 1},
                         {800, 480, 1}, {1280, 720, 1}, {2560, 1440, 1}};

// The world area a level's camera shows, against what the same camera shows at 16:9. The chosen rule (the
// shorter side) keeps it within these bounds for every shape here, and equal for a device's two orientations.
constexpr float kAreaLow = 0.9f, kAreaHigh = 1.25f;

class LayoutShapes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { testsupport::ResetProcessWide(); }
    void TearDown() override {
        run.reset();
        testsupport::ResetProcessWide();
    }
    game::LevelHarness& Start(const std::string& scene, bool level) {
        game::LevelHarness::Options o;
        o.scene = scene;
        o.level = level;
        o.width = GetParam().w;
        o.height = GetParam().h;
        o.pixelRatio = GetParam().ratio;
        run = std::make_unique<game::LevelHarness>(o);
        EXPECT_EQ(Screen::width(), int(std::lround(GetParam().w * GetParam().ratio)));
        return *run;
    }
    Audit Check(const std::string& screen) {
        Audit a;
        a.where = GetParam().Name() + " " + screen;
        a.Canvases();
        return a;
    }
    bool Tap(const std::string& button) {
        return layouttest::Tap(button, [this] { run->Frame(); });
    }
    float ViewAreaRatio() const {
        Camera* cam = Camera::main();
        if (!cam) return 0;
        const Vec2 half = cam->HalfExtents();
        const float reference = 4 * cam->orthographicSize * cam->orthographicSize * 16.0f / 9.0f;
        return 4 * half.x * half.y / reference;
    }
    std::unique_ptr<game::LevelHarness> run;
};

TEST_P(LayoutShapes, StartupWarning) {
    auto& r = Start("Startup", false);
    r.Frames(48);
    Audit a = Check("warning");
    EXPECT_GE(a.texts, 3);
    EXPECT_GE(a.controls, 1);
    a.Expect();
}

TEST_P(LayoutShapes, HudPauseMenuAndAdvert) {
    auto& r = Start("Yellow Halls", true);
    ASSERT_TRUE(r.Ok()) << r.Error();
    r.Frames(40);
    const float area = ViewAreaRatio();
    EXPECT_GE(area, kAreaLow) << GetParam().Name();
    EXPECT_LE(area, kAreaHigh) << GetParam().Name();
    // The joystick under a resting thumb: the left of a landscape screen, the lower middle of a portrait one.
    const bool portrait = GetParam().h > GetParam().w;
    const Vec2 thumb{float(Screen::width()) * (portrait ? 0.5f : 0.2f), float(Screen::height()) * 0.2f};
    Input::InjectPointer(5, TouchPhase::Began, thumb);
    r.Frame();
    auto* stick = FindObjectOfType<OnScreenJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->IsGrabbed()) << GetParam().Name();
    Audit hud = Check("HUD");
    hud.Joystick(*stick);
    EXPECT_GE(hud.controls, 2);
    hud.Expect();
    Input::InjectPointer(5, TouchPhase::Ended, thumb);
    r.Frame();

    // The pause button within a thumb's reach: the top right of a landscape screen, where the right thumb
    // rests; in portrait the right edge above the joystick's half, not the top where a thumb cannot go.
    Button* pause = FindButton("Pause Button");
    ASSERT_NE(pause, nullptr);
    const Rect p = UiLayout::ScreenRectOf(pause->gameObject());
    const float sw = float(Screen::width()), sh = float(Screen::height());
    EXPECT_GT(p.x, sw * 0.75f) << "on the right";
    if (portrait) {
        EXPECT_LT(p.y + p.h, sh * 0.65f) << "within reach in portrait";
        EXPECT_GT(p.y, sh * stick->floatingAreaPortrait) << "above the joystick's area";
    } else {
        EXPECT_GT(p.y, sh * 0.6f) << "the upper right in landscape";
    }

    ASSERT_TRUE(Tap("Pause Button"));
    Audit menu = Check("pause menu");
    EXPECT_GE(menu.controls, 7);
    menu.Expect();

    ASSERT_TRUE(Tap("Settings"));
    Audit settings = Check("settings panel");
    EXPECT_GE(settings.controls, 7);  // the shake slider, five toggles, back
    settings.Expect();
    ASSERT_TRUE(Tap("Back"));

    ASSERT_TRUE(Tap("Next Level"));
    r.Frames(2);
    ASSERT_TRUE(AdService::Get().IsShowing()) << "the first level switch plays the advert";
    Audit ad = Check("test advert");
    ad.Advert(AdService::Get().ShowingUnit());
    ad.Expect();
}

TEST_P(LayoutShapes, TerminalOfTheEnd) {
    auto& r = Start("The End", true);
    ASSERT_TRUE(r.Ok()) << r.Error();
    r.Frames(20);
    auto* computer = FindObjectOfType<game::LVLTheEndComputerState>();
    auto* menu = FindObjectOfType<game::LVLTheEndComputerMenu>();
    ASSERT_TRUE(computer && menu);
    computer->ChangeCurrentState(game::LVLTheEndComputerState::ComputerState::Menu);
    r.Frames(2);
    ASSERT_TRUE(menu->IsOpen());
    Audit code = Check("terminal");
    EXPECT_GE(code.controls, 6);  // four digits, enter, back
    code.Expect();
    menu->OpenH97Menu();
    r.Frames(2);
    Audit granted = Check("terminal, access granted");
    granted.Expect();
}

TEST_P(LayoutShapes, Ending) {
    auto& r = Start("Ending", false);
    r.Frames(10);
    auto* player = FindObjectOfType<game::PlayerMovement>();
    ASSERT_NE(player, nullptr);
    player->gameObject()->SetPosition({0, 12.6f, 0});  // into the ending trigger
    r.Frames(8 * 32);
    Audit a = Check("ending");
    EXPECT_GE(a.texts, 5);  // title, final time, three labels
    EXPECT_EQ(a.controls, 3);
    a.Expect();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             std::string n = i.param.Name();
                             for (char& c : n)
                                 if (c == '@') c = '_';
                             return n;
                         });

// The rule for the world: a device turned shows the same area, and the shorter side is the same everywhere.
TEST(LayoutView, PortraitAndLandscapeOfOneDeviceSeeTheSameArea) {
    World world;
    Scene* s = world.CreateScene("View");
    (void)s;
    Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 7;
    for (const Shape& k : kShapes) {
        cam->SetPixelSize(k.w, k.h);
        const Vec2 a = cam->HalfExtents();
        cam->SetPixelSize(k.h, k.w);
        const Vec2 b = cam->HalfExtents();
        EXPECT_NEAR(a.x * a.y, b.x * b.y, 1e-3f) << k.Name();
        EXPECT_NEAR(std::min(a.x, a.y), 7, 1e-4f) << k.Name() << ": the shorter side shows 14 units";
    }
}

}  // namespace

/*
 * Drives an on-screen joystick through injected input and checks the axes, grab state, base
 * position and overlay it produces. The injectors only queue or set input, so each check of
 * steering follows a Step() that lets the joystick take it in; switching the object off is the
 * exception and shows at once. Keys, gamepad, touches, mouse and bot input all end in the same two
 * axes, and several tests pin which source wins. Input and the comfort options are shared outside
 * the fixture, so tests that loop over cases release or reset them between cases. Positions are
 * pixels on a 1280 by 720 screen with y up.
 */
#include <functional>

#include "platform/app/Comfort.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/UiFixture.h"

using namespace eng;

namespace {

class PlatformJoystick : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        stickObject = world.CreateObject("Joystick");
        stick = stickObject->AddComponent<OnScreenJoystick>();
        Step();
    }
    void ExpectAxes(Vec2 want, const std::string& what) {
        EXPECT_NEAR(stick->Horizontal(), want.x, 1e-4f) << what;
        EXPECT_NEAR(stick->Vertical(), want.y, 1e-4f) << what;
    }
    // Pixels from the base centre to full deflection. It is worked out from the live radius on
    // each call, so it follows the comfort scale and stays right after a test changes that.
    float Reach() const { return stick->RadiusPixels() * stick->handleRange; }
    SceneObject* stickObject = nullptr;
    OnScreenJoystick* stick = nullptr;
};

TEST_F(PlatformJoystick, KeyboardAndGamepadFeedTheAxes) {
    struct Case {
        const char* name;
        std::function<void(bool down)> input;
        Vec2 want;
    };
    // Both lambda layers capture by value, because the returned function is stored in the table
    // and runs after the helper's arguments are gone.
    auto keys = [](std::vector<Key> ks) {
        return [ks](bool down) {
            for (Key k : ks) down ? Input::InjectKeyDown(k) : Input::InjectKeyUp(k);
        };
    };
    auto stickAt = [](float x, float y) {
        return [x, y](bool down) {
            Input::InjectGamepadAxis(GamepadAxis::LeftX, down ? x : 0);
            Input::InjectGamepadAxis(GamepadAxis::LeftY, down ? y : 0);
        };
    };
    auto dpad = [](GamepadButton b) { return [b](bool down) { Input::InjectGamepadButton(b, down); }; };
    // One over the square root of two. W+D adds up to (1, 1), which is 1.414 long, and scaling it
    // to length 1 leaves 0.7071 on each axis.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"W", keys({Key::W}), {0, 1}},
        {"left arrow", keys({Key::LeftArrow}), {-1, 0}},
        {"W+D: a unit diagonal", keys({Key::W, Key::D}), {d, d}},
        {"A+D cancel", keys({Key::A, Key::D}), {0, 0}},
        {"stick as it is", stickAt(0.5f, -0.25f), {0.5f, -0.25f}},
        {"stick clamped to the unit circle", stickAt(1, 1), {d, d}},
        {"stick inside the dead zone", stickAt(0.05f, 0.02f), {0, 0}},
        {"d-pad down", dpad(GamepadButton::DpadDown), {0, -1}},
    };
    for (const Case& c : cases) {
        c.input(true);
        Step();
        ExpectAxes(c.want, c.name);
        // Letting go brings the axes back to zero and also keeps one case's keys or stick from
        // leaking into the next.
        c.input(false);
        Step();
        ExpectAxes({0, 0}, std::string(c.name) + ", released");
    }
}

TEST_F(PlatformJoystick, FloatingFollowsATouchFromWhereItBegan) {
    Vec2 at{300, 300};
    Input::InjectTouch(2, TouchPhase::Began, at);
    // The floating base jumps to the touch, so a fresh press has no offset and steers nothing
    // until the finger moves.
    Step();
    EXPECT_TRUE(stick->IsGrabbed());
    EXPECT_EQ(stick->BaseCenterPixels(), at);
    ExpectAxes({0, 0}, "just pressed");
    // Half a reach reads exactly 0.5. If the range outside the dead zone were stretched to start
    // from zero, this would come out smaller.
    Input::InjectTouch(2, TouchPhase::Moved, at + Vec2{Reach() / 2, 0});
    Step();
    ExpectAxes({0.5f, 0}, "half a reach right: not rescaled");
    // The offset is three reaches long, so its length is cut to 1 while its direction stays
    // straight down.
    Input::InjectTouch(2, TouchPhase::Moved, at + Vec2{0, -3 * Reach()});
    Step();
    ExpectAxes({0, -1}, "past the reach: clamped");
    Input::InjectTouch(2, TouchPhase::Ended, at);
    Step();
    EXPECT_FALSE(stick->IsGrabbed());
    ExpectAxes({0, 0}, "released");
}

TEST_F(PlatformJoystick, FixedIsDraggedWithTheMouseNearItsBase) {
    // The variant has to be set before the base is read, since a fixed base has its own place, at
    // 0.16 * 1280 = 204.8 pixels across, instead of following a touch.
    stick->variant = OnScreenJoystick::Variant::Fixed;
    Vec2 base = stick->BaseCenterPixels();
    EXPECT_NEAR(base.x, 0.16f * 1280, 1e-3f);
    Input::InjectPointer(kMousePointerId, TouchPhase::Began, base + Vec2{2 * stick->RadiusPixels(), 0});
    Step();
    EXPECT_FALSE(stick->IsGrabbed()) << "beyond 1.5 radii of the base";
    // The missed press must end first, so that the next Began is a new press and not a
    // continuation of this one.
    Input::InjectPointer(kMousePointerId, TouchPhase::Ended, base);
    Step();
    // Unlike the floating stick, a fixed one keeps its base on a press, so the distance from the
    // base steers at once. One radius to the right already gives full deflection.
    Input::InjectPointer(kMousePointerId, TouchPhase::Began, base + Vec2{stick->RadiusPixels(), 0});
    Step();
    EXPECT_TRUE(stick->IsGrabbed());
    ExpectAxes({1, 0}, "grabbed at the rim");
    // The offset (-0.3, 0.4) of a reach is 0.5 long, well inside the unit circle, so both axes
    // come through without clamping.
    Input::InjectMouseMove(base + Vec2{-Reach() * 0.3f, Reach() * 0.4f});
    Step();
    ExpectAxes({-0.3f, 0.4f}, "dragged");
}

TEST_F(PlatformJoystick, FloatingIgnoresPressesOutsideItsArea) {
    Input::InjectTouch(1, TouchPhase::Began, {0.7f * 1280, 300});
    Step();
    EXPECT_FALSE(stick->IsGrabbed());
    // The finger is still down, so this also shows that moving a finger which was refused at its
    // press cannot grab the stick later.
    Input::InjectTouch(1, TouchPhase::Moved, {0.7f * 1280 + 50, 300});
    Step();
    ExpectAxes({0, 0}, "a drag on the right side steers nothing");
}

TEST_F(PlatformJoystick, ThePlayersSideAndSizeMirrorAndScaleIt) {
    struct Case {
        const char* what;
        bool right;
        float scale;
        Vec2 grabbedAt, ignoredAt;  // floating: a press that grabs it, one that does not
        float fixedX;               // fixed: where its base sits
    };
    // Moving to the right side mirrors the fixed base, 1 - 0.16 = 0.84 of the width, and swaps
    // which half takes floating presses. The scale changes the radius but leaves the base's x
    // alone.
    const Case cases[] = {
        {"left, as authored", false, 1, {0.3f * 1280, 300}, {0.7f * 1280, 300}, 0.16f * 1280},
        {"right", true, 1, {0.7f * 1280, 300}, {0.3f * 1280, 300}, 0.84f * 1280},
        {"right, large", true, 1.3f, {0.95f * 1280, 100}, {0.35f * 1280, 100}, 0.84f * 1280},
        {"left, small", false, 0.8f, {0.05f * 1280, 600}, {0.65f * 1280, 600}, 0.16f * 1280},
    };
    // Read before any option is touched, so it is the baseline that every scaled radius below is
    // compared with.
    const float authored = stick->RadiusPixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetComfort();
        Comfort().joystickOnRight = c.right;
        Comfort().joystickScale = c.scale;
        EXPECT_NEAR(stick->RadiusPixels(), authored * c.scale, 1e-3f);
        EXPECT_EQ(stick->radius, 0.12f);  // the field stays as authored

        stick->variant = OnScreenJoystick::Variant::Floating;
        // The refused press goes first and is ended before the accepted one, because both use
        // finger 1.
        Input::InjectTouch(1, TouchPhase::Began, c.ignoredAt);
        Step();
        EXPECT_FALSE(stick->IsGrabbed());
        Input::InjectTouch(1, TouchPhase::Ended, c.ignoredAt);
        Step();
        Input::InjectTouch(1, TouchPhase::Began, c.grabbedAt);
        Step();
        EXPECT_TRUE(stick->IsGrabbed());
        // Full deflection at the scaled reach.
        Input::InjectTouch(1, TouchPhase::Moved, stick->BaseCenterPixels() + Vec2{0, Reach()});
        Step();
        ExpectAxes({0, 1}, c.what);
        Input::InjectTouch(1, TouchPhase::Ended, c.grabbedAt);
        Step();

        // The base is read without a Step(), so switching the variant has to show in
        // BaseCenterPixels() straight away.
        stick->variant = OnScreenJoystick::Variant::Fixed;
        EXPECT_NEAR(stick->BaseCenterPixels().x, c.fixedX, 1e-2f);
    }
    ResetComfort();
    Comfort().joystickScale = 50;  // held in range
    EXPECT_NEAR(stick->RadiusPixels(), authored * ComfortOptions::kMaxJoystickScale, 1e-3f);
    // The options outlive this fixture's world, so the out-of-range scale must not be left behind
    // for the next test.
    ResetComfort();
}

TEST_F(PlatformJoystick, DeadZoneAndSnapping) {
    struct Case {
        const char* name;
        bool snapX, snapY;
        Vec2 in, want;
    };
    const float s30 = 0.5f, c30 = 0.8660254f, s10 = 0.17364818f, c10 = 0.98480775f;
    // The dead zone looks at the length of the whole vector: (0.06, 0.06) is 0.085 long and reads
    // zero, while the y of 0.05 in (0.5, 0.05) survives. Snapping works per axis by angle: at 30
    // degrees both axes go to 1, at 10 degrees the minor one goes to 0. A snapped diagonal is (1,
    // 1) and is not cut back to the unit circle.
    const Case cases[] = {
        {"inside the dead zone", false, false, {0.06f, 0.06f}, {0, 0}},
        {"just outside", false, false, {0.1f, 0}, {0.1f, 0}},
        {"x snapped, y kept", true, false, {0.5f, 0.05f}, {1, 0.05f}},
        {"both at 30 degrees: a diagonal", true, true, {c30 * 0.5f, s30 * 0.5f}, {1, 1}},
        {"both at 10 degrees: straight", true, true, {c10 * 0.8f, -s10 * 0.8f}, {1, 0}},
        {"y snapped at 80 degrees from x", false, true, {-s10 * 0.8f, c10 * 0.8f}, {-s10 * 0.8f, 1}},
        {"snapping keeps the dead zone", true, true, {0.05f, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        stick->snapX = c.snapX;
        stick->snapY = c.snapY;
        // Bot input passes through the same dead zone and snapping, so the cases can give exact
        // vectors without turning them into touch positions.
        stick->SetBotInput(c.in);
        Step();
        ExpectAxes(c.want, c.name);
    }
}

TEST_F(PlatformJoystick, BotInputWinsUntilCleared) {
    Input::InjectTouch(1, TouchPhase::Began, {300, 300});
    Input::InjectKeyDown(Key::W);
    Step();
    stick->SetBotInput({-0.6f, 0});
    Step();
    ExpectAxes({-0.6f, 0}, "bot over touch and keys");
    stick->ClearBotInput();
    // W is still held here, so the result (1, 0) without any y also shows that a grabbed touch
    // wins over the keys.
    Input::InjectTouch(1, TouchPhase::Moved, {300 + Reach(), 300});
    Step();
    ExpectAxes({1, 0}, "the touch again");
}

TEST_F(PlatformJoystick, InactiveJoystickReportsNothingAndLetsGo) {
    Input::InjectTouch(1, TouchPhase::Began, {300, 300});
    Step();
    Input::InjectTouch(1, TouchPhase::Moved, {300 + Reach(), 300});
    Step();
    ExpectAxes({1, 0}, "steering");
    // No Step() follows, so the axes and the grab must drop as soon as the object goes inactive,
    // not on its next update.
    stickObject->SetActive(false);
    ExpectAxes({0, 0}, "inactive");
    EXPECT_FALSE(stick->IsGrabbed());
    stickObject->SetActive(true);
    Step();
    ExpectAxes({0, 0}, "the old finger does not grab it again");
    EXPECT_FALSE(stick->IsGrabbed());
}

TEST_F(PlatformJoystick, ANewJoystickTakesAFingerAlreadyHeldInItsArea) {
    // A level reloading under the thumb: the fingers went down before this joystick existed. Finger 2 is
    // outside the floating area and comes first.
    Input::InjectTouch(2, TouchPhase::Began, {0.9f * 1280, 300});
    Input::InjectTouch(1, TouchPhase::Began, {300, 300});
    Step();
    world.Destroy(stickObject);
    Step();
    // The finger moves before the new joystick exists, so the base must come in at the finger's
    // present place, x = 320, and not where it was pressed, x = 300.
    Input::InjectTouch(1, TouchPhase::Moved, {320, 300});
    stick = world.CreateObject("Joystick")->AddComponent<OnScreenJoystick>();
    Step();
    EXPECT_TRUE(stick->IsGrabbed());
    EXPECT_EQ(stick->BaseCenterPixels(), (Vec2{320, 300})) << "the base comes in under finger 1";
    Input::InjectTouch(1, TouchPhase::Moved, {320 + Reach(), 300});
    Step();
    ExpectAxes({1, 0}, "steered by the held finger");
    // Finger 2 is still down at this point, so the stick must stay free although a held finger
    // remains.
    Input::InjectTouch(1, TouchPhase::Ended, {320, 300});
    Step();
    EXPECT_FALSE(stick->IsGrabbed()) << "after its first frame a held finger is not taken";
}

TEST_F(PlatformJoystick, APressOnAButtonDoesNotSteer) {
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* b = world.CreateObject("Button", canvas);
    auto* rt = b->AddComponent<RectTransform>();
    // Anchors and pivot at zero put the button's corner in the lower left, so it covers the tap at
    // (100, 100), which is on the joystick's own side.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {400, 400};
    b->AddComponent<Image>();
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Step();
    Tap({100, 100}, 7);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->IsGrabbed());
    Input::InjectTouch(8, TouchPhase::Began, {600, 600});
    Step();
    EXPECT_TRUE(stick->IsGrabbed()) << "beside the button";
}

TEST_F(PlatformJoystick, DrawsBaseAndKnobWhereTheFingerIs) {
    stick->hideWhenIdle = true;
    uitest::RecordingOverlay idle;
    stick->DrawOverlay(idle);
    EXPECT_TRUE(idle.calls.empty()) << "hidden while idle";

    Input::InjectTouch(1, TouchPhase::Began, {300, 200});
    Step();
    Input::InjectTouch(1, TouchPhase::Moved, {300 + Reach(), 200});
    Step();
    uitest::RecordingOverlay drawn;
    stick->DrawOverlay(drawn);
    // An assert, not an expect, because front() and back() below are undefined on an empty list.
    ASSERT_GE(drawn.calls.size(), 2u);
    const Rect& base = drawn.calls.front().rect;
    const Rect& knob = drawn.calls.back().rect;
    float r = stick->RadiusPixels();
    // Overlay pixels have y down.
    EXPECT_NEAR(base.x + base.w / 2, 300, 1e-3f);
    // Touches have y up and the overlay has y down, so a finger at y = 200 is drawn at 720 - 200 =
    // 520.
    EXPECT_NEAR(base.y + base.h / 2, 720 - 200, 1e-3f);
    EXPECT_NEAR(base.w, 2 * r, 1e-3f);
    EXPECT_NEAR(knob.x + knob.w / 2, 300 + Reach(), 1e-3f);
    EXPECT_NEAR(knob.y + knob.h / 2, 720 - 200, 1e-3f);
}

}  // namespace

// Tests reach SDL by its system path: the platform library keeps SDL out of its public interface.
#include <SDL2/SDL.h>

#include "platform/app/Application.h"
#include "support/UiFixture.h"

using namespace eng;

namespace {
// Events are injected by hand here and take effect with the next Step.
class PlatformInput : public uitest::UiTest {};

// The three answers for one key in one frame. In the frame of a press both down and held are true;
// in the frame of a release only up is.
struct KeyFrame {
    bool down, held, up;
};
// Compares all three queries at once, so a wrong combination shows and not just a wrong single
// answer; the text names the moment in the failure message.
void ExpectKey(Key k, KeyFrame f, const char* when) {
    EXPECT_EQ(Input::GetKeyDown(k), f.down) << when;
    EXPECT_EQ(Input::GetKey(k), f.held) << when;
    EXPECT_EQ(Input::GetKeyUp(k), f.up) << when;
}
}  // namespace

TEST_F(PlatformInput, KeysArePressedHeldAndReleasedOnFrameBoundaries) {
    Input::InjectKeyDown(Key::E);
    // The injected press is only waiting: queries keep their answers until a frame takes it in, so
    // they can't change halfway through a frame.
    ExpectKey(Key::E, {false, false, false}, "before the next frame");
    Step();
    ExpectKey(Key::E, {true, true, false}, "frame of the press");
    Step();
    ExpectKey(Key::E, {false, true, false}, "held");
    Input::InjectKeyUp(Key::E);
    Step();
    ExpectKey(Key::E, {false, false, true}, "frame of the release");
    Step();
    ExpectKey(Key::E, {false, false, false}, "after");

    // A press and release that arrive together are still seen as a press for one frame.
    Input::InjectKeyDown(Key::Escape);
    Input::InjectKeyUp(Key::Escape);
    Step();
    // The release is held back for one frame. Applied together with the press, it would leave a
    // tap that nobody polling held keys could see.
    ExpectKey(Key::Escape, {true, true, false}, "press of a tap");
    Step();
    ExpectKey(Key::Escape, {false, false, true}, "release of a tap");
}

TEST_F(PlatformInput, KeysThatTypeAlsoGiveText) {
    Input::InjectKeyDown(Key::Alpha7);
    Input::InjectKeyDown(Key::Enter);
    Input::InjectText("4");
    Step();
    // The 7 comes from the key press itself and the 4 from the injected text, in the order they
    // arrived. Enter adds no character but still counts as a key press.
    EXPECT_EQ(Input::inputString(), "74");
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    Step();
    // Typed text lasts for one frame, so a reader has to collect it every frame.
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(KeyFromName("Backspace"), Key::Backspace);
    EXPECT_EQ(KeyName(Key::Alpha0), "Alpha0");
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
}

TEST_F(PlatformInput, MouseButtonsPositionAndPointer) {
    // Move and press fall in the same frame, so the pointer begins at the new position.
    Input::InjectMouseMove({100, 200});
    Input::InjectMouseButton(0, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, kMousePointerId);
    EXPECT_EQ(Input::pointers()[0].phase, TouchPhase::Began);

    Input::InjectMouseMove({110, 190});
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::pointers()[0].phase, TouchPhase::Moved);
    // The change since the last frame: 110 - 100 and 190 - 200.
    EXPECT_EQ(Input::pointers()[0].deltaPosition, Vec2(10, -10));
    Step();
    // No event came in this frame, yet the pointer stays listed while the button is held.
    EXPECT_EQ(Input::pointers()[0].phase, TouchPhase::Stationary);

    Input::InjectMouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The pointer is still listed in the frame of its release, so readers can see the end; it is
    // gone one frame later.
    EXPECT_EQ(Input::pointers()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::touches().empty()) << "the mouse is no touch";
    Step();
    EXPECT_TRUE(Input::pointers().empty());
}

TEST_F(PlatformInput, TouchPhasesOverFrames) {
    // The finger ids are neither consecutive nor equal to the list positions, so a mix-up of id
    // and index would show.
    Input::InjectTouch(3, TouchPhase::Began, {10, 10});
    Input::InjectTouch(8, TouchPhase::Began, {500, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Input::touches()[1].fingerId, 8);

    Input::InjectTouch(3, TouchPhase::Moved, {20, 15});
    Step();
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touches()[0].deltaPosition, Vec2(10, 5));
    EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Stationary);

    // Lifted in the frame it began: Began first, Ended in the next frame.
    Input::InjectTouch(3, TouchPhase::Ended, {20, 15});
    Input::InjectTouch(5, TouchPhase::Began, {1, 1});
    Input::InjectTouch(5, TouchPhase::Ended, {1, 1});
    Step();
    // Finger 3 is ending, 8 is resting and 5 has just begun; its release waits for the next frame.
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touches()[2].phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // With finger 3 dropped, 8 moves up to position 0. A position is therefore no lasting name for
    // a touch; the finger id is.
    EXPECT_EQ(Input::touches()[0].fingerId, 8);
    EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(PlatformInput, LosingTheFocusReleasesEverything) {
    Input::InjectKeyDown(Key::W);
    Input::InjectMouseButton(0, true);
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    Step();
    Input::InjectFocus(false);
    Step();
    EXPECT_FALSE(Input::HasFocus());
    EXPECT_FALSE(Input::GetKey(Key::W));
    // The key was not released by an event, but losing the focus reports a release so that code
    // waiting for one is not left hanging.
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // Canceled and not Ended, so that a control can tell an interruption from a finger lifted on
    // purpose.
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Canceled);
    // Covers the mouse pointer as well as the touch, since the left button was down.
    for (auto& p : Input::pointers()) EXPECT_EQ(p.phase, TouchPhase::Canceled);
    Input::InjectFocus(true);
    Step();
    EXPECT_TRUE(Input::HasFocus());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PlatformInput, WorksWithoutAModule) {
    // A world made on its own, apart from the fixture's; its Frame alone must carry the injected
    // press over.
    World bare;
    Input::InjectKeyDown(Key::K);
    bare.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
}

// The module's translation of SDL events, with SDL's event queue and a virtual gamepad (dummy video driver).
class PlatformInputSdl : public uitest::UiTest {
protected:
    // Makes the module read SDL's event queue and devices, which these tests feed.
    InputModule::Devices InputDevices() const override { return InputModule::Devices::Poll; }
    // Runs after a failed assertion too, so a pad still attached is removed here. The quit request
    // outlives a test's world and would reach later tests if it were not cleared. The base class
    // is torn down last.
    void TearDown() override {
        if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        Application::ClearQuit();
        uitest::UiTest::TearDown();
    }
    // SDL copies the event into its queue, so callers may change and push the same variable again.
    // The result is 1 only if the event was queued.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL's device index of the attached virtual pad; -1 when there is none.
    int pad = -1;
};

TEST_F(PlatformInputSdl, MouseAndTouchAreEachCountedOnce) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;  // made by SDL from a touch: the touch itself counts
    e.button.x = 10, e.button.y = 20;
    Push(e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = SDL_MOUSE_TOUCHID;  // made by SDL from the mouse: the mouse itself counts
    Push(f);
    SDL_Event t{};
    t.type = SDL_FINGERDOWN;
    t.tfinger.touchId = 1;
    t.tfinger.fingerId = 4;
    t.tfinger.x = 0.25f, t.tfinger.y = 0.25f;
    Push(t);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_RIGHT;
    m.button.which = 0;
    m.button.x = 100, m.button.y = 20;
    Push(m);
    Step();
    // The left press was the one SDL made from a touch, so it must leave no trace on the mouse.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // SDL counts y from the top: 20 in a view 720 high becomes 720 - 20 = 700.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 700)) << "y turned up";
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, 4);
    // Finger positions come as fractions of the window: 0.25 of 1280 is 320, and y turned up is
    // 0.75 of 720 = 540.
    EXPECT_EQ(Input::touches()[0].position, Vec2(320, 540));
}

TEST_F(PlatformInputSdl, KeysFocusAndQuit) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_k;
    Push(k);
    k.key.repeat = 1;  // auto-repeat is no new press
    Push(k);
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    // The quit event only raises a request; the frame still completes and the key press of the
    // same batch is seen.
    EXPECT_TRUE(Application::IsQuitRequested());

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(w);
    Step();
    EXPECT_FALSE(Input::HasFocus());
    // No key-up event was pushed: the focus loss alone lets the key go.
    EXPECT_FALSE(Input::GetKey(Key::K));
}

TEST_F(PlatformInputSdl, EveryWayOutOfThePlayersSightIsAFocusLoss) {
    const struct Case {
        Uint32 type;
        Uint8 windowEvent;
        const char* name;
    } cases[] = {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, "focus lost"},
                 {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, "minimised"},
                 {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, "hidden"},
                 {SDL_APP_WILLENTERBACKGROUND, 0, "app in the background"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        Push(e);
        Step();
        EXPECT_FALSE(Input::HasFocus());
        // Focus is given back in every round, so each case starts focused and its loss is its own
        // effect.
        SDL_Event back{};
        back.type = SDL_WINDOWEVENT;
        back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        Push(back);
        Step();
        EXPECT_TRUE(Input::HasFocus());
    }
}

TEST_F(PlatformInputSdl, APressUsedByOneControlIsNoneForTheNext) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    Push(k);
    Step();
    EXPECT_TRUE(Input::UseKeyDown(Key::Escape));
    // The first caller to use the press takes it; later callers in the same frame get false.
    EXPECT_FALSE(Input::UseKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "the press itself is still there";
    EXPECT_FALSE(Input::UseKeyDown(Key::E)) << "only pressed keys can be used";
    Step();
    EXPECT_FALSE(Input::UseKeyDown(Key::Escape)) << "held, not pressed again";
}

TEST_F(PlatformInputSdl, VirtualGamepadStickAndDpad) {
    pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                    SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(pad, 0) << SDL_GetError();
    // The module opens the pad during a frame, and SDL finds a joystick by instance id only once
    // it is open, so this Step must come before the lookup.
    Step();
    ASSERT_EQ(input->OpenGamepadCount(), 1);
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad));
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // The virtual values are read by the next frame, not at the time they are set.
    Step();
    EXPECT_TRUE(Input::gamepadConnected());
    // 16384 of 32767 is just over one half, hence the tolerance.
    EXPECT_NEAR(Input::gamepadLeftStick().x, 0.5f, 1e-3f);
    // SDL's stick axis is negative upwards, so the full -32768 turns into +1.
    EXPECT_NEAR(Input::gamepadLeftStick().y, 1.0f, 1e-3f);
    EXPECT_EQ(Input::gamepadDpad(), Vec2(-1, 0));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::DpadLeft));

    SDL_JoystickDetachVirtual(pad);
    // Keeps TearDown from detaching the same index a second time.
    pad = -1;
    Step();
    EXPECT_EQ(input->OpenGamepadCount(), 0);
    EXPECT_FALSE(Input::gamepadConnected());
    // The stick was never moved back to the centre, so zero here shows that removal clears the
    // last values.
    EXPECT_EQ(Input::gamepadLeftStick(), Vec2(0, 0));
}

/*
 * Drains SDL's event queue once a frame, translates what the game uses into RawEvents with the
 * engine's own codes and bottom-left pixel positions, and queues them; input_detail::BeginFrame
 * then applies them together with injected ones. Quitting and window size changes skip the queue
 * and act during the poll. The device mode decides how much happens: Poll does all of this, Drain
 * empties SDL's queue and discards it, None leaves SDL alone and applies only what others queued.
 * The nested Sdl struct holds the open gamepads and started subsystems, which the destructor gives
 * back.
 */
#include "platform/input/InputModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/Application.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"

namespace eng {
using input_detail::RawEvent;
using Kind = RawEvent::Kind;

namespace {

// The three ranges work by offset, so the letters, digits and function keys must each stay
// consecutive in Key: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Keys not handled here give
// Key::None, which the poll drops.
Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    // The keypad digits cannot use an offset from zero like the ranges above: SDL numbers keypad 0
    // after keypad 9.
    switch (k) {
        case SDLK_KP_0:
            return Key::Keypad0;
        case SDLK_KP_1:
            return Key::Keypad1;
        case SDLK_KP_2:
            return Key::Keypad2;
        case SDLK_KP_3:
            return Key::Keypad3;
        case SDLK_KP_4:
            return Key::Keypad4;
        case SDLK_KP_5:
            return Key::Keypad5;
        case SDLK_KP_6:
            return Key::Keypad6;
        case SDLK_KP_7:
            return Key::Keypad7;
        case SDLK_KP_8:
            return Key::Keypad8;
        case SDLK_KP_9:
            return Key::Keypad9;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button closes menus like Escape
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// The order differs from SDL's, where the middle button comes before the right one. Extra buttons
// give -1 and are dropped by the caller.
int MouseButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Maps SDL's letters to places on the pad, so A is the lower button, South. Buttons without a
// counterpart, such as the shoulders, give -1.
int PadButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return int(GamepadButton::South);
        case SDL_CONTROLLER_BUTTON_B:
            return int(GamepadButton::East);
        case SDL_CONTROLLER_BUTTON_X:
            return int(GamepadButton::West);
        case SDL_CONTROLLER_BUTTON_Y:
            return int(GamepadButton::North);
        case SDL_CONTROLLER_BUTTON_BACK:
            return int(GamepadButton::Back);
        case SDL_CONTROLLER_BUTTON_START:
            return int(GamepadButton::Start);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return int(GamepadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return int(GamepadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return int(GamepadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return int(GamepadButton::DpadRight);
        default:
            return -1;
    }
}

// Window coordinates to drawable pixels: they differ on high-density screens (a browser's CSS pixels, a
// desktop's points), and the screen the game lays out and hit-tests is the drawable.
float g_pixelsPerPoint = 1.0f;

// The drawable size of a window: its renderer's output where it has one.
void ApplyWindowSize(Uint32 windowId, int w, int h) {
    // The window size stands in when there is no renderer or its output size cannot be read; the
    // ratio is then 1.
    int pw = w, ph = h;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId))
        if (SDL_Renderer* r = SDL_GetRenderer(win)) {
            int rw = 0, rh = 0;
            if (SDL_GetRendererOutputSize(r, &rw, &rh) == 0 && rw > 0 && rh > 0) pw = rw, ph = rh;
        }
    // A window 800 points wide with an output of 1600 pixels gives 2. A width of 0 gives 1 instead
    // of a division by zero.
    g_pixelsPerPoint = w > 0 ? float(pw) / float(w) : 1.0f;
    // The layout of this frame already sees the new size and density (a window moved to a denser display).
    Screen::SetPixelRatio(g_pixelsPerPoint);
    // FromWindow and FromNormalised read this height to flip y, so it must be in drawable pixels
    // like the positions they return.
    Input::SetScreenSize(pw, ph);
}

// SDL window coordinates have y down; ours have y up.
Vec2 FromWindow(float x, float y) {
    // With a ratio of 2 and a screen 1200 pixels high, window point (100, 50) becomes (200, 1100).
    return {x * g_pixelsPerPoint, Input::screenSize().y - y * g_pixelsPerPoint};
}
// SDL gives touches as fractions of the window, so the screen size alone scales them, without the
// density: (0.25, 0.25) on 800 by 600 becomes (200, 450).
Vec2 FromNormalised(float x, float y) {
    Vec2 s = Input::screenSize();
    return {x * s.x, (1.0f - y) * s.y};
}
// Keeps the low 30 bits of SDL's 64-bit id. The result is never negative, so a finger cannot take
// the mouse's pointer id of -1.
int FingerIdOf(SDL_FingerID id) {
    return int(id & 0x3FFFFFFF);
}

}  // namespace

// The SDL resources this module owns, kept in the .cpp so that the class can hold them through a
// pointer.
struct InputModule::Sdl {
    // Only the subsystems that started successfully, so the destructor quits no others.
    Uint32 subsystems = 0;
    // Open handles, each closed once: by Close when its device goes, or by the destructor.
    std::vector<SDL_GameController*> pads;
    bool textOn = false;

    // Takes a device index, which SDL uses only to announce and open a device. The instance id
    // read below stays with the device while it is connected, so that is what gets compared.
    void Open(int deviceIndex) {
        // Joysticks without a gamepad mapping are passed over.
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Log::Warning(std::string("Input: cannot open gamepad: ") + SDL_GetError());
            return;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        for (auto* p : pads)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
                // SDL counts the opens of one device, so this gives back the extra one and the
                // handle in `pads` stays open.
                SDL_GameControllerClose(c);  // the same device announced twice
                return;
            }
        pads.push_back(c);
        input_detail::Enqueue({Kind::PadConnected, 0, {}, 0, {}});
    }
    // Takes an instance id, unlike Open. An id that is not in the list changes nothing.
    void Close(SDL_JoystickID id) {
        for (size_t i = 0; i < pads.size(); ++i)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) {
                SDL_GameControllerClose(pads[i]);
                pads.erase(pads.begin() + long(i));
                // The pads share one state, so it is reported as disconnected only when the last
                // of them goes.
                if (pads.empty()) input_detail::Enqueue({Kind::PadDisconnected, 0, {}, 0, {}});
                return;
            }
    }
};

InputModule::InputModule(Devices devices, int screenWidth, int screenHeight)
    : devices_(devices), sdl_(std::make_unique<Sdl>()) {
    // Set before the early return, so a run without devices has a screen size too.
    Input::SetScreenSize(screenWidth, screenHeight);
    if (devices_ == Devices::None) return;
    // Mouse and touch stay apart: the mouse makes no finger events, and SDL's mouse events made from
    // touches are dropped below, so one contact is never counted twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("Input: no SDL events: ") + SDL_GetError());
        // BeginFrame then skips the poll but still applies injected events.
        devices_ = Devices::None;
        return;
    }
    sdl_->subsystems |= SDL_INIT_EVENTS;
    // Drain needs the event queue only and opens no gamepads. A failure here is not fatal: `pads`
    // stays empty while keyboard, mouse and touch go on working.
    if (devices_ == Devices::Poll) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            sdl_->subsystems |= SDL_INIT_GAMECONTROLLER;
        else
            Log::Info(std::string("Input: no gamepad support: ") + SDL_GetError());
    }
}

// The pads are closed while their subsystem is still running; quitting it first would leave these
// handles dangling.
InputModule::~InputModule() {
    for (auto* p : sdl_->pads) SDL_GameControllerClose(p);
    sdl_->pads.clear();
    if (sdl_->subsystems) SDL_QuitSubSystem(sdl_->subsystems);
}

int InputModule::OpenGamepadCount() const {
    return int(sdl_->pads.size());
}

void InputModule::Rumble(float strength, int ms) {
    // Scales to SDL's 16-bit motor range: 0.5 becomes 32768, 1 becomes 65535.
    const Uint16 level = Uint16(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
    // A pad without rumble answers with an error; that is no fault of the game's.
    for (auto* p : sdl_->pads) SDL_GameControllerRumble(p, level, level, Uint32(std::max(0, ms)));
}

// The order matters: poll SDL, apply the queue, then match SDL's text input to what the game
// wants.
void InputModule::BeginFrame() {
    if (devices_ != Devices::None) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Still takes the event off SDL's queue, but nothing acts on it, a quit request
            // included.
            if (devices_ == Devices::Drain) continue;
            switch (e.type) {
                case SDL_QUIT:
                    Application::Quit("quit");
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    input_detail::Enqueue({Kind::Blur, 0, {}, 0, {}});
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    input_detail::Enqueue({Kind::Focus, 0, {}, 0, {}});
                    break;
                case SDL_WINDOWEVENT:
                    // A minimised or hidden window is out of the player's sight even where the focus stays.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                        e.window.event == SDL_WINDOWEVENT_HIDDEN)
                        input_detail::Enqueue({Kind::Blur, 0, {}, 0, {}});
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        input_detail::Enqueue({Kind::Focus, 0, {}, 0, {}});
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                             e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        // Back in sight with the focus it kept: no focus event follows.
                        SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
                        if (w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS))
                            input_detail::Enqueue({Kind::Focus, 0, {}, 0, {}});
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        // Applied at once: the events after it in this poll convert with the new size.
                        ApplyWindowSize(e.window.windowID, e.window.data1, e.window.data2);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Held keys are tracked by the state, so repeats add nothing. After a Blur has
                    // released the keys, a repeat let through would count as a new press.
                    if (e.key.repeat) break;
                    Key k = KeyOf(e.key.keysym.sym);
                    // Key::None is no real key, so it must not reach the state as a press.
                    if (k == Key::None) break;
                    input_detail::Enqueue(
                        {e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, int(k), {}, 0, {}});
                    break;
                }
                case SDL_TEXTINPUT:
                    // The text is copied into the event's string, as the next poll overwrites `e`.
                    input_detail::Enqueue({Kind::Text, 0, {}, 0, e.text.text});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    // Converted now rather than when applied, so the position fits the window size
                    // that held when the event was polled.
                    input_detail::Enqueue(
                        {Kind::MouseMove, 0, FromWindow(float(e.motion.x), float(e.motion.y)), 0, {}});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    int b = MouseButtonOf(e.button.button);
                    if (b < 0) break;
                    // The value 0 tells Apply to take the position along with the button, unlike
                    // an injected press with its -1.
                    input_detail::Enqueue({e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                                           b,
                                           FromWindow(float(e.button.x), float(e.button.y)),
                                           0,
                                           {}});
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // The other half of keeping mouse and touch apart: finger events that SDL made
                    // from the mouse are dropped.
                    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                    Kind k = e.type == SDL_FINGERDOWN ? Kind::TouchDown
                             : e.type == SDL_FINGERUP ? Kind::TouchUp
                                                      : Kind::TouchMove;
                    input_detail::Enqueue(
                        {k, FingerIdOf(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y), 0, {}});
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // For an added device `which` is a device index; for a removed one it is an
                    // instance id.
                    sdl_->Open(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    sdl_->Close(e.cdevice.which);
                    break;
                case SDL_CONTROLLERAXISMOTION: {
                    // SDL's range is -32768 to 32767. Dividing by 32767 makes full right exactly
                    // 1, but the lowest value falls just below -1 and is raised to it.
                    float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
                    // Stays -1 for the axes not listed, such as the triggers, which are then
                    // dropped.
                    int axis = -1;
                    switch (e.caxis.axis) {
                        case SDL_CONTROLLER_AXIS_LEFTX:
                            axis = int(GamepadAxis::LeftX);
                            break;
                        case SDL_CONTROLLER_AXIS_LEFTY:
                            // SDL's sticks have y down, so pushing up arrives as a negative value
                            // and is turned positive here.
                            axis = int(GamepadAxis::LeftY), v = -v;
                            break;
                        case SDL_CONTROLLER_AXIS_RIGHTX:
                            axis = int(GamepadAxis::RightX);
                            break;
                        case SDL_CONTROLLER_AXIS_RIGHTY:
                            axis = int(GamepadAxis::RightY), v = -v;
                            break;
                        default:
                            break;
                    }
                    if (axis >= 0) input_detail::Enqueue({Kind::PadAxis, axis, {}, v, {}});
                    break;
                }
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    int b = PadButtonOf(e.cbutton.button);
                    if (b >= 0)
                        input_detail::Enqueue(
                            {e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadDown : Kind::PadUp, b, {}, 0, {}});
                    break;
                }
                default:
                    break;
            }
        }
    }
    // Runs after the poll so that its events count in this very frame, and in each device mode,
    // since injected events need it too.
    input_detail::BeginFrame();
    if (devices_ == Devices::Poll) {
        // Desktop SDL types text from the start; phones show their keyboard only while a field wants it.
        bool want = input_detail::TextInputWanted();
        // Asks SDL for its current state first, so text input is started once and not on each
        // frame a field has the focus.
        if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        // Stopping puts the on-screen keyboard away. Other platforms leave text input on once it
        // is active.
        if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
#endif
    }
}

}  // namespace eng

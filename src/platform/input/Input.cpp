/*
 * Keeps one snapshot of the devices per frame and answers the device queries from it. Events from
 * SDL and from the Inject methods wait in one queue; BeginFrame clears the marks of the last
 * frame, applies the queue in order through Apply, then builds the touch and pointer lists. Apply
 * refuses a second transition of a button or finger within a frame, and that stops the queue until
 * the next one. The queries call Sync first, which runs BeginFrame where the current world has no
 * input module. State is reached through S(), so Reset replaces it whole, queue included.
 */
#include "platform/input/Input.h"

#include <array>
#include <deque>

#include "platform/camera/Screen.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputModule.h"

namespace eng {
using input_detail::RawEvent;
using Kind = RawEvent::Kind;

namespace {

constexpr int kMouseButtons = 3;
constexpr int kPadButtons = int(GamepadButton::Count);

// A held/pressed/released flag set for one kind of button. `changed` marks a transition this frame: a second
// transition of the same button waits for the next frame.
template <size_t N>
struct Buttons {
    // `held` lasts until the release, the others for one frame. `canceled` marks an `up` that came
    // from a lost device or focus, not from the player.
    std::array<bool, N> held{}, down{}, up{}, changed{}, canceled{};
    void NewFrame() { down.fill(false), up.fill(false), changed.fill(false), canceled.fill(false); }
    // False when the event must wait for the next frame.
    bool Press(size_t i) {
        // An index out of range or a press of a held button counts as handled; false would keep it
        // at the head of the queue and hold up the events behind it.
        if (i >= N || held[i]) return true;
        // Down, up, down arriving together take three frames: pressed in the first, released in
        // the second, pressed again in the third.
        if (changed[i]) return false;
        held[i] = down[i] = changed[i] = true;
        return true;
    }
    bool Release(size_t i, bool cancel = false) {
        if (i >= N || !held[i]) return true;
        if (changed[i]) return false;
        held[i] = false;
        up[i] = changed[i] = true;
        canceled[i] = cancel;
        return true;
    }
    // Sets `changed` too, so a press queued behind the loss waits for the next frame.
    void ReleaseAll() {
        for (size_t i = 0; i < N; ++i)
            if (held[i]) {
                held[i] = false;
                up[i] = changed[i] = canceled[i] = true;
            }
    }
};

// A contact tracked across frames. An ended one stays listed until the next BeginFrame, so queries
// can still see how it ended.
struct Finger {
    int id = 0;
    Vec2 position, previous;
    bool began = false, moved = false, ended = false, canceled = false;
};

struct State {
    std::deque<RawEvent> queue;
    // The Time().frameCount this snapshot was built for; -1 means none yet.
    int64_t frame = -1;
    Buttons<size_t(Key::Count)> keys;
    // Presses already claimed through UseKeyDown this frame.
    std::array<bool, size_t(Key::Count)> keysUsed{};
    Buttons<kMouseButtons> mouse;
    Buttons<kPadButtons> pad;
    Vec2 mousePos, mousePrev;
    // The lasting record of contacts; `touches` and `pointers` are rebuilt from it by BeginFrame.
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::vector<Pointer> pointers;
    std::string text;
    std::array<float, size_t(GamepadAxis::Count)> axes{};
    bool padConnected = false;
    bool focus = true;
    bool focusLost = false;  // this frame
    bool textWanted = false;
};

State& S() {
    return ProcessState::Part<State>();
}
// Kept outside State so that Reset does not set it back.
uint64_t g_serial = 0;

// Also finds fingers that ended this frame, so callers check `ended`. The pointer goes into the
// vector and is good only until `fingers` changes.
Finger* FindFinger(int id) {
    for (auto& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Applies one event; false when it must wait for the next frame (a second transition of a button or finger).
bool Apply(const RawEvent& e) {
    State& s = S();
    switch (e.kind) {
        case Kind::KeyDown:
            return s.keys.Press(size_t(e.code));
        case Kind::KeyUp:
            return s.keys.Release(size_t(e.code));
        case Kind::Text:
            s.text += e.text;
            return true;
        case Kind::MouseMove:
            s.mousePos = e.position;
            return true;
        case Kind::MouseDown:
        case Kind::MouseUp: {
            size_t b = size_t(e.code);
            // Tested before the position is taken: a click that has to wait must not move the
            // mouse to its own point a frame early.
            if (b < kMouseButtons && s.mouse.changed[b]) return false;
            if (e.value >= 0)
                s.mousePos = e.position;  // injected presses (value -1) happen where the mouse is
            return e.kind == Kind::MouseDown ? s.mouse.Press(b) : s.mouse.Release(b);
        }
        case Kind::TouchDown: {
            // A second down for a finger still on the screen is treated as a move.
            if (Finger* f = FindFinger(e.code)) {
                if (f->ended) return false;  // lifted this frame: the new contact starts next frame
                f->position = e.position;
                f->moved = true;
                return true;
            }
            s.fingers.push_back({e.code, e.position, e.position, true, false, false, false});
            return true;
        }
        case Kind::TouchMove:
            if (Finger* f = FindFinger(e.code); f && !f->ended) {
                f->position = e.position;
                f->moved = true;
            }
            return true;
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Finger* f = FindFinger(e.code);
            if (!f || f->ended) return true;
            // A tap whose down and up arrive together shows as Began in one frame and Ended in the
            // next.
            if (f->began) return false;
            f->position = e.position;
            f->ended = true;
            f->canceled = e.kind == Kind::TouchCancel;
            return true;
        }
        case Kind::PadAxis:
            // A negative code turns into a huge size_t, so this one test rejects both ends of the
            // range.
            if (size_t(e.code) < s.axes.size()) s.axes[size_t(e.code)] = std::clamp(e.value, -1.0f, 1.0f);
            s.padConnected = true;
            return true;
        case Kind::PadDown:
            s.padConnected = true;
            return s.pad.Press(size_t(e.code));
        case Kind::PadUp:
            return s.pad.Release(size_t(e.code));
        case Kind::PadConnected:
            s.padConnected = true;
            return true;
        case Kind::PadDisconnected:
            s.padConnected = false;
            // A removed pad sends no more events, so its sticks and buttons are put to rest here.
            s.axes.fill(0);
            s.pad.ReleaseAll();
            return true;
        case Kind::Focus:
            s.focus = true;
            return true;
        case Kind::Blur:
            // Nothing stays held across a focus loss; lifted fingers and buttons are cancelled, not released.
            s.focus = false;
            s.focusLost = true;
            s.keys.ReleaseAll();
            s.mouse.ReleaseAll();
            s.pad.ReleaseAll();
            s.axes.fill(0);
            for (auto& f : s.fingers)
                if (!f.ended) f.ended = f.canceled = true;
            return true;
    }
    return true;
}

// Without an input module (tests of other folders) the first query of a frame starts the frame's input.
void Sync() {
    if (S().frame == Time().frameCount) return;
    World* w = World::Current();
    // The module polls SDL before it starts the frame. Starting it here would make the module's
    // own BeginFrame return early, and the events of that poll would come a frame late.
    if (w && w->GetModule<InputModule>()) return;
    input_detail::BeginFrame();
}

// A finger that moves from (10, 10) to (20, 10) and back within one frame is Stationary: the end
// positions decide, not the move events.
TouchPhase PhaseOf(const Finger& f) {
    if (f.began) return TouchPhase::Began;
    if (f.ended) return f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    return f.moved && !(f.position == f.previous) ? TouchPhase::Moved : TouchPhase::Stationary;
}

}  // namespace

namespace input_detail {

void Enqueue(RawEvent e) {
    S().queue.push_back(std::move(e));
}

void BeginFrame() {
    State& s = S();
    // Makes a second call in the same frame harmless: the marks are not cleared again and nothing
    // more is applied.
    if (s.frame == Time().frameCount) return;
    s.frame = Time().frameCount;
    ++g_serial;
    s.keys.NewFrame();
    s.keysUsed.fill(false);
    s.focusLost = false;
    s.mouse.NewFrame();
    s.pad.NewFrame();
    s.text.clear();
    // These were reported as ended during the last frame. Removing them before the queue runs lets
    // the same id touch down again.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    for (auto& f : s.fingers) {
        f.previous = f.position;
        f.began = f.moved = false;
    }
    // Taken before the events, so the delta covers the whole frame: moves from x 100 to 110 and on
    // to 130 give 30.
    s.mousePrev = s.mousePos;

    // Stops at the first refused event and leaves those behind it queued, whatever their device,
    // so the order of arrival is kept. The marks cleared above let the refused event through next
    // frame.
    while (!s.queue.empty()) {
        if (!Apply(s.queue.front())) break;
        s.queue.pop_front();
    }

    s.touches.clear();
    s.pointers.clear();
    for (auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vec2{} : f.position - f.previous;
        t.phase = PhaseOf(f);
        s.touches.push_back(t);
        s.pointers.push_back({f.id, t.position, t.deltaPosition, t.phase});
    }
    // `up` keeps the mouse listed for the frame of its release, when it is no longer held.
    if (s.mouse.held[0] || s.mouse.up[0]) {
        Pointer p;
        p.id = kMousePointerId;
        p.position = s.mousePos;
        p.deltaPosition = s.mouse.down[0] ? Vec2{} : s.mousePos - s.mousePrev;
        if (s.mouse.down[0])
            p.phase = TouchPhase::Began;
        else if (s.mouse.up[0])
            p.phase = s.mouse.canceled[0] ? TouchPhase::Canceled : TouchPhase::Ended;
        else
            p.phase = s.mousePos == s.mousePrev ? TouchPhase::Stationary : TouchPhase::Moved;
        s.pointers.push_back(p);
    }
}

uint64_t FrameSerial() {
    return g_serial;
}
bool TextInputWanted() {
    return S().textWanted;
}
void SetTextInputWanted(bool on) {
    S().textWanted = on;
}

}  // namespace input_detail

bool Input::GetKeyDown(Key k) {
    // The comma runs Sync before the state is read. `k` indexes the array unchecked, so it must be
    // below Key::Count.
    return Sync(), S().keys.down[size_t(k)];
}
bool Input::UseKeyDown(Key k) {
    Sync();
    State& s = S();
    if (!s.keys.down[size_t(k)] || s.keysUsed[size_t(k)]) return false;
    s.keysUsed[size_t(k)] = true;
    return true;
}
bool Input::GetKey(Key k) {
    return Sync(), S().keys.held[size_t(k)];
}
bool Input::GetKeyUp(Key k) {
    return Sync(), S().keys.up[size_t(k)];
}
// Counts mouse buttons as well as keys, but not the gamepad's.
bool Input::anyKeyDown() {
    Sync();
    for (bool d : S().keys.down)
        if (d) return true;
    for (bool d : S().mouse.down)
        if (d) return true;
    return false;
}
bool Input::GetMouseButtonDown(int b) {
    // The range is tested on the int, before the cast would wrap a negative number.
    return Sync(), b >= 0 && b < kMouseButtons && S().mouse.down[size_t(b)];
}
bool Input::GetMouseButton(int b) {
    return Sync(), b >= 0 && b < kMouseButtons && S().mouse.held[size_t(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return Sync(), b >= 0 && b < kMouseButtons && S().mouse.up[size_t(b)];
}
Vec2 Input::mousePosition() {
    return Sync(), S().mousePos;
}
// The reference stays the same list, refilled by the next BeginFrame; copy it to keep a frame's
// touches.
const std::vector<Touch>& Input::touches() {
    return Sync(), S().touches;
}
int Input::touchCount() {
    return Sync(), int(S().touches.size());
}
const std::vector<Pointer>& Input::pointers() {
    return Sync(), S().pointers;
}
const std::string& Input::inputString() {
    return Sync(), S().text;
}
bool Input::HasFocus() {
    return Sync(), S().focus;
}
bool Input::FocusLostThisFrame() {
    return Sync(), S().focusLost;
}
Vec2 Input::screenSize() {
    return {float(Screen::width()), float(Screen::height())};
}
void Input::SetScreenSize(int width, int height) {
    Screen::SetSize(width, height);
}

bool Input::gamepadConnected() {
    return Sync(), S().padConnected;
}
float Input::GetGamepadAxis(GamepadAxis a) {
    Sync();
    return size_t(a) < S().axes.size() ? S().axes[size_t(a)] : 0.0f;
}
Vec2 Input::gamepadLeftStick() {
    return {GetGamepadAxis(GamepadAxis::LeftX), GetGamepadAxis(GamepadAxis::LeftY)};
}
Vec2 Input::gamepadDpad() {
    Sync();
    auto& h = S().pad.held;
    auto on = [&](GamepadButton b) { return h[size_t(b)] ? 1.0f : 0.0f; };
    // Opposite directions held together cancel out to 0.
    return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
            on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    return Sync(), size_t(b) < kPadButtons && S().pad.down[size_t(b)];
}
bool Input::GetGamepadButton(GamepadButton b) {
    return Sync(), size_t(b) < kPadButtons && S().pad.held[size_t(b)];
}

void Input::InjectKeyDown(Key k) {
    if (k == Key::None || k >= Key::Count) return;
    input_detail::Enqueue({Kind::KeyDown, int(k), {}, 0, {}});
    // Queued right behind the press, so if the press has to wait, its character waits too and both
    // land in the same frame.
    if (char c = KeyCharacter(k)) input_detail::Enqueue({Kind::Text, 0, {}, 0, std::string(1, c)});
}
void Input::InjectKeyUp(Key k) {
    if (k == Key::None || k >= Key::Count) return;
    input_detail::Enqueue({Kind::KeyUp, int(k), {}, 0, {}});
}
void Input::InjectText(const std::string& utf8) {
    input_detail::Enqueue({Kind::Text, 0, {}, 0, utf8});
}
void Input::InjectMouseMove(Vec2 p) {
    input_detail::Enqueue({Kind::MouseMove, 0, p, 0, {}});
}
void Input::InjectMouseButton(int button, bool down) {
    // The value -1 tells Apply that the event carries no position.
    input_detail::Enqueue({down ? Kind::MouseDown : Kind::MouseUp, button, {}, -1, {}});
}
// Stationary is sent as a move as well.
void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 p) {
    Kind k = phase == TouchPhase::Began      ? Kind::TouchDown
             : phase == TouchPhase::Ended    ? Kind::TouchUp
             : phase == TouchPhase::Canceled ? Kind::TouchCancel
                                             : Kind::TouchMove;
    input_detail::Enqueue({k, fingerId, p, 0, {}});
}
void Input::InjectGamepadAxis(GamepadAxis a, float value) {
    input_detail::Enqueue({Kind::PadAxis, int(a), {}, value, {}});
}
void Input::InjectGamepadButton(GamepadButton b, bool down) {
    input_detail::Enqueue({down ? Kind::PadDown : Kind::PadUp, int(b), {}, 0, {}});
}
void Input::InjectFocus(bool focused) {
    input_detail::Enqueue({focused ? Kind::Focus : Kind::Blur, 0, {}, 0, {}});
}
void Input::InjectPointer(int id, TouchPhase phase, Vec2 p) {
    if (id != kMousePointerId) return InjectTouch(id, phase, p);
    // The move goes first so that the press or lift happens at `p`.
    InjectMouseMove(p);
    if (phase == TouchPhase::Began)
        InjectMouseButton(0, true);
    else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        InjectMouseButton(0, false);
}

void Input::Reset() {
    // The frame number falls back to -1 too, so input can be started anew within the current
    // frame.
    S() = State{};
}

}  // namespace eng

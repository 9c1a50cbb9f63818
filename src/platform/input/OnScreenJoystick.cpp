/*
 * Merges touch, gamepad, keyboard and bot input into one steering vector per frame and draws the
 * base and knob from it. Refresh does the work for whichever caller comes first in a frame: it
 * lets go of or takes a pointer, picks one source and stores the result twice. raw_ places the
 * knob, while shaped_, after dead zone and snapping, is what Direction returns.
 */
#include "platform/input/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/app/Comfort.h"
#include "platform/camera/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/PointerBlockers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiShapes.h"

namespace eng {
namespace {
// A snapped axis counts when the direction lies within 67.5 degrees of it.
constexpr float kSnapCos = 0.38268343f;   // cos(67.5 degrees)
constexpr float kFixedGrabRadius = 1.5f;  // times the radius

Vec2 ClampLength(Vec2 v, float max) {
    float m = v.Magnitude();
    return m > max ? v * (max / m) : v;
}
}  // namespace
// OnEnable handed out a bare pointer to this object, so it is withdrawn here even if OnDisable did
// not run.
OnScreenJoystick::~OnScreenJoystick() {
    Overlays::Remove(this);
}

void OnScreenJoystick::Fields(FieldVisitor& v) {
    v.Enum("variant", variant, {"Fixed", "Floating"});
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("snapX", snapX);
    v("snapY", snapY);
    v("hideWhenIdle", hideWhenIdle);
    v("baseSprite", baseSprite);
    v("knobSprite", knobSprite);
    v("screenPosition", screenPosition);
    v("radius", radius);
    v("floatingArea", floatingArea);
    v("floatingAreaPortrait", floatingAreaPortrait);
    v("useKeyboard", useKeyboard);
    v("useGamepad", useGamepad);
    v("baseColor", baseColor);
    v("knobColor", knobColor);
    v("sortingOrder", sortingOrder);
}

// Tests written as !(x > 0) also reject NaN, which a plain x <= 0 would let through.
std::string OnScreenJoystick::Validate() const {
    if (!(handleRange > 0)) return "handleRange must be above 0";
    if (!(radius > 0 && radius <= 1))
        return "radius must be in (0, 1] (a fraction of the screen's shorter side)";
    if (deadZone < 0 || deadZone >= 1) return "deadZone must be in [0, 1)";
    if (!(floatingArea > 0 && floatingArea <= 1)) return "floatingArea must be in (0, 1]";
    if (!(floatingAreaPortrait > 0 && floatingAreaPortrait <= 1))
        return "floatingAreaPortrait must be in (0, 1]";
    return {};
}

void OnScreenJoystick::OnEnable() {
    Overlays::Add(this);
    // Refresh stores frameCount + 1, so 0 matches no frame and the next call recomputes even
    // within the frame that disabled it.
    refreshedFrame_ = 0;
}

// Drops the grab and the deflection, but a bot override survives until ClearBotInput.
void OnScreenJoystick::OnDisable() {
    Overlays::Remove(this);
    pointer_.reset();
    raw_ = shaped_ = {};
}

void OnScreenJoystick::Update() {
    Refresh();
}

float OnScreenJoystick::Horizontal() {
    return Direction().x;
}
float OnScreenJoystick::Vertical() {
    return Direction().y;
}
Vec2 OnScreenJoystick::Direction() {
    if (!isActiveAndEnabled()) return {};
    Refresh();
    return shaped_;
}

// Longer vectors keep their direction: (3, 4) becomes (0.6, 0.8).
void OnScreenJoystick::SetBotInput(Vec2 v) {
    bot_ = ClampLength(v, 1);
}
void OnScreenJoystick::ClearBotInput() {
    bot_.reset();
}

float OnScreenJoystick::RadiusPixels() const {
    const Vec2 s = Input::screenSize();
    return radius * Comfort().JoystickScale() * std::min(s.x, s.y);
}

Vec2 OnScreenJoystick::KeepInSafeArea(Vec2 c) const {
    const Vec2 s = Input::screenSize();
    const Insets in = Screen::safeAreaInsets();
    const float r = RadiusPixels();
    // Input pixels have y up: the bottom inset is the low end of y.
    auto keep = [r](float v, float lo, float hi) {
        // When the base does not fit between the limits it is centred there; std::clamp would be
        // undefined with its bounds crossed.
        return lo + r <= hi - r ? std::clamp(v, lo + r, hi - r) : (lo + hi) / 2;
    };
    return {keep(c.x, in.left, s.x - in.right), keep(c.y, in.bottom, s.y - in.top)};
}

// While a floating grab lasts, the stored centre is used. Otherwise the authored place applies,
// mirrored for the right hand: x 0.16 becomes 0.84.
Vec2 OnScreenJoystick::BaseCenterPixels() const {
    if (variant == Variant::Floating && pointer_) return floatCenter_;
    Vec2 s = Input::screenSize();
    const float x = Comfort().joystickOnRight ? 1.0f - screenPosition.x : screenPosition.x;
    return KeepInSafeArea({x * s.x, screenPosition.y * s.y});
}

Vec2 OnScreenJoystick::KnobCenterPixels() {
    Refresh();
    return BaseCenterPixels() + raw_ * (RadiusPixels() * handleRange);
}

bool OnScreenJoystick::InActivationArea(Vec2 p) const {
    Vec2 s = Input::screenSize();
    if (p.x < 0 || p.y < 0 || p.x > s.x || p.y > s.y) return false;
    if (variant == Variant::Floating) {
        if (s.y > s.x) return p.y <= floatingAreaPortrait * s.y;
        return Comfort().joystickOnRight ? p.x >= (1.0f - floatingArea) * s.x : p.x <= floatingArea * s.x;
    }
    return Vec2::Distance(p, BaseCenterPixels()) <= kFixedGrabRadius * RadiusPixels();
}

Vec2 OnScreenJoystick::Shape(Vec2 raw) const {
    float m = raw.Magnitude();
    if (m <= 0 || m < deadZone) return {};
    Vec2 out = raw;
    auto snap = [m](float c) { return std::fabs(c) / m > kSnapCos ? (c > 0 ? 1.0f : -1.0f) : 0.0f; };
    if (snapX) out.x = snap(raw.x);
    if (snapY) out.y = snap(raw.y);
    return out;
}

void OnScreenJoystick::Refresh() {
    // Once per frame, whoever asks first (the player's FixedUpdate may come before this Update).
    if (refreshedFrame_ == Time().frameCount + 1) return;
    refreshedFrame_ = Time().frameCount + 1;
    // Returning before takesHeldPointer_ is cleared lets a joystick that starts inactive still
    // take a held finger in its first active refresh.
    if (!isActiveAndEnabled()) {
        pointer_.reset();
        raw_ = shaped_ = {};
        return;
    }

    // At least one pixel, as the drag is divided by it below.
    const float reach = std::max(1.0f, RadiusPixels() * handleRange);
    auto& pointers = Input::pointers();
    if (pointer_) {
        const Pointer* held = nullptr;
        for (auto& p : pointers)
            if (p.id == *pointer_) held = &p;
        // A pointer that has vanished from the list counts as released, just like one that ended.
        if (!held || held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled)
            pointer_.reset();
    }
    // Cleared by the first active refresh whether or not a finger was there to take.
    const bool takeHeld = std::exchange(takesHeldPointer_, false);
    // Tested afresh rather than as an else, so a new press can grab the stick in the same frame
    // the old one let go.
    if (!pointer_) {
        for (auto& p : pointers) {
            const bool held = p.phase == TouchPhase::Moved || p.phase == TouchPhase::Stationary;
            if (!(p.phase == TouchPhase::Began || (takeHeld && held)) || !InActivationArea(p.position) ||
                PointerBlockers::Blocks(p.position))
                continue;
            pointer_ = p.id;
            if (variant == Variant::Floating) {
                // The base appears under the finger, kept whole in the safe area.
                floatCenter_ = KeepInSafeArea(p.position);
            }
            break;
        }
    }

    Vec2 raw;
    // Only the deflection is overridden: the pointer was tracked above, so IsGrabbed stays true
    // under a bot.
    if (bot_) {
        raw = *bot_;
    } else if (pointer_) {
        // With a reach of 130 pixels, a drag of 65 gives 0.5, and anything past 130 gives 1.
        for (auto& p : pointers)
            if (p.id == *pointer_) raw = ClampLength((p.position - BaseCenterPixels()) / reach, 1);
    } else {
        Vec2 stick = useGamepad ? ClampLength(Input::gamepadLeftStick(), 1) : Vec2{};
        Vec2 dpad = useGamepad ? Input::gamepadDpad() : Vec2{};
        Vec2 keys;
        if (useKeyboard) {
            auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
            // Opposite keys cancel out, so A and D together give 0.
            keys = {held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow),
                    held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow)};
        }
        // The small floor matters when deadZone is 0: a stick at rest would otherwise pass the
        // test and shut out the d-pad and keys.
        if (stick.Magnitude() >= std::max(deadZone, 1e-3f))
            raw = stick;
        else if (dpad.SqrMagnitude() > 0)
            raw = dpad.Normalized();
        else
            raw = keys.Normalized();
    }
    raw_ = raw;
    shaped_ = Shape(raw);
}

void OnScreenJoystick::DrawOverlay(OverlayContext& ctx) {
    if (!isActiveAndEnabled()) return;
    Refresh();
    // Comes after Refresh, so a press is shown in the very frame that grabs.
    if (hideWhenIdle && !pointer_) return;
    const float h = float(ctx.ScreenHeight());
    const float r = RadiusPixels();
    // Input pixels have y up; overlay pixels y down.
    Vec2 base = BaseCenterPixels();
    Vec2 knob = base + raw_ * (r * handleRange);
    // Flipping y turns the upper edge into the rectangle's top: height 1080, base.y 300 and r 130
    // give 650.
    Rect baseRect{base.x - r, h - base.y - r, 2 * r, 2 * r};
    const float kr = r * 0.45f;
    Rect knobRect{knob.x - kr, h - knob.y - kr, 2 * kr, 2 * kr};
    if (baseSprite) {
        ctx.DrawSprite(baseSprite, baseRect, baseColor);
    } else {
        ctx.DrawSprite(UiShapes::Disc(), baseRect, {0.05f, 0.05f, 0.07f, baseColor.a * 0.6f});
        ctx.DrawSprite(UiShapes::Ring(), baseRect, baseColor);
    }
    ctx.DrawSprite(knobSprite ? knobSprite : UiShapes::Disc(), knobRect, knobColor);
}

}  // namespace eng

#pragma once
// The on-screen touch joystick. A press (finger or left mouse button) in its activation area grabs it and the
// drag from the base centre steers: full deflection at `radius` x `handleRange`. WASD / arrow keys, a
// gamepad's left stick and d-pad, and the autoplay bot's override feed the same axes.
//
// Sources, first that gives anything wins: the bot's override, the grabbing pointer, the gamepad stick
// (beyond the dead zone), the d-pad, the keys. Keys and d-pad give a unit vector: a diagonal is (0.7071,
// 0.7071), so it is not faster than a straight line. Deflections are not rescaled: a half drag gives 0.5.
// Below `deadZone` (fraction of full deflection) both axes are 0. A snapped axis reports -1, 0 or 1: its sign
// when the direction lies within 67.5 degrees of that axis (with both axes snapped: eight directions), else
// 0.
//
// Variants: Fixed sits at `screenPosition` and is grabbed within 1.5 x radius of it; Floating is grabbed
// where a thumb rests, and puts its base where the press began: in landscape anywhere in the left
// `floatingArea` of the screen (the left thumb), in portrait anywhere in the lower `floatingAreaPortrait`
// (the thumb of the hand that holds the phone). With `hideWhenIdle` it is drawn only while grabbed. Presses
// on UI controls (PointerBlockers) never grab it. In its first active frame a joystick also takes a finger
// already held in its area, so that a level reloading under the player's thumb keeps steering; enabled again
// later, it does not. Either way the base is kept whole inside the screen's safe area (Screen). An inactive
// or disabled joystick reports (0, 0) and lets go of its pointer.
//
// Units: `screenPosition` is a fraction of the screen (0..1 from the bottom-left), `radius` a fraction of the
// screen's shorter side, so the control keeps its size when a phone turns and its look at any resolution.
// The player's comfort options (Comfort) put the stick on the right (the place and the landscape floating
// area mirrored; in portrait the lower part is the whole width's) and scale its radius; the fields keep the
// authored left-hand layout.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Overlay.h"

namespace eng {

class Sprite;

class OnScreenJoystick : public Behaviour, public OverlayDrawer {
public:
    enum class Variant { Fixed, Floating };

    Variant variant = Variant::Floating;
    float handleRange = 1.0f;
    float deadZone = 0.1f;
    bool snapX = false;
    bool snapY = false;
    bool hideWhenIdle = false;
    Sprite* baseSprite = nullptr;
    Sprite* knobSprite = nullptr;
    Vec2 screenPosition{0.16f, 0.26f};
    float radius = 0.12f;
    float floatingArea = 0.6f;          // landscape: fraction of the screen width, from the left
    float floatingAreaPortrait = 0.5f;  // portrait: fraction of the screen height, from the bottom
    bool useKeyboard = true;
    bool useGamepad = true;
    Color baseColor{1, 1, 1, 0.55f};
    Color knobColor{1, 1, 1, 0.85f};
    int sortingOrder = -10;  // overlay order: below the default canvases, so menus cover it

    OnScreenJoystick() = default;
    ~OnScreenJoystick() override;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Axes in [-1, 1] after dead zone and snapping; 0 while inactive.
    float Horizontal();
    float Vertical();
    Vec2 Direction();

    // The bot's input: used instead of every device until cleared.
    void SetBotInput(Vec2 v);
    void ClearBotInput();
    bool HasBotInput() const { return bot_.has_value(); }
    // True while a pointer holds the stick.
    bool IsGrabbed() const { return pointer_.has_value(); }

    // Layout in input pixels (bottom-left origin): the base centre (where it sits or floated to) and radius.
    Vec2 BaseCenterPixels() const;
    float RadiusPixels() const;
    Vec2 KnobCenterPixels();

    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(OverlayContext& ctx) override;

private:
    void Refresh();
    Vec2 Shape(Vec2 raw) const;
    bool InActivationArea(Vec2 p) const;
    // A base centre moved so that the base lies inside the safe area (or as near as a small screen allows).
    Vec2 KeepInSafeArea(Vec2 centre) const;

    std::optional<Vec2> bot_;
    std::optional<int> pointer_;
    Vec2 floatCenter_;  // base centre of a floating grab
    Vec2 raw_;          // deflection before dead zone and snapping
    Vec2 shaped_;
    int64_t refreshedFrame_ = 0;
    bool takesHeldPointer_ = true;  // until its first active refresh
};

}  // namespace eng

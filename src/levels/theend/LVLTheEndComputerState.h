#pragma once
// The computer in The End's maze: Idle, Highlight (the player stands in its trigger area) or Menu (the player
// opened it with E, a click or a tap on it). Each frame it first announces a change of state (several changes
// within one frame are announced once, with the last state), then, in Highlight, looks for the opening input.
// A tap while the joystick is pushed diagonally is the player steering and opens nothing.
//
// Content type "LVLTheEndComputerState" on an object with a SpriteRenderer and a trigger collider: `joystick`
// (the touch joystick; found by type when not set, since it lives in the level's UI companion scene),
// `currentState` ("Idle" | "Highlight" | "Menu").
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

class LVLTheEndComputerState : public eng::Behaviour {
public:
    enum class ComputerState { Idle = 0, Highlight = 1, Menu = 2 };

    eng::Ref<eng::SpriteRenderer> sr;  // own, found at creation
    eng::Ref<eng::Collider2D> col;     // own trigger area, found at creation; its bounds take the taps
    eng::Ref<eng::OnScreenJoystick> joystick;
    ComputerState previousState = ComputerState::Idle;
    ComputerState currentState = ComputerState::Idle;
    eng::Event<ComputerState> ComputerStateChanged;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

    ComputerState CurrentState() const { return currentState; }
    // Sets the state; the announcement follows in the next per-frame step.
    void ChangeCurrentState(ComputerState newState) { currentState = newState; }

    // The steering input blocks a tap only when both axes are beyond this.
    static constexpr float kSteeringDeadZone = 0.01f;
    // Whether a world point (depth ignored) lies within the axis-aligned bounds of a collider.
    static bool BoundsContain(const eng::Collider2D& c, eng::Vec2 point);

private:
    void CheckForOpening();
};

}  // namespace game

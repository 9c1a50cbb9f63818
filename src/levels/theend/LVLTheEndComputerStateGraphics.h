#pragma once
// Shows the computer's state: the outline sprite and the instruction label in Highlight, the plain sprite in
// Idle, a sound on opening and on highlighting, and the touch joystick gone while the menu is open (its
// object is deactivated, so it lets go of its finger and the player stands still).
//
// Content type "LVLTheEndComputerStateGraphics": `sr`, `regularSprite`, `outlineSprite`, `instructionsText`,
// `pcInstructions`, `mobileInstructions`, `joystick` (found by type when not set: it lives in the level's UI
// companion scene).
#include <string>

#include "levels/theend/LVLTheEndComputerState.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace game {

class LVLTheEndComputerStateGraphics : public eng::Behaviour {
public:
    eng::Ref<LVLTheEndComputerState> compState;  // own, found at creation
    eng::Ref<eng::SpriteRenderer> sr;
    eng::Sprite* regularSprite = nullptr;
    eng::Sprite* outlineSprite = nullptr;
    eng::Ref<eng::Text> instructionsText;
    std::string pcInstructions = "E To Interact";
    std::string mobileInstructions = "Tap To Interact";
    eng::Ref<eng::OnScreenJoystick> joystick;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnComputerStateChanged(LVLTheEndComputerState::ComputerState state);

private:
    void ShowJoystick(bool shown);
    void ShowInstructions(bool shown);
};

}  // namespace game

/*
 * Turns state changes of the computer on the same object into what the player sees and hears.
 * Awake finds that state component, and OnEnable and OnDisable hold a subscription to its
 * ComputerStateChanged event, so a disabled component stops reacting. Each report ends in
 * OnComputerStateChanged, which picks sound, sprite, label and joystick for the new state.
 */
#include "levels/theend/LVLTheEndComputerStateGraphics.h"

#include "audio/AudioManager.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace game {

using State = LVLTheEndComputerState::ComputerState;

void LVLTheEndComputerStateGraphics::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("compState", compState);
    v("sr", sr);
    v("regularSprite", regularSprite);
    v("outlineSprite", outlineSprite);
    v("instructionsText", instructionsText);
    v("pcInstructions", pcInstructions);
    v("mobileInstructions", mobileInstructions);
    v("joystick", joystick);
}

void LVLTheEndComputerStateGraphics::Awake() {
    compState = GetComponent<LVLTheEndComputerState>();
}

void LVLTheEndComputerStateGraphics::OnEnable() {
    if (LVLTheEndComputerState* c = compState.Get())
        c->ComputerStateChanged.Subscribe([this](State s) { OnComputerStateChanged(s); }, this);
}

void LVLTheEndComputerStateGraphics::OnDisable() {
    // The subscribed lambda captures this, so it has to be removed by owner before the component
    // goes away, or the event would call into a dead object.
    if (LVLTheEndComputerState* c = compState.Get()) c->ComputerStateChanged.UnsubscribeOwner(this);
}

void LVLTheEndComputerStateGraphics::Start() {
    if (eng::Text* t = instructionsText.Get()) t->text = mobileInstructions;
}

void LVLTheEndComputerStateGraphics::OnComputerStateChanged(State state) {
    AudioManager* am = eng::FindObjectOfType<AudioManager>();
    switch (state) {
        // Menu touches neither sprite nor label; both keep what the previous state gave them.
        case State::Menu:
            if (am) am->Play("LVLTheEnd_Computer_Menu_In");
            ShowJoystick(false);
            break;
        case State::Highlight:
            if (am) am->Play("LVLTheEnd_Computer_Menu_Highlight");
            if (sr) sr->sprite = outlineSprite;
            ShowInstructions(true);
            ShowJoystick(true);
            break;
        case State::Idle:
            if (sr) sr->sprite = regularSprite;
            ShowInstructions(false);
            ShowJoystick(true);
            break;
    }
}

void LVLTheEndComputerStateGraphics::ShowJoystick(bool shown) {
    // The found joystick is kept, so later calls search again only when the reference is empty.
    if (!joystick) joystick = eng::FindObjectOfType<eng::OnScreenJoystick>(true);
    if (eng::OnScreenJoystick* j = joystick.Get()) j->gameObject()->SetActive(shown);
}

void LVLTheEndComputerStateGraphics::ShowInstructions(bool shown) {
    if (eng::Text* t = instructionsText.Get()) t->gameObject()->SetActive(shown);
}

}  // namespace game

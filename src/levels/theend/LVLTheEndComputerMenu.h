#pragma once
// The computer's menu UI: opens when the computer announces Menu, closes with the back button or Escape,
// takes the code in single-digit fields (typing a digit moves the focus to the next field, round to the
// first), checks it against the level's code, and after a correct code offers the program that plays a
// transition and loads the next scene of the build list.
//
// The code screen always has a field ready: while none has the focus, the first empty one (else the first)
// takes it, so digits can be typed without a click; Enter submits. A wrong code says so in `entryMessage`
// and empties the fields, so the next digits type the code again from the first field; an entry with every
// field empty asks for the digits. The message goes with the next digit typed.
//
// Lives on an always-active UI object that holds the screens as children. Content type
// "LVLTheEndComputerMenu": `compState`, `menu` (active exactly while the menu is open), `backButton`,
// `passwordMenu`, `h97menu`, `numberInputs` (one field per digit, in digit order), `entryMessage` (a Text on
// the code screen, hidden until a submission fails), `wrongCodeText`, `incompleteCodeText`, `nextLevelSFX`,
// `nextLevelAnimator` (trigger "Level Transition"), `nextLevelAnimationClip` (its length is the wait before
// the load). Methods for UI bindings: "CloseMenu", "InputFieldSelected", "ChangeCurrentEntry" (argument: the
// field's position from 1), "SubmitEntry", "OpenH97Menu", "GoToNextLevel".
#include <string>
#include <vector>

#include "levels/theend/LVLTheEndComputerState.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game {

class LVLTheEndComputerMenu : public eng::Behaviour {
public:
    eng::Ref<LVLTheEndComputerState> compState;
    eng::Ref<eng::SceneObject> menu;
    eng::Ref<eng::SceneObject> backButton;
    eng::Ref<eng::SceneObject> passwordMenu;
    eng::Ref<eng::SceneObject> h97menu;
    std::vector<eng::Ref<eng::InputField>> numberInputs;
    int currentEntry = 9999;  // the last submitted entry
    eng::Ref<eng::Text> entryMessage;
    std::string wrongCodeText = "ACCESS DENIED - WRONG CODE";
    std::string incompleteCodeText = "ENTER ALL FOUR DIGITS";
    eng::Ref<eng::AudioSource> nextLevelSFX;
    eng::Ref<eng::Animator> nextLevelAnimator;
    eng::AnimationClip* nextLevelAnimationClip = nullptr;
    bool autoSelectedInputField = false;  // the menu itself moved the focus: that selection makes no sound

    void Fields(eng::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsOpen() const;
    void CloseMenu();
    void InputFieldSelected();
    // Field `digitToReplace` (counted from 1) changed its text.
    void ChangeCurrentEntry(int digitToReplace);
    void SubmitEntry();
    void OpenH97Menu();
    void GoToNextLevel();
    eng::Task NextLevelCoroutine(float transitionDelay);

    // The fields' texts joined in order, read as a decimal whole number ("0482" reads 482); false when the
    // text is empty, holds anything but digits, or does not fit.
    static bool ReadEntry(const std::vector<std::string>& digits, int& out);

private:
    void OnComputerStateChanged(LVLTheEndComputerState::ComputerState state);
    static void Play(const std::string& sound, bool oneShot = false);
    bool CodeScreenShows() const;
    // Gives a field the focus as the menu's own move (no selection sound).
    void FocusField(eng::InputField* field);
    eng::InputField* FirstEmptyField() const;
    // Shows `text` in entryMessage; empty hides it.
    void ShowMessage(const std::string& text);
};

}  // namespace game

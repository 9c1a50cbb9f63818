#pragma once
// The pause menu's settings panel: comfort and accessibility options, kept in PlayerSettings (and so between
// runs). Each change applies at once and is written to the settings file once changes settle
// (SettingsKeeper).
//   screen shake    a slider, off .. full
//   flashes         full | reduced (flickering lights, the jumpscare's flash, the chase effect's red pulse)
//   chase effect    full | reduced grain and tint
//   joystick        left | right, and small | medium | large
//   vibration       on | off (turning it on gives a short rumble to feel)
// The behaviour sits on an object that stays active with the pause menu; `panel` is its visible part. Open
// shows the panel and hides `pausePanel` (the menu's buttons); Close does the opposite. The panel stays as it
// was left when the pause menu closes and opens again. Escape closes an open panel (and only that: the pause
// menu, which reads keys after every Update, stays open).
//
// Content type "SettingsPanel": `panel`, `pausePanel` (objects), `shakeSlider` (a Slider bound to
// "SetShakeStrength"), and the value labels `shakeValueText`, `flashesValueText`, `chaseEffectValueText`,
// `joystickSideValueText`, `joystickSizeValueText`, `hapticsValueText` (Texts). Methods for buttons: "Open",
// "Close", "ToggleFlashes", "ToggleChaseEffect", "ToggleJoystickSide", "NextJoystickSize", "ToggleHaptics";
// for the slider: "SetShakeStrength".
#include <string>

#include "platform/core/Behaviour.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace game {

class SettingsPanel : public eng::Behaviour {
public:
    eng::Ref<eng::SceneObject> panel;
    eng::Ref<eng::SceneObject> pausePanel;
    eng::Ref<eng::Slider> shakeSlider;
    eng::Ref<eng::Text> shakeValueText;
    eng::Ref<eng::Text> flashesValueText;
    eng::Ref<eng::Text> chaseEffectValueText;
    eng::Ref<eng::Text> joystickSideValueText;
    eng::Ref<eng::Text> joystickSizeValueText;
    eng::Ref<eng::Text> hapticsValueText;

    void Fields(eng::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    void Open();
    void Close();
    bool IsOpen() const;
    void SetShakeStrength(float value);
    void ToggleFlashes();
    void ToggleChaseEffect();
    void ToggleJoystickSide();
    void NextJoystickSize();
    void ToggleHaptics();

    // What the value labels read for the current settings.
    static std::string ShakeText(float strength);

private:
    void Changed();
    void Refresh();
};

}  // namespace game

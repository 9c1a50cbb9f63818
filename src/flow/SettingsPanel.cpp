/*
 * Lets the player edit the comfort options in PlayerSettings. Each handler stores its new value
 * first and then calls Changed, which applies the settings, asks SettingsKeeper for a delayed
 * write and redraws the labels. Refresh only reads the settings, so it can also run whenever the
 * panel is enabled or opened.
 */
#include "flow/SettingsPanel.h"

#include <cmath>

#include "flow/PlayerSettings.h"
#include "flow/SettingsKeeper.h"
#include "platform/core/Fields.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
using namespace eng;

namespace {
constexpr float kFeelStrength = 0.4f, kFeelSeconds = 0.15f;

// A label that is not set is skipped, so a panel may leave some out.
void Show(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void SettingsPanel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("panel", panel);
    v("pausePanel", pausePanel);
    v("shakeSlider", shakeSlider);
    v("shakeValueText", shakeValueText);
    v("flashesValueText", flashesValueText);
    v("chaseEffectValueText", chaseEffectValueText);
    v("joystickSideValueText", joystickSideValueText);
    v("joystickSizeValueText", joystickSizeValueText);
    v("hapticsValueText", hapticsValueText);
}

void SettingsPanel::OnEnable() {
    Refresh();
}

void SettingsPanel::Update() {
    // IsOpen is tested first, so Escape is not even asked for while the panel is closed.
    if (IsOpen() && Input::UseKeyDown(Key::Escape)) Close();
}

void SettingsPanel::Open() {
    if (panel) panel->SetActive(true);
    if (pausePanel) pausePanel->SetActive(false);
    Refresh();
}

void SettingsPanel::Close() {
    if (panel) panel->SetActive(false);
    if (pausePanel) pausePanel->SetActive(true);
}

bool SettingsPanel::IsOpen() const {
    return panel && panel->activeSelf();
}

std::string SettingsPanel::ShakeText(float strength) {
    // Rounds before choosing the word: 0.004 becomes 0 and reads "Off", 0.55 reads "55%", and
    // 0.996 becomes 100 and reads "Full".
    const int percent = int(std::lround(strength * 100));
    if (percent <= 0) return "Off";
    if (percent >= 100) return "Full";
    return std::to_string(percent) + "%";
}

void SettingsPanel::SetShakeStrength(float value) {
    PlayerSettings& s = PlayerSettings::Get();
    // Clamping would let NaN through, and NaN never equals the stored value below, so any
    // non-finite input becomes full strength.
    const float v = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    // A repeated value stops here and does not restart the wait before the file is written.
    if (v == s.comfort.shakeStrength) return;
    s.comfort.shakeStrength = v;
    Changed();
}

void SettingsPanel::ToggleFlashes() {
    PlayerSettings::Get().comfort.reducedFlashes = !PlayerSettings::Get().comfort.reducedFlashes;
    Changed();
}

void SettingsPanel::ToggleChaseEffect() {
    PlayerSettings::Get().comfort.reducedPostGrain = !PlayerSettings::Get().comfort.reducedPostGrain;
    Changed();
}

void SettingsPanel::ToggleJoystickSide() {
    PlayerSettings::Get().comfort.joystickOnRight = !PlayerSettings::Get().comfort.joystickOnRight;
    Changed();
}

void SettingsPanel::NextJoystickSize() {
    PlayerSettings& s = PlayerSettings::Get();
    // Steps through indices 0, 1, 2 and back to 0; the 3 must match the number of entries in
    // kJoystickSizes.
    s.comfort.joystickScale = PlayerSettings::kJoystickSizes[(s.JoystickSizeIndex() + 1) % 3];
    Changed();
}

void SettingsPanel::ToggleHaptics() {
    PlayerSettings& s = PlayerSettings::Get();
    s.comfort.haptics = !s.comfort.haptics;
    Changed();
    // Runs after Changed, so the new setting has been applied before the rumble is asked for.
    if (s.comfort.haptics) Haptics::Rumble(kFeelStrength, kFeelSeconds);
}

void SettingsPanel::Changed() {
    PlayerSettings& s = PlayerSettings::Get();
    s.Apply();
    // The new value must already be stored by now: without a keeper, SaveSoon writes at once.
    SettingsKeeper::SaveSoon();
    Refresh();
}

void SettingsPanel::Refresh() {
    const PlayerSettings& s = PlayerSettings::Get();
    // Setting the slider without notifying keeps a redraw from calling back into SetShakeStrength.
    if (Slider* sl = shakeSlider.Get()) sl->SetValueWithoutNotify(s.comfort.shakeStrength);
    Show(shakeValueText.Get(), ShakeText(s.comfort.shakeStrength));
    Show(flashesValueText.Get(), s.comfort.reducedFlashes ? "Reduced" : "Full");
    Show(chaseEffectValueText.Get(), s.comfort.reducedPostGrain ? "Reduced" : "Full");
    Show(joystickSideValueText.Get(), s.comfort.joystickOnRight ? "Right" : "Left");
    Show(joystickSizeValueText.Get(), PlayerSettings::kJoystickSizeNames[s.JoystickSizeIndex()]);
    Show(hapticsValueText.Get(), s.comfort.haptics ? "On" : "Off");
}

}  // namespace game

/*
 * Turns keys, lost focus and button clicks into pausing, and converts between slider positions and
 * mixer decibels. LateUpdate changes no time scale itself: it clicks a button, and that button's
 * bindings call back into Pause or Resume. The mixer holds the volume, so the slider is refreshed
 * from it. A restart hands its work to the scene switcher as a callback that may run later.
 */
#include "flow/PauseMenu.h"

#include <algorithm>
#include <cmath>

#include "flow/FinalTimeUI.h"
#include "flow/SceneSwitcherMenu.h"
#include "platform/ads/AdService.h"
#include "platform/app/Application.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace game {
using namespace eng;

PauseMenu::RunValues& PauseMenu::Run() {
    return eng::ProcessState::Part<RunValues>();
}

void PauseMenu::Fields(FieldVisitor& v) {
    v("startingScene", startingScene);
    v("mixer", mixer);
    v("sceneSwitcherMenu", sceneSwitcherMenu);
    v("menu", menu);
    v("pauseButton", pauseButton);
    v("resumeButton", resumeButton);
    v("volumeSlider", volumeSlider);
}

void PauseMenu::Start() {
    // Pause leaves the scale at 0 and RestartGame does not raise it, so a scene loaded from the
    // open menu would otherwise begin frozen.
    Time().timeScale = Run().unpausedTimeScale;
    hadFocus_ = true;  // a level that starts out of sight opens the menu at once
    ShowMixerLevel();
}

bool PauseMenu::IsOpen() const {
    // A root whose own flag is on but whose parent is inactive counts as closed.
    const SceneObject* m = menu.Get();
    return m && m->activeInHierarchy();
}

bool PauseMenu::AnyOpen() {
    for (PauseMenu* p : FindObjectsOfType<PauseMenu>())
        if (p->IsOpen()) return true;
    return false;
}

void PauseMenu::LateUpdate() {
    const bool focus = Input::HasFocus();
    const bool lostSight = (hadFocus_ && !focus) || Input::FocusLostThisFrame();
    // Updated before the advert check, so that focus lost during an advert is not taken for a
    // fresh loss once the advert ends.
    hadFocus_ = focus;
    if (AdService::Get().IsShowing()) return;
    // Both read, so that Escape is used up here even when Start came with it.
    const bool start = Input::GetGamepadButtonDown(GamepadButton::Start);
    const bool escape = Input::UseKeyDown(Key::Escape);
    const bool open = IsOpen();
    Button* press = nullptr;
    // Lost focus alone can open the menu but does not close an open one.
    if (open && (start || escape))
        press = resumeButton.Get();
    else if (!open && (start || escape || lostSight))
        press = pauseButton.Get();
    if (press) press->Click();
}

void PauseMenu::Pause() {
    Time().timeScale = 0;
    ShowMixerLevel();
}

void PauseMenu::Resume() {
    Time().timeScale = Run().unpausedTimeScale;
}

void PauseMenu::Quit() {
    RunReport::Get().SetEndedBy("quit");
    Application::Quit();
}

void PauseMenu::RestartGame() {
    if (!sceneSwitcherMenu) {
        Log::Error("PauseMenu: sceneSwitcherMenu is not set; cannot restart", gameObject());
        return;
    }
    Scene* active = Scenes().GetActiveScene();
    const int a = active ? active->buildIndex : 0;
    // The timer restarts with the run: not when an advert that must come first is closed before its end.
    const double pressedAt = Time().RealtimeSinceStartup();
    const std::string scene = startingScene.name;
    // Captures copies and not `this`, so the callback does not depend on the menu when it runs.
    auto reward = [pressedAt, scene] {
        FinalTimeUI::ResetTimerAt(pressedAt);
        RunReport::Get().SetEndedBy("restart");
        Scenes().LoadScene(scene, LoadSceneMode::Single);
    };
    // The offset is relative: a start at index 1 with index 4 active gives -3. On false the timer
    // is reset here at once; otherwise that is left to the callback.
    if (!sceneSwitcherMenu->IncrementLoadScene(reward, startingScene.buildIndex - a))
        FinalTimeUI::ResetTimerAt(pressedAt);
}

float PauseMenu::SliderToDecibels(float sliderValue) {
    // The negated test also catches NaN. Above 0, a slider at 1 gives 0 dB, 0.5 about -6.02 dB,
    // and anything below 0.0001 is held at the floor.
    if (!(sliderValue > 0)) return AudioMixer::kMinDecibels;
    return std::max(AudioMixer::kMinDecibels, 20.0f * std::log10(sliderValue));
}

float PauseMenu::DecibelsToSlider(float decibels) {
    if (!(decibels > AudioMixer::kMinDecibels)) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer& PauseMenu::Mixer() const {
    return mixer ? *mixer : AudioMixer::Main();
}

void PauseMenu::SetVolume(float sliderValue) {
    Mixer().SetFloat("Master Volume", SliderToDecibels(sliderValue));
}

void PauseMenu::ShowMixerLevel() {
    Slider* s = volumeSlider.Get();
    float db = 0;
    // Setting without notice keeps the refresh from coming back as a volume change. If the mixer
    // gives no value, the slider stays as it is.
    if (s && Mixer().GetFloat("Master Volume", db)) s->SetValueWithoutNotify(DecibelsToSlider(db));
}

}  // namespace game

#pragma once
// The in-game menu's operations: pause and resume by the time scale, quit, restart the run, master volume.
// Every scene with a pause menu begins unpaused (Start sets the time scale to `unpausedTimeScale`, 1 unless
// the command line's --time-scale asks for another).
//
// Keys open and close the menu as a click would: Escape or the gamepad's Start press `pauseButton` while the
// menu is closed and `resumeButton` while it is open (their bindings pause, show the menu and play its
// sound). The menu also opens when the game goes out of the player's sight (Input::HasFocus turns false:
// focus lost, window minimised or hidden, app in the background, and so a hidden browser tab), and at start
// if it already is. Keys are read after every Update, so a menu below this one that closes itself on Escape
// in its Update takes that press first (Input::UseKeyDown); while an advert shows nothing opens or closes the
// menu. The menu's canvas is drawn above every other in-game overlay (the fade, the jumpscare), so it is
// always usable. The volume slider shows the mixer's "Master Volume" at start and whenever the menu opens.
//
// Content type "PauseMenu": `startingScene` (where a restarted run begins: the first level), `mixer` (an
// AudioMixer asset, e.g. {"type": "AudioMixer"}; empty: the engine's mixer), `sceneSwitcherMenu`, `menu` (the
// menu's root, active while it shows), `pauseButton`, `resumeButton`, `volumeSlider`. Methods for buttons and
// sliders: "Pause", "Resume", "Quit", "RestartGame", "SetVolume" (the slider's value).
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace eng {
class AudioMixer;
class Button;
class Slider;
}  // namespace eng

namespace game {

class SceneSwitcherMenu;

class PauseMenu : public eng::Behaviour {
public:
    eng::SceneRef startingScene;
    eng::AudioMixer* mixer = nullptr;
    eng::Ref<SceneSwitcherMenu> sceneSwitcherMenu;
    eng::Ref<eng::SceneObject> menu;
    eng::Ref<eng::Button> pauseButton;
    eng::Ref<eng::Button> resumeButton;
    eng::Ref<eng::Slider> volumeSlider;
    // Process-wide (eng::ProcessState): the time scale of an unpaused game.
    struct RunValues {
        float unpausedTimeScale = 1;
    };
    static RunValues& Run();

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    // The menu shows (its root is active).
    bool IsOpen() const;
    // Some loaded scene's pause menu shows.
    static bool AnyOpen();

    // Time scale 0; the slider shows the mixer's level.
    void Pause();
    void Resume();
    void Quit();
    // Restarts the run at `startingScene`, as a counted switch (so possibly after an advert). The run timer
    // restarts with it, from the moment of the call.
    void RestartGame();
    // "Master Volume" = 20 log10(sliderValue) dB; 0 (or less) gives the mixer's floor, -80 dB.
    void SetVolume(float sliderValue);
    static float SliderToDecibels(float sliderValue);
    // The slider value that SetVolume turns into `decibels` (0 at the floor).
    static float DecibelsToSlider(float decibels);
    // Puts the mixer's "Master Volume" on the slider without setting it again.
    void ShowMixerLevel();

private:
    eng::AudioMixer& Mixer() const;
    bool hadFocus_ = false;
};

}  // namespace game

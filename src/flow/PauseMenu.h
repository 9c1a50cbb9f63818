#pragma once
// The in-game menu's operations: pause and resume by the time scale, quit, restart the run, master volume.
// Every scene with a pause menu begins unpaused (Start sets the time scale to `unpausedTimeScale`, 1 unless the
// command line's --time-scale asks for another).
//
// Content type "PauseMenu": `startingScene` (where a restarted run begins: the first level), `mixer` (an
// AudioMixer asset, e.g. {"type": "AudioMixer"}; empty: the engine's mixer), `sceneSwitcherMenu`. Methods for
// buttons and sliders: "Pause", "Resume", "Quit", "RestartGame", "SetVolume" (the slider's value).
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace eng {
class AudioMixer;
}

namespace game {

class SceneSwitcherMenu;

class PauseMenu : public eng::Behaviour {
public:
    eng::SceneRef startingScene;
    eng::AudioMixer* mixer = nullptr;
    eng::Ref<SceneSwitcherMenu> sceneSwitcherMenu;
    // The time scale of an unpaused game, for the whole process.
    static inline float unpausedTimeScale = 1;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;

    void Pause();
    void Resume();
    void Quit();
    // Restarts the run at `startingScene`, as a counted switch (so possibly after an advert). The run timer
    // restarts with it, from the moment of the call.
    void RestartGame();
    // "Master Volume" = 20 log10(sliderValue) dB; 0 (or less) gives the mixer's floor, -80 dB.
    void SetVolume(float sliderValue);
    static float SliderToDecibels(float sliderValue);
};

}  // namespace game

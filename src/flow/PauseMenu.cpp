#include "flow/PauseMenu.h"

#include <algorithm>
#include <cmath>

#include "flow/FinalTimeUI.h"
#include "flow/SceneSwitcherMenu.h"
#include "platform/app/Application.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

void PauseMenu::Fields(FieldVisitor& v) {
    v("startingScene", startingScene);
    v("mixer", mixer);
    v("sceneSwitcherMenu", sceneSwitcherMenu);
}

void PauseMenu::Start() { Time::timeScale = unpausedTimeScale; }

void PauseMenu::Pause() { Time::timeScale = 0; }

void PauseMenu::Resume() { Time::timeScale = unpausedTimeScale; }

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
    const double pressedAt = Time::RealtimeSinceStartup();
    const std::string scene = startingScene.name;
    auto reward = [pressedAt, scene] {
        FinalTimeUI::ResetTimerAt(pressedAt);
        RunReport::Get().SetEndedBy("restart");
        Scenes().LoadScene(scene, LoadSceneMode::Single);
    };
    if (!sceneSwitcherMenu->IncrementLoadScene(reward, startingScene.buildIndex - a))
        FinalTimeUI::ResetTimerAt(pressedAt);
}

float PauseMenu::SliderToDecibels(float sliderValue) {
    if (!(sliderValue > 0)) return AudioMixer::kMinDecibels;
    return std::max(AudioMixer::kMinDecibels, 20.0f * std::log10(sliderValue));
}

void PauseMenu::SetVolume(float sliderValue) {
    AudioMixer& m = mixer ? *mixer : AudioMixer::Main();
    m.SetFloat("Master Volume", SliderToDecibels(sliderValue));
}

}  // namespace game

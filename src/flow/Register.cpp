/*
 * Fills the type registry with the flow behaviours and with the methods that content may call on
 * them by name. A type entry ties a content name to a class; a method entry ties a name to a small
 * function that unpacks the argument and forwards to the object. RegisterFlowTypes has to run
 * before content using these names is loaded. The functions capture nothing, so they keep no state
 * between calls.
 */
#include "flow/Register.h"

#include <cmath>

#include "flow/ActiveToggle.h"
#include "flow/AdsInitializer.h"
#include "flow/BestTimeUI.h"
#include "flow/DemoInput.h"
#include "flow/EndingMenu.h"
#include "flow/EndingTrigger.h"
#include "flow/EpilepsyWarning.h"
#include "flow/ExitDoor.h"
#include "flow/ExitDoorArrow.h"
#include "flow/ExitDoorSpawner.h"
#include "flow/FinalTimeUI.h"
#include "flow/FrameRateLimiter.h"
#include "flow/LevelTransition.h"
#include "flow/PauseMenu.h"
#include "flow/RewardedAdsMenuManager.h"
#include "flow/SceneLoader.h"
#include "flow/SceneSwitcherMenu.h"
#include "flow/SettingsPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace game {
using eng::MethodArg;

void RegisterFlowTypes() {
    // Held by reference, so that the entries go into the shared registry and not into a copy.
    auto& r = eng::TypeRegistry::Get();
    // The string is the name that content uses, so renaming the class leaves content working,
    // while changing the string breaks content that names the type.
    r.Register<SceneLoader>("SceneLoader");
    r.Register<LevelTransition>("LevelTransition");
    r.Register<EpilepsyWarning>("EpilepsyWarning");
    r.Register<FrameRateLimiter>("FrameRateLimiter");
    r.Register<SceneSwitcherMenu>("SceneSwitcherMenu");
    r.Register<PauseMenu>("PauseMenu");
    r.Register<RewardedAdsMenuManager>("RewardedAdsMenuManager");
    r.Register<AdsInitializer>("AdsInitializer");
    r.Register<FinalTimeUI>("FinalTimeUI");
    r.Register<EndingTrigger>("EndingTrigger");
    r.Register<EndingMenu>("EndingMenu");
    r.Register<ActiveToggle>("ActiveToggle");
    r.Register<DemoInput>("DemoInput");
    // The exit door: its spawner, the door, the guide arrow.
    r.Register<ExitDoorSpawner>("ExitDoorSpawner");
    r.Register<ExitDoor>("ExitDoor");
    r.Register<ExitDoorArrow>("ExitDoorArrow");
    // The player's settings: the settings panel and its methods, the best-time label.
    r.Register<SettingsPanel>("SettingsPanel");
    r.Register<BestTimeUI>("BestTimeUI");
    // Open and Close take no value: whatever argument a binding carries is ignored, as in the
    // toggles below.
    r.RegisterMethod<SettingsPanel>("Open", [](SettingsPanel& p, const MethodArg&) { p.Open(); });
    r.RegisterMethod<SettingsPanel>("Close", [](SettingsPanel& p, const MethodArg&) { p.Close(); });
    // Takes the strength from the binding's number, narrowed to float, and leaves its range to the
    // panel.
    r.RegisterMethod<SettingsPanel>("SetShakeStrength", [](SettingsPanel& p, const MethodArg& a) {
        p.SetShakeStrength(float(a.number));
    });
    r.RegisterMethod<SettingsPanel>("ToggleFlashes",
                                    [](SettingsPanel& p, const MethodArg&) { p.ToggleFlashes(); });
    r.RegisterMethod<SettingsPanel>("ToggleChaseEffect",
                                    [](SettingsPanel& p, const MethodArg&) { p.ToggleChaseEffect(); });
    r.RegisterMethod<SettingsPanel>("ToggleJoystickSide",
                                    [](SettingsPanel& p, const MethodArg&) { p.ToggleJoystickSide(); });
    // Steps from the current size, so the binding does not say which size is wanted.
    r.RegisterMethod<SettingsPanel>("NextJoystickSize",
                                    [](SettingsPanel& p, const MethodArg&) { p.NextJoystickSize(); });
    r.RegisterMethod<SettingsPanel>("ToggleHaptics",
                                    [](SettingsPanel& p, const MethodArg&) { p.ToggleHaptics(); });

    // Operations that content buttons and sliders call by name.
    // A scene name ("argumentText") or a build index ("argument").
    r.RegisterMethod<SceneLoader>("LoadScene", [](SceneLoader& s, const MethodArg& a) {
        // A binding without an argument stops here with an error, so it cannot fall through to the
        // number branch and load a scene by an index nobody gave.
        if (!a.has) {
            eng::Log::Error("SceneLoader.LoadScene: the binding names no scene (argument or argumentText)",
                            &s);
            return;
        }
        // One character that is not a digit makes the text a scene name: "level2" goes by name,
        // and so does "-1" because of its sign. Empty or all-digit text takes the other branch,
        // which uses `a.number` and not the text.
        if (!a.text.empty() && a.text.find_first_not_of("0123456789") != std::string::npos)
            s.LoadScene(a.text);
        else
            s.LoadScene(int(std::lround(a.number)));
    });
    r.RegisterMethod<EpilepsyWarning>("TransitionToGame",
                                      [](EpilepsyWarning& w, const MethodArg&) { w.TransitionToGame(); });
    r.RegisterMethod<SceneSwitcherMenu>("LoadScenePlusIndex", [](SceneSwitcherMenu& m, const MethodArg& a) {
        // The number is an offset and may be negative. Rounding goes to the nearest integer, so
        // 0.9999 gives 1, where a plain cast would cut it to 0.
        m.LoadScenePlusIndex(int(std::lround(a.number)));
    });
    // Pause and Resume change the time scale but do not show or hide the menu, so a button needs
    // further bindings for that.
    r.RegisterMethod<PauseMenu>("Pause", [](PauseMenu& p, const MethodArg&) { p.Pause(); });
    r.RegisterMethod<PauseMenu>("Resume", [](PauseMenu& p, const MethodArg&) { p.Resume(); });
    r.RegisterMethod<PauseMenu>("Quit", [](PauseMenu& p, const MethodArg&) { p.Quit(); });
    r.RegisterMethod<PauseMenu>("RestartGame", [](PauseMenu& p, const MethodArg&) { p.RestartGame(); });
    // Passes the slider's position on as it is; PauseMenu converts it to decibels.
    r.RegisterMethod<PauseMenu>("SetVolume", [](PauseMenu& p, const MethodArg& a) { p.SetVolume(a.number); });
    r.RegisterMethod<EndingMenu>("PlayVideo", [](EndingMenu& m, const MethodArg&) { m.PlayVideo(); });
    // "Quit" and "RestartGame" are also registered for PauseMenu. The template argument names the
    // type each belongs to, so the same name can lead to different code.
    r.RegisterMethod<EndingMenu>("Quit", [](EndingMenu& m, const MethodArg&) { m.Quit(); });
    r.RegisterMethod<EndingMenu>("RestartGame", [](EndingMenu& m, const MethodArg&) { m.RestartGame(); });
    r.RegisterMethod<ActiveToggle>("Show", [](ActiveToggle& t, const MethodArg&) { t.Show(); });
    r.RegisterMethod<ActiveToggle>("Hide", [](ActiveToggle& t, const MethodArg&) { t.Hide(); });
    r.RegisterMethod<ActiveToggle>("Toggle", [](ActiveToggle& t, const MethodArg&) { t.Toggle(); });
    // Any number other than 0 activates, so 0.5 and -1 both count as on. This one acts on the game
    // object directly instead of going through a method of ActiveToggle.
    r.RegisterMethod<ActiveToggle>(
        "SetActive", [](ActiveToggle& t, const MethodArg& a) { t.gameObject()->SetActive(a.number != 0); });
    // Menu sounds: a button plays the clip of an AudioSource ("UI_Click" and the like).
    r.RegisterMethod<eng::AudioSource>("Play", [](eng::AudioSource& s, const MethodArg&) { s.Play(); });
    // The clip is read when the call comes, so a clip changed after registration is the one
    // played, with a volume argument of 1.
    r.RegisterMethod<eng::AudioSource>(
        "PlayOneShot", [](eng::AudioSource& s, const MethodArg&) { s.PlayOneShot(s.clip, 1.0f); });
}

}  // namespace game

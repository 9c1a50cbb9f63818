/*
 * Handles the three ending buttons; restarting is the one with a delayed part. RestartGame passes
 * the scene switcher a callback that resets the run timer and loads scene 1, and resets the timer
 * itself when the switcher returns false.
 */
#include "flow/EndingMenu.h"

#include "flow/BuildSettings.h"
#include "flow/FinalTimeUI.h"
#include "flow/SceneSwitcherMenu.h"
#include "platform/app/Application.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

void EndingMenu::Fields(FieldVisitor& v) {
    v("firstLevel", firstLevel);
    v("sceneSwitcherMenu", sceneSwitcherMenu);
}

void EndingMenu::PlayVideo() {
    Application::OpenURL(BuildSettings::kEndingVideoUrl);
}

void EndingMenu::Quit() {
    RunReport::Get().SetEndedBy("quit");
    Application::Quit();
}

void EndingMenu::RestartGame() {
    if (!sceneSwitcherMenu) {
        Log::Error("EndingMenu: sceneSwitcherMenu is not set; cannot restart", gameObject());
        return;
    }
    // The timer restarts with the run: not when an advert that must come first is closed before its end.
    const double pressedAt = Time().RealtimeSinceStartup();
    // The callback captures this reference and the time by value, not the EndingMenu, so it does
    // not depend on this object when it runs later.
    Ref<SceneSwitcherMenu> menu = sceneSwitcherMenu;
    auto reward = [menu, pressedAt] {
        // Uses the moment of the press: pressed at 100 s and called back at 130 s, the timer is
        // still reset to 100.
        FinalTimeUI::ResetTimerAt(pressedAt);
        RunReport::Get().SetEndedBy("restart");
        if (menu)
            menu->LoadScene(1);
        else
            Scenes().LoadScene(1, LoadSceneMode::Single);
    };
    if (!sceneSwitcherMenu->IncrementLoadScene(reward, -8)) FinalTimeUI::ResetTimerAt(pressedAt);
}

}  // namespace game

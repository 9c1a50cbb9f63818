/*
 * Works out which scene a menu jump or restart leads to, counts the switch, and either loads that
 * scene or shows a rewarded advert first. A jump resumes its load when the advert calls back; a
 * restart hands the advert the caller's own action instead. With no advert manager set, both log
 * an error and load directly.
 */
#include "flow/SceneSwitcherMenu.h"

#include <algorithm>

#include "flow/FinalTimeUI.h"
#include "flow/RewardedAdsMenuManager.h"
#include "flow/SceneLoader.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

SceneSwitcherMenu::RunValues& SceneSwitcherMenu::Run() {
    return eng::ProcessState::Part<RunValues>();
}

void SceneSwitcherMenu::Fields(FieldVisitor& v) {
    v("sl", sl);
    v("firstLevel", firstLevel);
    v("rewardedAdsMenuManager", rewardedAdsMenuManager);
    v("playAdEveryXIterations", playAdEveryXIterations);
}

std::string SceneSwitcherMenu::Validate() const {
    return playAdEveryXIterations < 1 ? "playAdEveryXIterations: must be at least 1" : "";
}

void SceneSwitcherMenu::Awake() {
    if (!sl) sl = FindObjectOfType<SceneLoader>();
}

bool SceneSwitcherMenu::NeedsAdvert() const {
    // A divisor of 0 would make the remainder below undefined, so it is held at 1 or more even
    // where Validate's message went unheeded.
    const int x = std::max(1, playAdEveryXIterations);
    // With the default of 2, counts 1, 3 and 5 leave remainder 1 and ask for an advert; 2 and 4 do
    // not. Callers must raise the counter first.
    return Run().iteration % x == 1;
}

void SceneSwitcherMenu::LoadScenePlusIndex(int index) {
    FinalTimeUI::SetLevelsSkipped(true);
    const int a = Scenes().GetActiveScene() ? Scenes().GetActiveScene()->buildIndex : 0;
    const int last = Scenes().SceneCountInBuildSettings() - 1;
    const int t = a + index;
    // With last = 5: from 4 by +1, t = 5 gives 1; from 1 by -1, t = 0 gives 5.
    const int n = t <= 0 ? last : (t < last ? t : 1);
    if (index != 0) {
        ++Run().iteration;
        if (NeedsAdvert()) {
            LoadSceneAfterAd(n);
            return;
        }
    }
    LoadScene(n);
}

bool SceneSwitcherMenu::IncrementLoadScene(std::function<void()> rewardedAction, int index) {
    ++Run().iteration;
    const int a = Scenes().GetActiveScene() ? Scenes().GetActiveScene()->buildIndex : 0;
    const int last = Scenes().SceneCountInBuildSettings() - 1;
    const int first = firstLevel.buildIndex >= 0 ? firstLevel.buildIndex : 1;
    const int t = a + index;
    const int n = t < first ? last : (t < last ? t : first);
    if (NeedsAdvert()) {
        if (rewardedAdsMenuManager) {
            rewardedAdsMenuManager->ShowAd(std::move(rewardedAction));
            return true;
        }
        Log::Error("SceneSwitcherMenu: rewardedAdsMenuManager is not set; switching without an advert",
                   gameObject());
    }
    RunReport::Get().SetEndedBy("restart");
    LoadScene(n);
    return false;
}

void SceneSwitcherMenu::LoadSceneAfterAd(int nextSceneIndex) {
    if (!rewardedAdsMenuManager) {
        Log::Error("SceneSwitcherMenu: rewardedAdsMenuManager is not set; switching without an advert",
                   gameObject());
        LoadScene(nextSceneIndex);
        return;
    }
    // The callback may run after this object has gone, so it holds a Ref and tests it before
    // loading.
    Ref<SceneSwitcherMenu> self = this;
    rewardedAdsMenuManager->ShowAd([self, nextSceneIndex] {
        if (self) self->LoadScene(nextSceneIndex);
    });
}

void SceneSwitcherMenu::LoadScene(int nextSceneIndex) {
    RunReport::Get().SetEndedBy("menu");
    if (sl)
        sl->LoadScene(nextSceneIndex);
    else
        Scenes().LoadScene(nextSceneIndex, LoadSceneMode::Single);
}

}  // namespace game

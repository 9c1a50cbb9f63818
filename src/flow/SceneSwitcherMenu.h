#pragma once
// Level jumps and restarts from the menus. Every counted switch moves a process-wide counter; every
// `playAdEveryXIterations`-th one (the 1st, X+1-th, 2X+1-th...) waits for a rewarded advert watched to its
// end.
//
// Targets, with A the active scene's build index, L the last build index and F the first level's:
//   jumps    (LoadScenePlusIndex): t = A + index -> L when t <= 0, 1 when t >= L, else t
//   restarts (IncrementLoadScene): t = A + index -> L when t < F,  F when t >= L, else t
//
// Content type "SceneSwitcherMenu": `sl` (empty: the SceneLoader found by type), `firstLevel`,
// `rewardedAdsMenuManager`, `playAdEveryXIterations` (at least 1, default 2). Method for buttons:
// "LoadScenePlusIndex" (argument: the offset, e.g. -1 or 1; 0 reloads).
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace game {

class SceneLoader;
class RewardedAdsMenuManager;

class SceneSwitcherMenu : public eng::Behaviour {
public:
    eng::Ref<SceneLoader> sl;
    eng::SceneRef firstLevel;
    eng::Ref<RewardedAdsMenuManager> rewardedAdsMenuManager;
    int playAdEveryXIterations = 2;
    // Process-wide (eng::ProcessState): the counted switches of this process; never reset by the game.
    struct RunValues {
        int iteration = 0;
    };
    static RunValues& Run();

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;

    // Jumps `index` scenes from the active one (0: reloads it, uncounted and without advert). Marks the run
    // as having skipped levels in every case.
    void LoadScenePlusIndex(int index);
    // A counted switch by `index` whose advert path runs `rewardedAction` instead of loading the target.
    // Returns true when it waits for an advert, false when it asked for the load at once.
    bool IncrementLoadScene(std::function<void()> rewardedAction, int index);
    void LoadSceneAfterAd(int nextSceneIndex);
    // Loads build index `nextSceneIndex` through `sl`, or the scene manager without one.
    void LoadScene(int nextSceneIndex);

private:
    bool NeedsAdvert() const;
};

}  // namespace game

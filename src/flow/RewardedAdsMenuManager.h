#pragma once
// Loads and shows rewarded adverts for the menus and runs the reward of an advert watched to its end. Its
// advert buttons are interactable only while an advert is loaded: none (disabled) -> loaded (enabled) ->
// showing (disabled) -> completed (reward runs, the next advert is asked for) or skipped/failed (stays
// without an advert until a scene's set-up loads one).
//
// Content type "RewardedAdsMenuManager": `_showAdButtons` (Buttons), `_androidAdUnitId`, `_iOSAdUnitId`
// (defaults: the build's unit ids).
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Behaviour.h"

namespace eng {
class Button;
}

namespace game {

class RewardedAdsMenuManager : public eng::Behaviour, public eng::AdLoadListener, public eng::AdShowListener {
public:
    std::vector<eng::Ref<eng::Button>> _showAdButtons;
    std::string _androidAdUnitId;
    std::string _iOSAdUnitId;
    std::string _adUnitId;
    std::function<void()> CurrentRewardAction;

    RewardedAdsMenuManager();

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowAd(std::function<void()> rewardAction);

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, eng::AdLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& adUnitId, eng::AdShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& adUnitId) override {}
    void OnShowClick(const std::string& adUnitId) override {}
    void OnShowComplete(const std::string& adUnitId, eng::AdShowCompletionState state) override;

private:
    // The creation step: the unit in use, buttons disabled. Runs once, at creation or at the first load if
    // that comes first (an advert manager on an object that is not active in the hierarchy).
    void SetUp();
    void SetButtonsInteractable(bool on);
    bool setUp_ = false;
};

}  // namespace game

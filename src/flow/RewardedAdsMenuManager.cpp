/*
 * Passes advert requests to the advert service with this object as listener, and keeps the buttons
 * and the pending reward in step with its answers. A load that succeeds enables the buttons, a
 * show disables them, and a completed show runs the stored reward and then requests the next
 * advert. Both entry points run SetUp first, because they may be called before Awake.
 */
#include "flow/RewardedAdsMenuManager.h"

#include "flow/BuildSettings.h"
#include "platform/ads/AdService.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace game {
using namespace eng;

// The build's ids are set first, so the content fields visited later can replace them.
RewardedAdsMenuManager::RewardedAdsMenuManager()
    : _androidAdUnitId(BuildSettings::kAndroidRewardedUnitId),
      _iOSAdUnitId(BuildSettings::kIOSRewardedUnitId) {}
void RewardedAdsMenuManager::Fields(FieldVisitor& v) {
    v("_showAdButtons", _showAdButtons);
    v("_androidAdUnitId", _androidAdUnitId);
    v("_iOSAdUnitId", _iOSAdUnitId);
}

void RewardedAdsMenuManager::Awake() {
    SetUp();
}

void RewardedAdsMenuManager::SetUp() {
    // Without this guard, an Awake that comes after a load would disable buttons the loaded advert
    // had already enabled.
    if (setUp_) return;
    setUp_ = true;
    _adUnitId = _androidAdUnitId;
    SetButtonsInteractable(false);
}

void RewardedAdsMenuManager::SetButtonsInteractable(bool on) {
    for (auto& b : _showAdButtons)
        if (b) b->interactable = on;
}

void RewardedAdsMenuManager::LoadAd() {
    SetUp();
    AdService::Get().Load(_adUnitId, this);
}

void RewardedAdsMenuManager::ShowAd(std::function<void()> rewardAction) {
    SetUp();
    // While an advert already runs, this request fails in the service; the running one keeps its reward.
    if (!AdService::Get().IsShowing()) CurrentRewardAction = std::move(rewardAction);
    // They stay disabled until OnAdLoaded reports this unit again.
    SetButtonsInteractable(false);
    AdService::Get().Show(_adUnitId, this);
}

void RewardedAdsMenuManager::OnAdLoaded(const std::string& adUnitId) {
    if (adUnitId == _adUnitId) SetButtonsInteractable(true);
}

void RewardedAdsMenuManager::OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error,
                                              const std::string& message) {
    Log::Info("Error loading Ad Unit " + adUnitId + ": " + Name(error) + " - " + message, gameObject());
}

void RewardedAdsMenuManager::OnShowFailure(const std::string& adUnitId, AdShowError error,
                                           const std::string& message) {
    Log::Info("Error showing Ad Unit " + adUnitId + ": " + Name(error) + " - " + message, gameObject());
}

void RewardedAdsMenuManager::OnShowComplete(const std::string& adUnitId, AdShowCompletionState state) {
    // A skipped advert ends here: no reward, and no request for another advert.
    if (adUnitId != _adUnitId || state != AdShowCompletionState::Completed) return;
    // The reward may load a scene; this manager still lives until the end of the frame.
    auto reward = CurrentRewardAction;
    // Runs the local copy, because a reward that calls ShowAd may replace `CurrentRewardAction`
    // while it is still executing.
    if (reward) reward();
    AdService::Get().Load(_adUnitId, this);
}

void RewardedAdsMenuManager::OnDestroy() {
    // This clears the buttons' whole click lists, including listeners added elsewhere.
    for (auto& b : _showAdButtons)
        if (b) b->onClick.RemoveAllListeners();
}

}  // namespace game

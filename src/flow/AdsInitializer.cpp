/*
 * Chooses on Awake between asking for initialisation and loading adverts at once, by a
 * process-wide flag. On the first path the service calls back into this object, and success leads
 * to the same LoadAds; failure is only logged.
 */
#include "flow/AdsInitializer.h"

#include "flow/BuildSettings.h"
#include "flow/RewardedAdsMenuManager.h"
#include "platform/ads/AdService.h"
#include "platform/app/Application.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

AdsInitializer::RunValues& AdsInitializer::Run() {
    return eng::ProcessState::Part<RunValues>();
}

AdsInitializer::AdsInitializer()
    : _androidGameId(BuildSettings::kAndroidGameId), _iOSGameId(BuildSettings::kIOSGameId) {}
void AdsInitializer::Fields(FieldVisitor& v) {
    v("_androidGameId", _androidGameId);
    v("_iOSGameId", _iOSGameId);
    v("_testMode", _testMode);
}

void AdsInitializer::Awake() {
    if (Run().adsInitialized)
        LoadAds();
    else
        InitializeAds();
}

void AdsInitializer::InitializeAds() {
    // Every platform other than iOS takes the Android id.
    _gameId = Application::PlatformName() == "iOS" ? _iOSGameId : _androidGameId;
    AdService::Get().Initialize(_gameId, _testMode, this);
    // Marks the request, not its success, so later initialisers never ask twice.
    Run().adsInitialized = true;
}

void AdsInitializer::OnInitializationComplete() {
    LoadAds();
}

void AdsInitializer::OnInitializationFailed(AdInitializationError error, const std::string& message) {
    Log::Info(std::string("Advert service initialisation failed: ") + Name(error) + " - " + message,
              gameObject());
}

void AdsInitializer::LoadAds() {
    World* w = World::Current();
    if (!w) return;
    for (RewardedAdsMenuManager* m : w->FindObjectsOfType<RewardedAdsMenuManager>(true)) {
        SceneObject* go = m->gameObject();
        if (!go) continue;
        // The object is switched on just for the LoadAd call. activeSelf is its own flag,
        // independent of its parents, so writing it back restores exactly what was there.
        const bool wasActive = go->activeSelf();
        go->SetActive(true);
        m->LoadAd();
        go->SetActive(wasActive);
    }
}

}  // namespace game

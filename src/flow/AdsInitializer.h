#pragma once
// Initialises the advert service once per process and has every advert manager load an advert: the first
// scene's initialiser asks for initialisation (and the loads follow its success); later scenes' initialisers
// only load.
//
// Content type "AdsInitializer": `_androidGameId`, `_iOSGameId` (defaults: the build's game ids), `_testMode`
// (default true).
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Behaviour.h"

namespace game {

class AdsInitializer : public eng::Behaviour, public eng::AdInitializationListener {
public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    // Process-wide (eng::ProcessState): set as soon as initialisation has been asked for.
    struct RunValues {
        bool adsInitialized = false;
    };
    static RunValues& Run();

    AdsInitializer();

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;

    void InitializeAds();
    // Every RewardedAdsMenuManager of the loaded scenes, inactive ones included, loads an advert; each
    // manager's object keeps its own active flag.
    static void LoadAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(eng::AdInitializationError error, const std::string& message) override;
};

}  // namespace game

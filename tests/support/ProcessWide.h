#pragma once
// Every process-wide value of the engine and the game back at its process-start value, for tests that load
// scenes one after another in one process. The random generator is left alone: each fixture seeds its own.
#include "audio/AudioDataResetter.h"
#include "flow/AdsInitializer.h"
#include "flow/EndingTrigger.h"
#include "flow/FinalTimeUI.h"
#include "flow/PauseMenu.h"
#include "flow/PlayerSettings.h"
#include "flow/SceneSwitcherMenu.h"
#include "levels/theend/LVLTheEndPasswordGenerator.h"
#include "monsters/DeathManager.h"
#include "platform/ads/AdService.h"
#include "platform/app/Application.h"
#include "platform/app/Comfort.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "signals/WaterSignals.h"

namespace testsupport {

inline void ResetProcessWide() {
    eng::Time::Reset();
    eng::Time::SetWallClock(false);
    eng::Input::Reset();
    eng::AdService::Get().Reset();
    eng::AudioMixer::ResetParameters();
    eng::RunReport::Get().Reset();
    eng::ResetComfort();
    game::PlayerSettings::Get().Reset();  // no settings file, so a test never touches the player's own
    eng::Application::ClearQuit();
    eng::Application::suppressBrowser = true;
    game::SceneSwitcherMenu::iteration = 0;
    game::AdsInitializer::adsInitialized = false;
    game::FinalTimeUI::finalTime = 0;
    game::FinalTimeUI::timeSubtraction = 0;
    game::FinalTimeUI::levelsSkipped = false;
    game::FinalTimeUI::endingReached = false;
    game::PauseMenu::unpausedTimeScale = 1;
    game::EndingTrigger::hasActivatedTrigger = false;
    game::DeathManager::jumpscareIsPlaying = false;
    game::LVLTheEndPasswordGenerator::password = 0;
    game::AudioDataResetter::startingLowpassFrequencies.clear();
    game::AudioDataResetter::lowpassFrequenciesAssigned = false;
    game::WaterSignals::SlowDown.Clear();
    game::WaterSignals::SpeedUp.Clear();
}

}  // namespace testsupport

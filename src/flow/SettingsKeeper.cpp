/*
 * Delays settings writes until changes stop: SaveSoon and EndFrame both mark the keeper dirty and
 * restart its clock, and EndFrame saves once the clock has run out.
 */
#include "flow/SettingsKeeper.h"

#include <cmath>

#include "flow/PlayerSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

void SettingsKeeper::SaveSoon() {
    eng::World* w = eng::World::Current();
    if (SettingsKeeper* k = w ? w->GetModule<SettingsKeeper>() : nullptr) {
        k->dirty_ = true;
        k->changedAt_ = eng::Time().RealtimeSinceStartup();
        return;
    }
    PlayerSettings::Get().Save();
}

SettingsKeeper::~SettingsKeeper() {
    if (dirty_) PlayerSettings::Get().Save();
}

void SettingsKeeper::EndFrame() {
    PlayerSettings& s = PlayerSettings::Get();
    // Starting from the saved level means a lookup that leaves `db` untouched reads as no change.
    float db = s.masterVolumeDb;
    eng::AudioMixer::Main().GetFloat("Master Volume", db);
    const double now = eng::Time().RealtimeSinceStartup();
    if (std::abs(db - s.masterVolumeDb) > 1e-3f) {
        s.masterVolumeDb = db;
        dirty_ = true;
        changedAt_ = now;
    }
    // Changes at 10.0 s and 10.3 s give one write, at the first frame end from 10.8 s.
    if (dirty_ && now - changedAt_ >= kSettleSeconds) {
        dirty_ = false;
        s.Save();
    }
}

}  // namespace game

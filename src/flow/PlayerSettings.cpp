#include "flow/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "flow/SettingsKeeper.h"
#include "platform/app/Comfort.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

namespace {
constexpr int kVersion = 1;
float Clamped(double v, float lo, float hi) { return float(std::clamp(v, double(lo), double(hi))); }
}  // namespace

PlayerSettings& PlayerSettings::Get() {
    static PlayerSettings settings;
    return settings;
}

void PlayerSettings::Reset() { *this = PlayerSettings{}; }

void PlayerSettings::Open(const std::string& folder) {
    Reset();
    store_ = SettingsStore(folder);
    store_.Load();
    Read();
    Apply();
}

void PlayerSettings::Read() {
    const PlayerSettings d;
    masterVolumeDb = Clamped(store_.GetNumber("masterVolumeDb", d.masterVolumeDb), AudioMixer::kMinDecibels, 0);
    shakeStrength = Clamped(store_.GetNumber("shakeStrength", d.shakeStrength), 0, 1);
    reducedFlashes = store_.GetBool("reducedFlashes", d.reducedFlashes);
    reducedChaseEffect = store_.GetBool("reducedChaseEffect", d.reducedChaseEffect);
    joystickOnRight = store_.GetString("joystickSide", "left") == "right";
    joystickSize = Clamped(store_.GetNumber("joystickSize", d.joystickSize), ComfortOptions::kMinJoystickScale,
                           ComfortOptions::kMaxJoystickScale);
    haptics = store_.GetBool("haptics", d.haptics);
    const double best = store_.GetNumber("bestTimeSeconds", -1);
    bestTime = best > 0 ? best : -1;
}

void PlayerSettings::Write() {
    store_.Set("version", kVersion);
    store_.Set("masterVolumeDb", double(masterVolumeDb));
    store_.Set("shakeStrength", double(shakeStrength));
    store_.Set("reducedFlashes", reducedFlashes);
    store_.Set("reducedChaseEffect", reducedChaseEffect);
    store_.Set("joystickSide", joystickOnRight ? "right" : "left");
    store_.Set("joystickSize", double(joystickSize));
    store_.Set("haptics", haptics);
    if (bestTime > 0) store_.Set("bestTimeSeconds", bestTime);
    else store_.Remove("bestTimeSeconds");
}

void PlayerSettings::Apply() const {
    AudioMixer::Main().SetFloat("Master Volume", masterVolumeDb);
    ComfortOptions& c = Comfort();
    c.shakeStrength = shakeStrength;
    c.reducedFlashes = reducedFlashes;
    c.reducedPostGrain = reducedChaseEffect;
    c.joystickOnRight = joystickOnRight;
    c.joystickScale = joystickSize;
    c.haptics = haptics;
}

bool PlayerSettings::Save() {
    Write();
    return store_.Save();
}

int PlayerSettings::JoystickSizeIndex() const {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(kJoystickSizes[i] - joystickSize) < std::abs(kJoystickSizes[best] - joystickSize)) best = i;
    return best;
}

PlayerSettings::RunResult PlayerSettings::RecordRun(double seconds, bool levelsSkipped, double runStartedAt) {
    if (hasRun_ && runStartedAt == runStartedAt_) return lastRun_;
    hasRun_ = true;
    runStartedAt_ = runStartedAt;
    RunResult r;
    r.previousBest = bestTime;
    if (!levelsSkipped && seconds > 0 && std::isfinite(seconds)) {
        r.recorded = true;
        if (bestTime <= 0 || seconds < bestTime) {
            r.newBest = true;
            bestTime = seconds;
            Save();
        }
    }
    r.best = bestTime;
    lastRun_ = r;
    return r;
}

void InstallPlayerSettings(World& world, const std::string& folder) {
    PlayerSettings::Get().Open(folder);
    world.AddModule(std::make_unique<SettingsKeeper>());
}

}  // namespace game

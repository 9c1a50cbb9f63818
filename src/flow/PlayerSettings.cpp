/*
 * Holds the player's settings and best time in memory and moves them between the settings store,
 * the mixer and the comfort options. Opening runs one way, from store to members to engine; saving
 * copies the members into the store before writing it. RecordRun saves by itself when a best time
 * falls, and remembers the last run so that a repeated report changes nothing.
 */
#include "flow/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "flow/SettingsKeeper.h"
#include "platform/app/Comfort.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

namespace {
constexpr int kVersion = 1;
// Clamps as double before narrowing, so a stored 1e300 becomes the upper bound instead of
// overflowing a float.
float Clamped(double v, float lo, float hi) {
    return float(std::clamp(v, double(lo), double(hi)));
}
}  // namespace

PlayerSettings& PlayerSettings::Get() {
    return eng::ProcessState::Part<PlayerSettings>();
}

void PlayerSettings::Reset() {
    *this = PlayerSettings{};
}

// The order matters: the reset supplies the fallbacks for Read, and Read needs the loaded store.
// The reset also forgets the last recorded run.
void PlayerSettings::Open(const std::string& folder) {
    Reset();
    store_ = SettingsStore(folder);
    store_.Load();
    Read();
    Apply();
}

void PlayerSettings::Read() {
    // Called after Reset: every fallback is the default.
    masterVolumeDb = Clamped(store_.GetNumber("masterVolumeDb", masterVolumeDb), AudioMixer::kMinDecibels, 0);
    ComfortOptions& c = comfort;
    c.shakeStrength = Clamped(store_.GetNumber("shakeStrength", c.shakeStrength), 0, 1);
    c.reducedFlashes = store_.GetBool("reducedFlashes", c.reducedFlashes);
    c.reducedPostGrain = store_.GetBool("reducedChaseEffect", c.reducedPostGrain);
    c.joystickOnRight = store_.GetString("joystickSide", "left") == "right";
    c.joystickScale = Clamped(store_.GetNumber("joystickSize", c.joystickScale),
                              ComfortOptions::kMinJoystickScale, ComfortOptions::kMaxJoystickScale);
    c.haptics = store_.GetBool("haptics", c.haptics);
    const double best = store_.GetNumber("bestTimeSeconds", -1);
    // A stored 0 or negative time counts as no best time.
    bestTime = best > 0 ? best : -1;
}

void PlayerSettings::Write() {
    store_.Set("version", kVersion);
    store_.Set("masterVolumeDb", double(masterVolumeDb));
    store_.Set("shakeStrength", double(comfort.shakeStrength));
    store_.Set("reducedFlashes", comfort.reducedFlashes);
    store_.Set("reducedChaseEffect", comfort.reducedPostGrain);
    store_.Set("joystickSide", comfort.joystickOnRight ? "right" : "left");
    store_.Set("joystickSize", double(comfort.joystickScale));
    store_.Set("haptics", comfort.haptics);
    // The key is removed when there is no best time, since unknown or stale keys would otherwise
    // stay in the store.
    if (bestTime > 0)
        store_.Set("bestTimeSeconds", bestTime);
    else
        store_.Remove("bestTimeSeconds");
}

void PlayerSettings::Apply() const {
    AudioMixer::Main().SetFloat("Master Volume", masterVolumeDb);
    Comfort() = comfort;
}

bool PlayerSettings::Save() {
    Write();
    return store_.Save();
}

int PlayerSettings::JoystickSizeIndex() const {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(kJoystickSizes[i] - comfort.joystickScale) <
            std::abs(kJoystickSizes[best] - comfort.joystickScale))
            best = i;
    return best;
}

PlayerSettings::RunResult PlayerSettings::RecordRun(double seconds, bool levelsSkipped, double runStartedAt) {
    // The flag is needed because a first run may start at 0, which equals the initial
    // `runStartedAt_`.
    if (hasRun_ && runStartedAt == runStartedAt_) return lastRun_;
    hasRun_ = true;
    runStartedAt_ = runStartedAt;
    RunResult r;
    r.previousBest = bestTime;
    if (!levelsSkipped && seconds > 0 && std::isfinite(seconds)) {
        r.recorded = true;
        // With a best of 312.25, a run of 300 replaces it, while another 312.25 is recorded
        // without being a new best.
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
    // Opened first, so the stored volume has been applied before the keeper joins the world.
    PlayerSettings::Get().Open(folder);
    world.AddModule(std::make_unique<SettingsKeeper>());
}

}  // namespace game

#pragma once
// What the player sets and what a finished run earns, kept between runs: the master volume, the comfort
// options and the best time. One set for the process, read at start and written whenever something changes.
//
// The file is "settings.json" in the user's data folder (platform/app/PersistentStorage.h; `--settings DIR`
// picks another folder, and runs without a window keep nothing unless given one). It holds one JSON object:
//   {
//     "version": 1,
//     "masterVolumeDb": -6.02,       // the mixer's "Master Volume", -80 (silent) .. 0
//     "shakeStrength": 1.0,          // 0 (off) .. 1 (full)
//     "reducedFlashes": false,
//     "reducedChaseEffect": false,   // the chase effect's grain and tint
//     "joystickSide": "left",        // "left" | "right"
//     "joystickSize": 1.0,           // 0.8 small, 1 medium, 1.3 large (0.6 .. 1.6 accepted)
//     "haptics": true,
//     "bestTimeSeconds": 312.25      // absent until a whole run without skipped levels was finished
//   }
// A missing, truncated or malformed file, or a value of the wrong kind, gives the defaults (today's game) and
// a warning; values out of range are held in range. Keys it does not know are kept.
#include <string>

#include "platform/app/Comfort.h"
#include "platform/app/SettingsStore.h"

namespace eng {
class World;
}

namespace game {

class PlayerSettings {
public:
    static PlayerSettings& Get();

    float masterVolumeDb = 0;
    // As the engine takes them ("reducedChaseEffect" in the file is `reducedPostGrain`, "joystickSize" is
    // `joystickScale`).
    eng::ComfortOptions comfort;
    double bestTime = -1;  // seconds; below 0: none yet

    static constexpr float kJoystickSizes[3] = {0.8f, 1.0f, 1.3f};
    static constexpr const char* kJoystickSizeNames[3] = {"Small", "Medium", "Large"};

    // Reads the file in `folder` (empty: nothing is read or kept) and applies what it holds.
    void Open(const std::string& folder);
    // Hands the values to the engine: the mixer's "Master Volume" and the comfort options.
    void Apply() const;
    // Writes the file; false (with a warning) when it could not, or when there is no file to write.
    bool Save();
    const eng::SettingsStore& Store() const { return store_; }

    struct RunResult {
        bool recorded = false;  // false for a run with skipped levels
        bool newBest = false;
        double previousBest = -1;  // below 0: there was none
        double best = -1;          // the best time after this run; below 0: none
    };
    // A run ended with `seconds` on the clock: keeps it as the best time when it is one (and saves), unless
    // levels were skipped. The run is known by `runStartedAt` (its timer's start): telling the same run
    // again answers as the first time did and records nothing more.
    RunResult RecordRun(double seconds, bool levelsSkipped, double runStartedAt);

    // The nearest of the three joystick sizes, as an index into kJoystickSizes.
    int JoystickSizeIndex() const;

    // Defaults, no file (tests).
    void Reset();

private:
    void Read();
    void Write();
    eng::SettingsStore store_;
    bool hasRun_ = false;
    double runStartedAt_ = 0;
    RunResult lastRun_;
};

// Opens the settings in `folder` and keeps them: a volume set through the mixer (the pause menu's slider) is
// written once it has stayed put for half a second, and at the end of the run.
void InstallPlayerSettings(eng::World& world, const std::string& folder);

}  // namespace game

#pragma once
// The executable's command line. Every number is checked against its range and every path against the file
// system before the run starts, so a bad argument stops with a message naming the flag, never mid-run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/EngineConfig.h"

namespace game {

// Ranges of the numeric flags. A run is at most a billion frames: --seconds over --fixed-dt stays within it.
inline constexpr long kMaxFrames = 1000000000;
inline constexpr double kMaxSeconds = 1000000;
inline constexpr double kMinFixedDt = 0.001, kMaxFixedDt = 1;
inline constexpr double kMaxTimeScale = 100;
inline constexpr int kMaxRuns = 1000;
inline constexpr int kMaxSceneIndex = 9999;

struct CommandLine {
    std::string scene = "0";  // build index, build-list name, or path under content/scenes
    int sceneIndex = 0;       // the build index when `scene` is a number, else -1
    eng::EngineConfig::Video video = eng::EngineConfig::Video::Window;
    long frames = -1;
    double seconds = -1;
    double fixedDt = 1.0 / 32.0;
    bool fixedDtGiven = false;
    uint64_t seed = 1;
    bool seedGiven = false;
    bool autoplay = false;
    bool omniscient = false;  // the bot knows every monster, tile and thing (tests that need certainty)
    int runs = 1;             // play-throughs of the bot in one process, restarting from the ending menu
    std::vector<eng::EngineConfig::Shot> screenshots;
    std::string report;
    std::string logLevel = "warning";
    float timeScale = 1;
    std::string contentDir;
    std::string
        settingsDir;  // where the player's settings are kept; empty: the user's folder in windowed play
    // The screen: size in dp (0: the default), drawable pixels per dp of offscreen and headless runs, and the
    // safe area's insets in dp (left, top, right, bottom; unset: the default margin).
    int windowWidth = 0, windowHeight = 0;
    float pixelRatio = 1;
    bool pixelRatioGiven = false;
    std::vector<float> safeArea;
    // Scripted screen changes and presses of offscreen and headless runs, by frame.
    struct Resize {
        int width = 0, height = 0;
        long frame = 0;
    };
    std::vector<Resize> resizes;
    struct Click {
        std::string button;  // the name of the button's object
        long frame = 0;
    };
    std::vector<Click> clicks;
    struct Drag {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // fractions of the screen from its top-left corner
        long from = 0, to = 0;
    };
    std::vector<Drag> drags;
    bool listScenes = false;
    bool help = false;
};

// Parses argv; on a bad argument returns false with a message in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
const char* UsageText();

}  // namespace game

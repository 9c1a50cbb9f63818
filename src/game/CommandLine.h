#pragma once
// The executable's command line.
#include <string>
#include <vector>

#include "platform/app/EngineConfig.h"

namespace game {

struct CommandLine {
    std::string scene = "0";  // build index, build-list name, or path under content/scenes
    eng::EngineConfig::Video video = eng::EngineConfig::Video::Window;
    long frames = -1;
    double seconds = -1;
    double fixedDt = 1.0 / 32.0;
    bool fixedDtGiven = false;
    uint64_t seed = 1;
    bool seedGiven = false;
    bool autoplay = false;
    bool omniscient = false;  // the bot knows every monster, tile and thing (tests that need certainty)
    int runs = 1;  // play-throughs of the bot in one process, restarting from the ending menu
    std::vector<eng::EngineConfig::Shot> screenshots;
    std::string report;
    std::string logLevel = "warning";
    float timeScale = 1;
    std::string contentDir;
    std::string settingsDir;  // where the player's settings are kept; empty: the user's folder in windowed play
    bool listScenes = false;
    bool help = false;
};

// Parses argv; on a bad argument returns false with a message in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
const char* UsageText();

}  // namespace game

#pragma once
// Runs the game as the command line asks: sets up the engine, loads the first scene, steps frames until the
// run ends, writes the report. Returns the process exit status.
#include "game/CommandLine.h"

namespace game {
int RunGame(const CommandLine& cl);
}  // namespace game

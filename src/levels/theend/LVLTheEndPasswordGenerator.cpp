/*
 * Draws the level's code at start and keeps it in process-wide state behind Run(), so that readers
 * get the current code without a reference to the generator.
 */
#include "levels/theend/LVLTheEndPasswordGenerator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"

namespace game {

LVLTheEndPasswordGenerator::RunValues& LVLTheEndPasswordGenerator::Run() {
    return eng::ProcessState::Part<RunValues>();
}

int LVLTheEndPasswordGenerator::DrawPassword() {
    return eng::Random::Range(1000, 9999);
}

void LVLTheEndPasswordGenerator::Start() {
    Run().password = DrawPassword();
    eng::Log::Info("Password Generated: " + std::to_string(Run().password), this);
}

}  // namespace game

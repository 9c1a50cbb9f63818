#include "levels/theend/LVLTheEndPasswordGenerator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

int LVLTheEndPasswordGenerator::DrawPassword() {
    return eng::Random::Range(1000, 9999);
}

void LVLTheEndPasswordGenerator::Start() {
    password = DrawPassword();
    eng::Log::Info("Password Generated: " + std::to_string(password), this);
}

}  // namespace game

#include "ProcessWide.h"

#include "platform/app/Application.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/Physics2D.h"
#include "signals/WaterSignals.h"

namespace testsupport {

void ResetProcessWide() {
    eng::ProcessState::Reset();
    eng::Application::Options().suppressBrowser = true;
    // The physics settings that queries and contacts read directly.
    eng::Physics2D::queriesHitTriggers = true;
    eng::CollisionMatrix::Reset();
    // Process-wide events keep their listeners in the event itself.
    game::WaterSignals::SlowDown.Clear();
    game::WaterSignals::SpeedUp.Clear();
}

}  // namespace testsupport

#include "ProcessWide.h"

#include "platform/app/Application.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/Physics2D.h"

namespace testsupport {

void ResetProcessWide() {
    eng::ProcessState::Reset();
    eng::Application::Options().suppressBrowser = true;
    // The physics settings that queries and contacts read directly.
    eng::Physics2D::queriesHitTriggers = true;
    eng::CollisionMatrix::Reset();
}

}  // namespace testsupport

/*
 * Keeps both water events in one process-state part, so every caller of SlowDown or SpeedUp
 * reaches the same pair.
 */
#include "signals/WaterSignals.h"

#include "platform/core/ProcessState.h"

namespace game {
namespace {
struct Events {
    eng::Event<eng::SceneObject*> slowDown, speedUp;
};
Events& Shared() {
    return eng::ProcessState::Part<Events>();
}
}  // namespace

eng::Event<eng::SceneObject*>& WaterSignals::SlowDown() {
    return Shared().slowDown;
}
eng::Event<eng::SceneObject*>& WaterSignals::SpeedUp() {
    return Shared().speedUp;
}

}  // namespace game

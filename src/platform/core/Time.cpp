#include "platform/core/Time.h"

#include <chrono>

namespace eng {
namespace {
bool g_wall = false;
auto g_start = std::chrono::steady_clock::now();
}  // namespace

double Time::RealtimeSinceStartup() {
    if (!g_wall) return unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}
void Time::SetWallClock(bool on) { g_wall = on; }
bool Time::UsesWallClock() { return g_wall; }
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    time = unscaledTime = fixedTime = 0;
    frameCount = 0;
    inFixedStep = false;
    g_start = std::chrono::steady_clock::now();
}

}  // namespace eng

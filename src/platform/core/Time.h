#pragma once
// The frame clock. Scaled time stops when timeScale is 0; unscaled and real time go on. In runs with a forced
// frame time (headless, tests) "real" time is the simulated unscaled time, so runs are reproducible.
// The process has one clock, `eng::Time()`, kept with the other process-wide values (ProcessState.h); the
// world's frame advances it.
#include <cstdint>

namespace eng {

struct Clock {
    float deltaTime = 0;          // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;  // clamped to maximumDeltaTime
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;          // scaled seconds since start-up
    double unscaledTime = 0;  // unscaled seconds since start-up
    double fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // Seconds since start-up: the wall clock, or the simulated unscaled time when the frame time is forced.
    double RealtimeSinceStartup() const;
    void SetWallClock(bool on) { wallClock_ = on; }
    bool UsesWallClock() const { return wallClock_; }
    // Back to start-up: every value above, the simulated clock, and the wall clock's start at now.
    void Reset() { *this = Clock{}; }

private:
    static double SteadySeconds();
    bool wallClock_ = false;
    double wallStart_ = SteadySeconds();
};

// The process's clock.
Clock& Time();

}  // namespace eng

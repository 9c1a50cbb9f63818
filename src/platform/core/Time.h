#pragma once
// The frame clock. Scaled time stops when timeScale is 0; unscaled and real time go on. In runs with a forced
// frame time (headless, tests) "real" time is the simulated unscaled time, so runs are reproducible.
#include <cstdint>

namespace eng {

struct Time {
    static inline float deltaTime = 0;          // scaled, clamped to maximumDeltaTime
    static inline float unscaledDeltaTime = 0;  // clamped to maximumDeltaTime
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline double time = 0;          // scaled seconds since start-up
    static inline double unscaledTime = 0;  // unscaled seconds since start-up
    static inline double fixedTime = 0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedStep = false;

    // Seconds since start-up: the wall clock, or the simulated unscaled time when the frame time is forced.
    static double RealtimeSinceStartup();
    static void SetWallClock(bool on);
    static bool UsesWallClock();
    static void Reset();
};

}  // namespace eng

#pragma once
// Drives the frames of a run. Natively it is a loop on the calling thread; in the browser the page's frame
// callback drives it and RunFrames returns at once, with `frame` called from then on. `frame` returns false
// when the run is over; `done` is called once after that with the run's exit status.
#include <functional>

namespace eng {

struct FrameLoopOptions {
    // Real-time runs sleep to Application::Options().targetFrameRate (<= 0: as fast as vsync or the machine
    // allows). Fixed-step runs (headless, offscreen) never sleep and, in the browser, step as many frames as
    // fit in `browserBudgetMs` of each page frame.
    bool realtime = true;
    double browserBudgetMs = 12.0;
};

// Returns the exit status natively; in the browser returns 0 at once and keeps the loop alive.
int RunFrames(std::function<bool()> frame, std::function<int()> done, const FrameLoopOptions& options);

// True in a WebAssembly build whose frames the browser drives.
bool FramesDrivenByBrowser();

// True while a browser-driven loop has frames to go (always false natively once RunFrames returned).
bool FrameLoopRunning();

// Tells the page that the run is over with this exit status (a no-op natively). RunFrames does it for runs
// that reach their frames; main calls it for runs that end before (bad arguments or content).
void NotifyRunOver(int status);

}  // namespace eng

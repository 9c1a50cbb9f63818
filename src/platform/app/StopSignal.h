#pragma once
// SIGINT and SIGTERM as a request to stop: the handler only records the signal, and the frame loop ends the
// run at the end of the frame in which it sees it (so the run's report is still written). A second signal
// while the first is pending ends the process at once, for a run stuck inside a frame.
//
// A signal that was ignored when the process started (nohup, a shell's background job) stays ignored.
//
// SDL would otherwise turn these signals into a quit event that only a windowed run reads; installing these
// handlers first keeps it out (SDL only claims signals left at their default).
namespace eng::StopSignal {
// Installs the handlers (once; later calls do nothing).
void Install();
// The signal number received since Install, or 0.
int Received();
// "SIGINT", "SIGTERM" or "signal N".
const char* Name(int signal);
// Forgets a received signal (tests).
void Clear();
}  // namespace eng::StopSignal

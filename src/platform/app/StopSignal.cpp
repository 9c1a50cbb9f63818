#include "platform/app/StopSignal.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace eng::StopSignal {
namespace {
volatile std::sig_atomic_t g_signal = 0;
bool g_installed = false;

extern "C" void OnStopSignal(int sig) {
    if (g_signal != 0) {
        // Asked twice: the run did not reach the end of its frame; stop now with the usual status.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_signal = sig;
}
}  // namespace

void Install() {
    if (g_installed) return;
    g_installed = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifndef __EMSCRIPTEN__
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;  // a frame's blocking calls go on; the loop reads the flag between frames
    for (int sig : {SIGINT, SIGTERM}) {
        // A signal ignored by whoever started us (nohup, a shell's background job) stays ignored.
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
#endif
}

int Received() {
    return int(g_signal);
}

const char* Name(int signal) {
    static char other[24];
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            std::snprintf(other, sizeof other, "signal %d", signal);
            return other;
    }
}

void Clear() {
    g_signal = 0;
}

}  // namespace eng::StopSignal

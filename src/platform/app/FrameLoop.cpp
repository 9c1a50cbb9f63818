#include "platform/app/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/app/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<int()> done;
    FrameLoopOptions options;
};
}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
// Off main's stack: the loop outlives main, whose frame the browser unwinds.
std::unique_ptr<Loop> g_loop;
bool g_running = false;

void BrowserFrame(void*) {
    Loop& loop = *g_loop;
    bool more = true;
    if (loop.options.realtime) {
        more = loop.frame();
    } else {
        // Fixed-step runs go as fast as the page allows without starving its own frame.
        const double start = emscripten_get_now();
        do {
            more = loop.frame();
        } while (more && emscripten_get_now() - start < loop.options.browserBudgetMs);
    }
    if (more) return;
    emscripten_cancel_main_loop();
    g_running = false;
    NotifyRunOver(loop.done());
}
}  // namespace

// The page learns the status through its hook; the runtime stays up so the page can still read the files.
void NotifyRunOver(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // The block is JavaScript, which clang-format would break.
    // clang-format off
    EM_ASM({ if (Module.onRunOver) Module.onRunOver($0); }, status);
    // clang-format on
}

int RunFrames(std::function<bool()> frame, std::function<int()> done, const FrameLoopOptions& options) {
    g_loop = std::make_unique<Loop>(Loop{std::move(frame), std::move(done), options});
    g_running = true;
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, false);
    return 0;
}

bool FrameLoopRunning() {
    return g_running;
}

bool FramesDrivenByBrowser() {
    return true;
}

#else

int RunFrames(std::function<bool()> frame, std::function<int()> done, const FrameLoopOptions& options) {
    using clock = std::chrono::steady_clock;
    while (true) {
        const auto t0 = clock::now();
        if (!frame()) break;
        if (options.realtime && Application::Options().targetFrameRate > 0) {
            const auto want = std::chrono::duration<double>(1.0 / Application::Options().targetFrameRate);
            const auto spent = clock::now() - t0;
            if (spent < want) std::this_thread::sleep_for(want - spent);
        }
    }
    return done();
}

bool FramesDrivenByBrowser() {
    return false;
}

bool FrameLoopRunning() {
    return false;
}

void NotifyRunOver(int) {}

#endif

}  // namespace eng

/*
 * Keeps the quit request, the last web address and the settings in ProcessState, so callers share
 * one copy. Quit only raises a flag; the run ends when its loop polls IsQuitRequested.
 */
#include "platform/app/Application.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace eng::Application {
namespace {
struct RunState {
    bool quit = false;
    std::string reason = "quit";
    std::string lastUrl;
};
RunState& Run() {
    return ProcessState::Part<RunState>();
}
}  // namespace

Settings& Options() {
    return ProcessState::Part<Settings>();
}

void Quit(const std::string& reason) {
    Run().quit = true;
    Run().reason = reason;
}
const std::string& QuitReason() {
    return Run().reason;
}
bool IsQuitRequested() {
    return Run().quit;
}
// The reason stays as it was until the next Quit.
void ClearQuit() {
    Run().quit = false;
}

bool OpenURL(const std::string& url) {
    // Anything but a web address could start a local program.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Refusing to open a non-web address: " + url);
        return false;
    }
    // Recorded before the browser switch is read, so suppressed runs see it too; a refused address
    // leaves the old one.
    Run().lastUrl = url;
    if (Options().suppressBrowser) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}
const std::string& LastOpenedURL() {
    return Run().lastUrl;
}

std::string PlatformName() {
    const char* p = SDL_GetPlatform();
    return p ? p : "Unknown";
}
}  // namespace eng::Application

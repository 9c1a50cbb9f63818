#include "platform/app/Application.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace eng::Application {
namespace {
bool g_quit = false;
std::string g_reason = "quit";
std::string g_lastUrl;
}  // namespace

void Quit(const std::string& reason) {
    g_quit = true;
    g_reason = reason;
}
const std::string& QuitReason() { return g_reason; }
bool IsQuitRequested() { return g_quit; }
void ClearQuit() { g_quit = false; }

bool OpenURL(const std::string& url) {
    // Anything but a web address could start a local program.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Refusing to open a non-web address: " + url);
        return false;
    }
    g_lastUrl = url;
    if (suppressBrowser) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}
const std::string& LastOpenedURL() { return g_lastUrl; }

std::string PlatformName() {
    const char* p = SDL_GetPlatform();
    return p ? p : "Unknown";
}
}  // namespace eng::Application

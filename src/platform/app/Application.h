#pragma once
// Application services: quit, open a web address, frame-rate settings, the platform's name.
#include <string>

namespace eng::Application {
// Ends the run after this frame; `reason` goes to the report's "exit" (quit, ending).
void Quit(const std::string& reason = "quit");
bool IsQuitRequested();
const std::string& QuitReason();
void ClearQuit();
// Opens the address in the system browser. Only http and https addresses are opened.
bool OpenURL(const std::string& url);
// The last address asked for (tests and headless runs read it).
const std::string& LastOpenedURL();
std::string PlatformName();

// The process's frame-rate settings and browser switch (kept with the other process-wide values).
struct Settings {
    int targetFrameRate = -1;  // -1: as fast as vsync allows
    int vSyncCount = 1;
    // When true, OpenURL records the address without starting a browser (headless runs, tests).
    bool suppressBrowser = false;
};
Settings& Options();
}  // namespace eng::Application

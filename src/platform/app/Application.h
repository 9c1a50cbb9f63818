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
inline int targetFrameRate = -1;  // -1: as fast as vsync allows
inline int vSyncCount = 1;
std::string PlatformName();
// When true, OpenURL records the address without starting a browser (headless runs, tests).
inline bool suppressBrowser = false;
}  // namespace eng::Application

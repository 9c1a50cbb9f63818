#pragma once
// Where the game keeps files between runs, and the step that makes a write last.
//
// Desktop: SDL's preference folder for the game (~/.local/share/<app>/ on Linux), created on first use.
// Web build: SDL gives an in-memory folder (/libsdl/<app>/); the page mounts the browser's storage (IDBFS)
// there and loads it before the game starts, and Sync() after each write copies the folder back to that
// storage.
#include <string>

namespace eng::PersistentStorage {

// The folder with a trailing slash, created if missing; empty (and a warning) when there is none.
std::string Folder(const std::string& appName);

// Called after every successful write of a kept file. A no-op natively; on the web it starts FS.syncfs, which
// finishes in the background (the browser may still lose it if the tab dies in that instant).
void Sync();
// How often Sync has run in this process (tests).
int SyncCount();

}  // namespace eng::PersistentStorage

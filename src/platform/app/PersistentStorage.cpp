#include "platform/app/PersistentStorage.h"

#include <SDL.h>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::PersistentStorage {

namespace {
int gSyncs = 0;
}  // namespace

std::string Folder(const std::string& appName) {
    char* p = SDL_GetPrefPath("", appName.c_str());
    if (!p) {
        Log::Warning(std::string("Storage: no folder to keep settings in (") + SDL_GetError() + ")");
        return {};
    }
    std::string folder = p;
    SDL_free(p);
    return folder;
}

void Sync() {
    ++gSyncs;
#ifdef __EMSCRIPTEN__
    // false: from the in-memory files to the browser's storage.
    // The block is JavaScript, which clang-format would break.
    // clang-format off
    EM_ASM(FS.syncfs(false, function(err) {
        if (err) console.warn('Storage: saving to the browser storage failed', err);
    }););
    // clang-format on
#endif
}

int SyncCount() {
    return gSyncs;
}

}  // namespace eng::PersistentStorage

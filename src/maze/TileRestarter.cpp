/*
 * Reloads the active scene when a maze with no open points left is small enough to be grown again;
 * the registry's check of filled points calls it.
 */
#include "maze/TileRestarter.h"

#include "maze/TileDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void TileRestarter::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("maxTileRestartCount", maxTileRestartCount, eng::NonNegative());
}

void TileRestarter::RestartTileGeneration() {
    auto* tm = eng::FindObjectOfType<TileDataManager>();
    // The limit itself still restarts: at 1000, a maze of 1000 tiles reloads and one of 1001
    // stays. Without a registry the reload goes ahead.
    if (tm && int(tm->tiles.size()) > maxTileRestartCount) return;
    eng::Log::Info("Restarting Tile Generation...");
    eng::Scene* active = eng::Scenes().GetActiveScene();
    if (!active) return;
    // A scene outside the build list (demos, fixtures) is reloaded by its path.
    if (active->buildIndex >= 0)
        eng::Scenes().LoadScene(active->buildIndex);
    else
        eng::Scenes().LoadScene(active->path);
}

}  // namespace game

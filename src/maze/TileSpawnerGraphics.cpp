#include "maze/TileSpawnerGraphics.h"

#include "maze/TileSpawner.h"
#include "platform/audio/AudioSource.h"

namespace game {

// The subscription is never removed: disabling does not silence it, the listener only dies with this object.
void TileSpawnerGraphics::OnEnable() {
    auto* spawner = GetComponent<TileSpawner>();
    if (!spawner) return;
    spawner->TileSpawned.Subscribe(
        [this](TilePrefab*) {
            if (auto* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(source->clip);
        },
        this);
}

}  // namespace game

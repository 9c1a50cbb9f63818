#include "maze/TileSpawnerGraphics.h"

#include "maze/TileSpawner.h"
#include "platform/audio/AudioSource.h"

namespace game {

// The subscription is never removed: disabling does not silence it, the listener only dies with this object.
void TileSpawnerGraphics::OnEnable() {
    auto* spawner = GetComponent<TileSpawner>();
    if (!spawner) return;
    spawner->TileSpawned.Subscribe(
        [this](TilePrefab* tile) {
            auto* source = GetComponent<eng::AudioSource>();
            if (!source) return;
            // A placed tile sound is heard from the new tile.
            const eng::Placement where =
                tile && tile->gameObject() ? eng::Placement::At(tile->position().xy()) : eng::Placement{};
            source->PlayOneShot(source->clip, 1.0f, where);
        },
        this);
}

}  // namespace game

/*
 * Drops a random item on a tile near the player whenever the loader's chunk count reaches a chosen
 * multiple. Awake finds the loader and the player, OnEnable subscribes to the loader's event, and
 * each event passes through AttemptToSpawnItem to SpawnItem, which asks CandidateTiles where an
 * item may go. Awake has to come before OnEnable, which subscribes to nothing while tl is unset.
 */
#include "items/ItemSpawner.h"

#include <algorithm>

#include "maze/QueriesHitTriggersScope.h"
#include "maze/TilePrefab.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerMovement.h"
#include "streaming/TileLoader.h"

namespace game {
using namespace eng;

void ItemSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("tl", tl);
    v("player", player);
    v("spawnItemEveryXChunks", spawnItemEveryXChunks);
    v("spawnDistanceAwayFromPlayer", spawnDistanceAwayFromPlayer);
    v("possibleItems", possibleItems);
}

std::string ItemSpawner::Validate() const {
    if (spawnDistanceAwayFromPlayer.min > spawnDistanceAwayFromPlayer.max)
        return "spawnDistanceAwayFromPlayer: min is greater than max";
    if (spawnDistanceAwayFromPlayer.max < 0) return "spawnDistanceAwayFromPlayer: max must not be negative";
    return {};
}

void ItemSpawner::Awake() {
    tl = FindObjectOfType<TileLoader>();
    if (auto* pm = FindObjectOfType<PlayerMovement>()) player = pm->gameObject();
}

void ItemSpawner::OnEnable() {
    if (!tl) return;
    // Remembered apart from tl, so that OnDisable unsubscribes from this same loader even if tl
    // has been changed since.
    subscribedTo_ = tl;
    subscription_ = tl->ChunkSpawned.Subscribe([this](int n) { AttemptToSpawnItem(n); }, this);
}

void ItemSpawner::OnDisable() {
    if (TileLoader* t = subscribedTo_.Get()) t->ChunkSpawned.Unsubscribe(subscription_);
    subscribedTo_ = nullptr;
}

void ItemSpawner::AttemptToSpawnItem(int chunksSpawned) {
    if (spawnItemEveryXChunks <= 0) return;  // no count is a multiple of nothing
    // With a setting of 2 the counts 2, 4 and 6 place an item; a count of 0 would pass as well.
    if (chunksSpawned % spawnItemEveryXChunks == 0) SpawnItem();
}

std::vector<Collider2D*> ItemSpawner::CandidateTiles() const {
    if (!player) return {};
    const Vec2 p = player->position().xy();
    std::vector<Collider2D*> hits;
    {
        // The block ends the scope object's life right after this one query.
        QueriesHitTriggersScope scope(true);
        hits = Physics2D::OverlapCircleAll(p, spawnDistanceAwayFromPlayer.max, LayerMask::All());
    }
    std::erase_if(hits, [](Collider2D* c) {
        auto* tile = c->gameObject()->GetComponent<TilePrefab>();
        return !tile || tile->isGroupTile;
    });
    const float min = spawnDistanceAwayFromPlayer.min;
    // The query tests the collider, this test the tile's position: with a range of 25 to 40, a
    // tile at 42 whose edge reaches 39 stays, while one at 24 is dropped.
    std::erase_if(hits,
                  [&](Collider2D* c) { return Vec2::Distance(c->gameObject()->position().xy(), p) < min; });
    return hits;
}

void ItemSpawner::SpawnItem() {
    const std::vector<Collider2D*> candidates = CandidateTiles();
    // Checked before the draw, as an empty list has no valid index.
    if (candidates.empty()) return;
    Collider2D* tile = candidates[size_t(Random::Range(0, int(candidates.size())))];
    if (possibleItems.empty()) return;
    SceneObject* item = possibleItems[size_t(Random::Range(0, int(possibleItems.size())))].Get();
    const float angle = Random::Range(0.0f, 360.0f);
    // Under the tile's chunk, so that the item sleeps with it when the player is far (a long run leaves
    // hundreds behind); a tile outside any chunk keeps it at the root.
    SceneObject* chunk = tile->gameObject()->Root();
    // Only a root without components counts as a chunk; a tile that is its own root has none
    // either.
    if (chunk == tile->gameObject() || !chunk->Components().empty()) chunk = nullptr;
    if (item) World::Current()->Instantiate(item, tile->gameObject()->position(), {0, 0, angle}, chunk);
}

}  // namespace game

#pragma once
// Places items near the player as the maze grows: at every chunk count that is a multiple of
// `spawnItemEveryXChunks`, one random template of `possibleItems` is cloned, turned by a random angle, onto a
// random plain tile (not a group tile) whose collider touches the disc of radius
// `spawnDistanceAwayFromPlayer`.max around the player and whose position lies at least
// `spawnDistanceAwayFromPlayer`.min away. Items are roots of the level scene, so chunk streaming never hides
// them. When no tile qualifies the attempt places nothing.
//
// Content type "ItemSpawner": `spawnItemEveryXChunks` (2; 0 or less places nothing),
// `spawnDistanceAwayFromPlayer`
// ([25, 40], world units), `possibleItems` (templates carrying an ItemInLevel).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

namespace eng {
class Collider2D;
}

namespace game {

class TileLoader;

class ItemSpawner : public eng::Behaviour {
public:
    eng::Ref<TileLoader> tl;            // found by type at creation
    eng::Ref<eng::SceneObject> player;  // the object with PlayerMovement, found at creation
    int spawnItemEveryXChunks = 2;
    eng::FloatRange spawnDistanceAwayFromPlayer{25, 40};
    std::vector<eng::Ref<eng::SceneObject>> possibleItems;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ChunkSpawned listener.
    void AttemptToSpawnItem(int chunksSpawned);
    // Places one item (or nothing when no tile qualifies).
    virtual void SpawnItem();
    // The colliders of the tiles an item may go on now, in the order the overlap query returned them.
    std::vector<eng::Collider2D*> CandidateTiles() const;

private:
    uint64_t subscription_ = 0;
    eng::Ref<TileLoader> subscribedTo_;
};

}  // namespace game

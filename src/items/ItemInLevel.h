#pragma once
// Base of every item lying in the maze: the player picks it up by walking into its trigger area, which calls
// EquipItem with the player's object. Items are placed by ItemSpawner under the chunk of their tile, so that
// they sleep with it far from the player.
#include "platform/core/Behaviour.h"

namespace game {

class ItemInLevel : public eng::Behaviour {
public:
    // What the item does to the player who picked it up.
    virtual void EquipItem(eng::SceneObject* player) = 0;

    // A collider of an object tagged "Player" entering the item's trigger picks the item up.
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game

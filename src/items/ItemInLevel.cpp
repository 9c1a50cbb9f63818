/*
 * Turns a trigger contact with an object tagged "Player" into an EquipItem call.
 */
#include "items/ItemInLevel.h"

#include "platform/physics/Collider2D.h"

namespace game {

void ItemInLevel::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Player")) EquipItem(other->gameObject());
}

}  // namespace game

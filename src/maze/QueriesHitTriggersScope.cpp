/*
 * Swaps a global physics setting for an object's lifetime; nested scopes unwind because each
 * restores the value it found.
 */
#include "maze/QueriesHitTriggersScope.h"

#include "platform/physics/Physics2D.h"

namespace game {

QueriesHitTriggersScope::QueriesHitTriggersScope(bool hit) : saved_(eng::Physics2D::queriesHitTriggers) {
    eng::Physics2D::queriesHitTriggers = hit;
}
QueriesHitTriggersScope::~QueriesHitTriggersScope() {
    eng::Physics2D::queriesHitTriggers = saved_;
}

}  // namespace game

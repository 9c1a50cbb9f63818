#pragma once
// Internal to src/platform/physics (Box2D types): what every query shares, the collider behind a fixture, the
// filter a query applies to it, and the walk over the fixtures whose bounds may touch a box.
#include <box2d/box2d.h>

#include "platform/core/Types.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

inline Collider2D::Impl* ImplOf(const b2Fixture& f) {
    return reinterpret_cast<Collider2D::Impl*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
}

// Triggers only while queries hit them; never a collider whose destruction is pending; the layer in `mask`.
inline bool Admits(bool trigger, bool destroyPending, int layer, LayerMask mask) {
    return (Physics2D::queriesHitTriggers || !trigger) && !destroyPending && mask.Contains(layer);
}
inline bool Accept(const b2Fixture& f, const Collider2D::Impl& c, LayerMask mask) {
    return Admits(f.IsSensor(), c.owner->IsDestroyPending(), c.owner->gameObject()->layer, mask);
}

// The current physics world with its pending moves applied, or null.
inline PhysicsWorld* ReadyWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->SyncTransforms();
    return w;
}

// Every proxy whose bounds may touch `box`, from the grid, or from Box2D's tree (fattened bounds) when the
// box spans more than `maxCells` of the grid's cells.
template <class F>
void QueryProxies(PhysicsWorld& w, const b2AABB& box, F& fn, int maxCells = QueryGrid::kMaxCells) {
    if (w.Grid().Query(box, fn, maxCells)) return;
    struct Callback {
        const b2BroadPhase* bp;
        F* fn;
        bool QueryCallback(int32 id) {
            (*fn)(*static_cast<b2FixtureProxy*>(bp->GetUserData(id)));
            return true;
        }
    } cb{&w.BroadPhase(), &fn};
    w.BroadPhase().Query(&cb, box);
}

}  // namespace eng

#pragma once
// 2D physics over Box2D: queries and the global settings. Layer sets filter by the hit collider's object
// layer. Every query is exact after the broad phase and honours `queriesHitTriggers` unless it says
// otherwise. Moving, turning or re-parenting a node moves its colliders before the next query or step.
//
// Exactness: overlap queries need the shapes to overlap by more than 0.001 units, so colliders that only
// touch the query shape (tiles sharing an edge with the box) are not found; a point on a collider's outline
// is inside. Edges have no inside. Casts report colliders that contain their start, at distance 0 with the
// normal against the cast. Colliders whose destruction is pending, and disabled ones, are never found. Order:
// all-hit casts by distance (ties by creation order), one hit per collider (its nearest); overlaps in
// creation order of the colliders, and the single-result overlaps return the first of that order.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Types.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
struct ColliderOutline;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null: no hit
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // along the cast, 0 at the origin, 1 at the end
    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
// Queries hit trigger colliders while this is true (default true). Save, change and restore it around a
// query.
extern bool queriesHitTriggers;
extern Vec2 gravity;  // (0, 0) in this game

// First hit along a ray of `distance` (infinite when < 0) from `origin` in `direction` (normalised inside).
// `fraction` is distance / `distance` (0 for an infinite ray). A zero direction finds nothing.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                     LayerMask mask = Layers::DefaultRaycastLayers());
// Every hit along the ray, ordered by distance.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                     LayerMask mask = Layers::DefaultRaycastLayers());
// The same along the segment from `start` to `end`.
RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask mask = Layers::DefaultRaycastLayers());
std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, LayerMask mask = Layers::DefaultRaycastLayers());
// Colliders overlapping a box centred at `point` of `size`, turned by `angleDeg`.
std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg,
                                       LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapBox(Vec2 point, Vec2 size, float angleDeg,
                       LayerMask mask = Layers::DefaultRaycastLayers());
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                          LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask = Layers::DefaultRaycastLayers());
// Axis-aligned rectangle with opposite corners a and b.
std::vector<Collider2D*> OverlapAreaAll(Vec2 a, Vec2 b, LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapArea(Vec2 a, Vec2 b, LayerMask mask = Layers::DefaultRaycastLayers());
std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapPoint(Vec2 point, LayerMask mask = Layers::DefaultRaycastLayers());
// Every enabled collider whose bounds touch the rectangle (tight bounds, no exact shape test), for
// rasterising (path finding); in creation order, honouring `queriesHitTriggers`.
void ForEachColliderInArea(Vec2 min, Vec2 max, LayerMask mask, const std::function<void(Collider2D&)>& fn);
// The outlines of the same colliders, in no set order: the physics keeps the outlines of static colliders as
// they change, so that a walk over a wide area never reads the colliders themselves.
void ForEachOutlineInArea(Vec2 min, Vec2 max, LayerMask mask,
                          const std::function<void(const ColliderOutline&)>& fn);
// Applies pending transform changes to the physics world now (queries and steps do this themselves).
void SyncTransforms();
// A number that changes whenever a collider may have come into the rectangle: one enabled, built, reshaped or
// moved there, or moved there with its body. Equal numbers from two calls mean that every query of the
// rectangle finds what it found at the first call or less (colliders destroyed or switched off meanwhile are
// gone). Changes of an object's layer are not seen.
uint64_t AdditionsStamp(Vec2 min, Vec2 max);
// Calls `fn` once, as soon as a collider may have come into the rectangle (when AdditionsStamp would change).
// Returns the watch's id, or 0 (and never calls) when the rectangle is too large to watch or there is no
// physics. Cancel it before what `fn` touches goes.
uint64_t WatchArea(Vec2 min, Vec2 max, std::function<void()> fn);
void CancelAreaWatch(uint64_t id);
// A number that moves whenever something that a query of colliders on the layers of `mask` could see may have
// changed: a collider on one of them enabled, disabled, destroyed or its destruction requested, rebuilt
// (Collider2D::Refresh), moved or re-parented with its node or with its body (every body that is simulated
// counts as moving at every step), or its body enabled, disabled or given another type. Equal numbers from
// two calls mean that every query on those layers answers as it did. Pending moves are applied first. An
// object's layer changed by assignment while its colliders are enabled is only seen once they are refreshed.
// 0 when there is no physics.
uint64_t Generation(LayerMask mask);
}  // namespace Physics2D

// Two layers collide unless the matrix says otherwise (content: layers.json "ignoreCollisions").
// Process-wide; a change applies to contacts that begin afterwards.
namespace CollisionMatrix {
void SetIgnore(int layerA, int layerB, bool ignore);
bool Ignores(int layerA, int layerB);
// Every pair collides again.
void Reset();
// Resets, then reads layers.json "ignoreCollisions" ([["Monsters", "Monsters"], ...]); bad entries are logged
// naming the file and the entry, and skipped. Called when the physics module is made.
void LoadFromContent();
}  // namespace CollisionMatrix

}  // namespace eng

#pragma once
// 2D physics over Box2D: queries and the global settings. Layer sets filter by the hit collider's object layer.
// Every query is exact after the broad phase and honours `queriesHitTriggers` unless it says otherwise.
// Moving, turning or re-parenting a node moves its colliders before the next query or step.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Types.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null: no hit
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // along the cast, 0 at the origin, 1 at the end
    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
// Queries hit trigger colliders while this is true (default true). Save, change and restore it around a query.
extern bool queriesHitTriggers;
extern Vec2 gravity;  // (0, 0) in this game

// First hit along a ray of `distance` (infinite when < 0) from `origin` in `direction` (normalised inside).
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = Layers::DefaultRaycastLayers());
// Every hit along the ray, ordered by distance.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                     LayerMask mask = Layers::DefaultRaycastLayers());
// The same along the segment from `start` to `end`.
RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask mask = Layers::DefaultRaycastLayers());
std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, LayerMask mask = Layers::DefaultRaycastLayers());
// Colliders overlapping a box centred at `point` of `size`, turned by `angleDeg`.
std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg,
                                       LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapBox(Vec2 point, Vec2 size, float angleDeg, LayerMask mask = Layers::DefaultRaycastLayers());
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask = Layers::DefaultRaycastLayers());
// Axis-aligned rectangle with opposite corners a and b.
std::vector<Collider2D*> OverlapAreaAll(Vec2 a, Vec2 b, LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapArea(Vec2 a, Vec2 b, LayerMask mask = Layers::DefaultRaycastLayers());
std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = Layers::DefaultRaycastLayers());
Collider2D* OverlapPoint(Vec2 point, LayerMask mask = Layers::DefaultRaycastLayers());
// Every enabled collider whose bounds touch the rectangle (broad phase only), for rasterising (path finding).
void ForEachColliderInArea(Vec2 min, Vec2 max, LayerMask mask, const std::function<void(Collider2D&)>& fn);
// Applies pending transform changes to the physics world now (queries and steps do this themselves).
void SyncTransforms();
}  // namespace Physics2D

// Two layers collide unless the matrix says otherwise (content: layers.json "ignoreCollisions").
namespace CollisionMatrix {
void SetIgnore(int layerA, int layerB, bool ignore);
bool Ignores(int layerA, int layerB);
}  // namespace CollisionMatrix

}  // namespace eng

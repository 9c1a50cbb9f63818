#pragma once
// A copy of the pieces of the colliders around a place, for a caller that casts many rays and tests many
// points there within one frame (the vision cone): no broad phase per query, and each query looks only at the
// pieces it is handed (a caller that knows which pieces a ray may meet, by angle say, tests just those).
//
// Exactness: Raycast and Contains answer exactly what Physics2D::Raycast and Physics2D::OverlapPoint answer
// for the same colliders, to the last bit (the same arithmetic as the physics engine's own tests, the same
// tie breaks), as long as no collider moves, appears or goes between Take and the queries. Every collider
// that contains a point of the taken rectangle is in the snapshot (Covers), so a point test there needs
// nothing else.
//
// Pieces are the convex parts the physics world holds: one per box, circle or edge, one per convex part of a
// concave polygon. Costs: Take visits the broad phase once (about 2 us for a 26-unit square of maze); a ray
// against a box piece costs a few nanoseconds.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Types.h"
#include "platform/physics/Physics2D.h"

namespace eng {

class Collider2D;

class ColliderSnapshot {
public:
    static constexpr int kMaxVertices = 8;

    // Takes the pieces of the enabled colliders on `mask` whose bounds touch the rectangle from `min` to
    // `max`, honouring Physics2D::queriesHitTriggers as it is now. Replaces what was taken before.
    void Take(Vec2 min, Vec2 max, LayerMask mask);
    int Count() const { return int(pieces_.size()); }
    // True when `p` lies in the taken rectangle: every collider on the mask that contains `p` is then here.
    bool Covers(Vec2 p) const { return p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y; }

    // Bounds of piece i (they hold the piece's outline; a polygon's may be a little larger).
    Vec2 Min(int i) const { return pieces_[size_t(i)].min; }
    Vec2 Max(int i) const { return pieces_[size_t(i)].max; }
    Collider2D* ColliderOf(int i) const { return pieces_[size_t(i)].collider; }

    // The first hit along the ray among `pieces` (indexes), as Physics2D::Raycast(origin, direction,
    // distance) reports it when those pieces are all the colliders: a piece that contains the origin is hit
    // at distance 0; ties go to the collider made first. `distance` must be finite and positive. With
    // `reach`, pieces come in ascending order of reach[k], a distance from the origin within which piece k
    // cannot be hit, and the pieces beyond the best hit are not looked at.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, const int* pieces, int count,
                         const float* reach = nullptr) const;
    // Whether piece i contains `p` (its outline included), as Physics2D::OverlapPoint tests it.
    bool Contains(int i, Vec2 p) const;
    // From `p` inside piece i, the distance along the unit vector `d` to where the line leaves it.
    // Approximate (within a few float roundings); 0 when the line does not run through it, and for edges.
    float ExitDistance(int i, Vec2 p, Vec2 d) const;

private:
    struct Piece {
        Vec2 min, max;
        Collider2D* collider = nullptr;
        uint64_t serial = 0;            // the collider's creation order: tie breaks
        const void* fixture = nullptr;  // circles and edges are asked of the physics world itself
        int child = 0;
        int count = 0;         // polygon vertices; 0 for other shapes
        float px = 0, py = 0;  // the body's transform
        float qs = 0, qc = 1;
        Vec2 v[kMaxVertices];  // in body space
        Vec2 n[kMaxVertices];
        // Circles: centre and radius in world space, for ExitDistance.
        Vec2 centre;
        float radius = -1;
    };
    // The fraction along p1 -> p2 where the ray enters piece `pc`, as the physics engine casts it; false for
    // no hit. `normal` is in world space.
    bool RayFraction(const Piece& pc, Vec2 p1, Vec2 p2, float& fraction, Vec2& normal) const;

    std::vector<Piece> pieces_;
    Vec2 min_, max_;
};

}  // namespace eng

/*
 * Decides whether two convex shapes in world space overlap by more than a given slop. ChildShape,
 * BoxShape and CircleShape bring fixtures and query shapes into one form, and Overlap picks the
 * test by their corner counts. Polygons and segments are compared along the edge normals of both;
 * a circle is measured against the other shape's outline. The normals must point outwards, which
 * rests on counter-clockwise corners.
 */
#include "platform/physics/ExactOverlap.h"

#include <algorithm>
#include <cfloat>

namespace eng {
namespace {

// Largest separation of q from p along p's edge normals (negative: q reaches inside every edge of p).
float MaxSeparation(const WorldShape& p, const WorldShape& q) {
    // One edge with q wholly beyond it is enough to part convex shapes, hence the largest over the
    // edges of the nearest corner's distance. Unit boxes centred at x = 0 and x = 0.9 give 0.4 -
    // 0.5 = -0.1 at the right edge, an overlap of 0.1.
    float best = -FLT_MAX;
    for (int i = 0; i < p.count; ++i) {
        float least = FLT_MAX;
        for (int j = 0; j < q.count; ++j) least = std::min(least, b2Dot(p.n[i], q.v[j] - p.v[i]));
        best = std::max(best, least);
    }
    return best;
}

float SegmentDistance(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    b2Vec2 e = b - a;
    float len2 = e.LengthSquared();
    float t = len2 > 0 ? b2Clamp(b2Dot(p - a, e) / len2, 0.0f, 1.0f) : 0.0f;
    return b2Distance(p, a + t * e);
}

bool CircleOverlaps(const WorldShape& poly, b2Vec2 c, float r, float slop) {
    if (poly.count >= 3) {
        float sep = -FLT_MAX;
        for (int i = 0; i < poly.count; ++i) sep = std::max(sep, b2Dot(poly.n[i], c - poly.v[i]));
        // Here -sep is the depth of the centre below the nearest edge, so r - sep is how far the
        // circle would have to move out. A zero radius thus tests a point.
        if (sep <= 0) return r - sep > slop;  // centre inside
    }
    float d = FLT_MAX;
    // A segment has a single edge; going round would only measure it twice.
    int edges = poly.count >= 3 ? poly.count : 1;
    for (int i = 0; i < edges; ++i)
        d = std::min(d, SegmentDistance(c, poly.v[i], poly.v[(i + 1) % poly.count]));
    return d < r - slop;
}

void SetNormals(WorldShape& s) {
    for (int i = 0; i < s.count; ++i) {
        b2Vec2 e = s.v[(i + 1) % s.count] - s.v[i];
        // Turns the edge a quarter clockwise: a bottom edge along (1, 0) gets the normal (0, -1).
        // A segment's two edges run opposite ways and so get opposite normals.
        b2Vec2 n{e.y, -e.x};
        n.Normalize();
        s.n[i] = n;
    }
}

}  // namespace

b2AABB WorldShape::Bounds() const {
    b2AABB box;
    if (count == 0) {
        box.lowerBound = c - b2Vec2(r, r);
        box.upperBound = c + b2Vec2(r, r);
        return box;
    }
    box.lowerBound = box.upperBound = v[0];
    for (int i = 1; i < count; ++i) {
        box.lowerBound = b2Min(box.lowerBound, v[i]);
        box.upperBound = b2Max(box.upperBound, v[i]);
    }
    return box;
}

// Writes just the fields of the kind found: a reused `out` keeps old values in the others, and
// `count` tells which ones hold.
bool ChildShape(const b2Fixture& f, int child, WorldShape& out) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Shape* s = f.GetShape();
    switch (s->GetType()) {
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(s);
            out.count = p->m_count;
            for (int i = 0; i < p->m_count; ++i) {
                out.v[i] = b2Mul(xf, p->m_vertices[i]);
                out.n[i] = b2Mul(xf.q, p->m_normals[i]);
            }
            return true;
        }
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(s);
            out.count = 0;
            out.c = b2Mul(xf, c->m_p);
            out.r = c->m_radius;
            return true;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(s);
            out.count = 2;
            out.v[0] = b2Mul(xf, e->m_vertex1);
            out.v[1] = b2Mul(xf, e->m_vertex2);
            SetNormals(out);
            return true;
        }
        default:
            (void)child;
            return false;
    }
}

WorldShape BoxShape(b2Vec2 centre, b2Vec2 h, const b2Rot& q) {
    WorldShape s;
    s.count = 4;
    const b2Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) s.v[i] = centre + b2Mul(q, corners[i]);
    SetNormals(s);
    return s;
}

WorldShape CircleShape(b2Vec2 centre, float radius) {
    WorldShape s;
    s.c = centre;
    s.r = radius;
    return s;
}

bool Overlap(const WorldShape& a, const WorldShape& b, float slop) {
    if (a.count == 0 && b.count == 0) return b2Distance(a.c, b.c) < a.r + b.r - slop;
    if (a.count == 0) return CircleOverlaps(b, a.c, a.r, slop);
    if (b.count == 0) return CircleOverlaps(a, b.c, b.r, slop);
    // Both directions are needed, since the parting edge may belong to either shape. Shapes that
    // merely touch give 0, which is not below -slop.
    return MaxSeparation(a, b) < -slop && MaxSeparation(b, a) < -slop;
}

}  // namespace eng

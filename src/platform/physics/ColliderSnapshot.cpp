/*
 * Copies the physics pieces near a rectangle once, then answers ray, point and exit queries from
 * that copy. Take must run first, and the piece indexes it yields hold until the next Take.
 * Polygons are copied whole, with vertices and normals in the body's frame, so queries carry their
 * points into that frame. Circles and edges keep a pointer to the live fixture, which must still
 * exist when Raycast or Contains is called. Raycast combines Contains, for starts inside a piece,
 * with RayFraction for the others.
 */
#include "platform/physics/ColliderSnapshot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/QueryFilter.h"

namespace eng {

namespace {
constexpr float kTinyLength = 1e-6f;  // as the casts of Physics2D

// The physics engine's rotation of a vector into a body's frame (its arithmetic, in its order).
inline Vec2 MulT(float qs, float qc, Vec2 v) {
    return {qc * v.x + qs * v.y, -qs * v.x + qc * v.y};
}
inline Vec2 Mul(float qs, float qc, Vec2 v) {
    return {qc * v.x - qs * v.y, qs * v.x + qc * v.y};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
}  // namespace

void ColliderSnapshot::Take(Vec2 min, Vec2 max, LayerMask mask) {
    pieces_.clear();
    // Sorted per axis, so any two opposite corners will do. The rectangle is stored before the
    // world is looked up: without a world, Covers still answers for it, with no pieces.
    min_ = {std::min(min.x, max.x), std::min(min.y, max.y)};
    max_ = {std::max(min.x, max.x), std::max(min.y, max.y)};
    PhysicsWorld* w = ReadyWorld();
    if (!w) return;
    b2AABB box;
    box.lowerBound = {min_.x, min_.y};
    box.upperBound = {max_.x, max_.y};
    auto visit = [&](const b2FixtureProxy& p) {
        const b2Fixture& f = *p.fixture;
        Collider2D::Impl* c = ImplOf(f);
        // Box2D's broad phase keeps enlarged boxes and may report near misses, so the fixture's
        // own box is tested again.
        if (!c || !Accept(f, *c, mask) || !b2TestOverlap(p.aabb, box)) return;
        Piece pc;
        pc.collider = c->owner;
        pc.serial = c->serial;
        pc.child = p.childIndex;
        const b2Transform& xf = f.GetBody()->GetTransform();
        pc.px = xf.p.x;
        pc.py = xf.p.y;
        pc.qs = xf.q.s;
        pc.qc = xf.q.c;
        const b2Shape* s = f.GetShape();
        if (s->GetType() == b2Shape::e_polygon) {
            auto* poly = static_cast<const b2PolygonShape*>(s);
            // The copy loop checks no bounds: kMaxVertices must not be smaller than
            // b2_maxPolygonVertices.
            pc.count = poly->m_count;
            for (int i = 0; i < pc.count; ++i) {
                pc.v[i] = {poly->m_vertices[i].x, poly->m_vertices[i].y};
                pc.n[i] = {poly->m_normals[i].x, poly->m_normals[i].y};
                b2Vec2 wv = b2Mul(xf, poly->m_vertices[i]);
                Vec2 world{wv.x, wv.y};
                pc.min = i == 0 ? world : Vec2{std::min(pc.min.x, world.x), std::min(pc.min.y, world.y)};
                pc.max = i == 0 ? world : Vec2{std::max(pc.max.x, world.x), std::max(pc.max.y, world.y)};
            }
        } else {
            // A set fixture marks a piece that is not a polygon, and the queries branch on it;
            // count stays 0.
            pc.fixture = &f;
            pc.min = {p.aabb.lowerBound.x, p.aabb.lowerBound.y};
            pc.max = {p.aabb.upperBound.x, p.aabb.upperBound.y};
            if (s->GetType() == b2Shape::e_circle) {
                auto* circle = static_cast<const b2CircleShape*>(s);
                b2Vec2 cen = b2Mul(xf, circle->m_p);
                pc.centre = {cen.x, cen.y};
                pc.radius = circle->m_radius;
            }
        }
        pieces_.push_back(pc);
    };
    QueryProxies(*w, box, visit);
}

bool ColliderSnapshot::RayFraction(const Piece& pc, Vec2 p1, Vec2 p2, float& fraction, Vec2& normal) const {
    if (pc.fixture) {
        b2RayCastInput in;
        in.p1 = {p1.x, p1.y};
        in.p2 = {p2.x, p2.y};
        in.maxFraction = 1;
        b2RayCastOutput out;
        if (!static_cast<const b2Fixture*>(pc.fixture)->RayCast(&out, in, pc.child)) return false;
        fraction = out.fraction;
        normal = {out.normal.x, out.normal.y};
        return true;
    }
    // The slab test of the physics engine's polygons, in the body's frame.
    const Vec2 a = MulT(pc.qs, pc.qc, p1 - Vec2{pc.px, pc.py});
    const Vec2 b = MulT(pc.qs, pc.qc, p2 - Vec2{pc.px, pc.py});
    const Vec2 d = b - a;
    // The ray is inside the polygon between lower and upper. For a box from -1 to 1 and a ray from
    // (-3, 0) to (1, 0), the left face gives -2 / -4, so lower becomes 0.5 and the hit is at x =
    // -1.
    float lower = 0, upper = 1;
    int index = -1;
    for (int i = 0; i < pc.count; ++i) {
        const float numerator = Dot(pc.n[i], pc.v[i] - a);
        const float denominator = Dot(pc.n[i], d);
        // Parallel to this face: a negative numerator means the whole ray lies outside it. Below,
        // multiplying by a negative denominator turns the comparison round, so lower only ever
        // grows.
        if (denominator == 0.0f) {
            if (numerator < 0.0f) return false;
        } else if (denominator < 0.0f && numerator < lower * denominator) {
            lower = numerator / denominator;
            index = i;
        } else if (denominator > 0.0f && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        if (upper < lower) return false;
    }
    // No face was entered, as for a start inside; Raycast therefore asks Contains first.
    if (index < 0) return false;
    fraction = lower;
    normal = Mul(pc.qs, pc.qc, pc.n[index]);
    return true;
}

bool ColliderSnapshot::Contains(int i, Vec2 p) const {
    const Piece& pc = pieces_[size_t(i)];
    if (pc.fixture) return static_cast<const b2Fixture*>(pc.fixture)->TestPoint({p.x, p.y});
    const Vec2 local = MulT(pc.qs, pc.qc, p - Vec2{pc.px, pc.py});
    for (int k = 0; k < pc.count; ++k)
        if (Dot(pc.n[k], local - pc.v[k]) > 0.0f) return false;
    return true;
}

float ColliderSnapshot::ExitDistance(int i, Vec2 p, Vec2 d) const {
    const Piece& pc = pieces_[size_t(i)];
    if (pc.radius >= 0) {
        const Vec2 m = p - pc.centre;
        // Larger root of t*t + 2bt + c = 0, which needs `d` of unit length. Radius 5, `p` 3 right
        // of the centre, heading right: b = 3, c = -16, disc = 25, exit at 2.
        const float b = Dot(m, d), c = Dot(m, m) - pc.radius * pc.radius;
        const float disc = b * b - c;
        return disc > 0 ? std::max(0.0f, -b + std::sqrt(disc)) : 0.0f;
    }
    if (pc.count == 0) return 0;
    const Vec2 local = MulT(pc.qs, pc.qc, p - Vec2{pc.px, pc.py});
    const Vec2 dl = MulT(pc.qs, pc.qc, d);
    float t = INFINITY;
    for (int k = 0; k < pc.count; ++k) {
        const float dn = Dot(pc.n[k], dl);
        // Only faces the direction runs towards can be the exit, and the nearest one is it. The
        // small threshold keeps near-parallel faces out of the division.
        if (dn > 1e-9f) t = std::min(t, Dot(pc.n[k], pc.v[k] - local) / dn);
    }
    return std::isfinite(t) ? std::max(0.0f, t) : 0.0f;
}

RaycastHit2D ColliderSnapshot::Raycast(Vec2 origin, Vec2 direction, float distance, const int* pieces,
                                       int count, const float* reach) const {
    // The cast of Physics2D::Raycast from a start inside: the same unit direction, end point and records.
    const Vec2 dir = direction.Normalized();
    RaycastHit2D best;
    if (dir.SqrMagnitude() == 0 || !(distance > kTinyLength)) return best;
    const Vec2 p1 = origin + Vec2{0.0f * dir.x, 0.0f * dir.y};
    const Vec2 p2 = origin + Vec2{distance * dir.x, distance * dir.y};
    const Vec2 span = p2 - p1;
    uint64_t bestSerial = 0;
    float bestDistance = 0;
    for (int k = 0; k < count; ++k) {
        // Strictly greater, so a piece that could tie is still tested: with the best hit at 4,
        // reach 4 is examined and 4.5 ends the loop.
        if (reach && best.collider && reach[k] > bestDistance) break;
        const Piece& pc = pieces_[size_t(pieces[k])];
        float d;
        Vec2 point, normal;
        if (Contains(pieces[k], p1)) {
            d = 0;
            point = p1;
            normal = -dir;
        } else {
            float f;
            if (!RayFraction(pc, p1, p2, f, normal)) continue;
            d = 0.0f + f * distance;
            point = p1 + Vec2{f * span.x, f * span.y};
        }
        // At equal distance the lower serial wins, so of serials 7 and 3 the hit goes to 3 in
        // either order.
        if (best.collider && !(d < bestDistance || (d == bestDistance && pc.serial < bestSerial))) continue;
        best.collider = pc.collider;
        best.point = point;
        best.normal = normal;
        bestDistance = d;
        bestSerial = pc.serial;
    }
    if (best.collider) {
        best.distance = bestDistance;
        best.fraction = bestDistance / distance;
    }
    return best;
}

}  // namespace eng

/*
 * Turns a collider's local fields and its node's transform into Box2D shapes, and ties the
 * collider's life to the physics world. BuildShapes maps boxes and polygons to corner points,
 * splits concave outlines and drops pieces Box2D cannot use; circles and edges are built directly.
 * The Impl's world pointer is the shared state: while it is set, enabling again does nothing,
 * Refresh rebuilds, and disabling or destroying goes through that world. The geometry queries read
 * the node's transform at the time of the call, so they work without a registered collider.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Fold.h"
#include "platform/physics/ConvexPieces.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Raised before use, so the first collider gets 1 and later ones higher numbers. It has no lock:
// colliders must not be constructed on several threads at once.
uint64_t g_nextSerial = 0;

// Box2D welds corners closer than half a linear slop and needs some area; smaller pieces are left out.
constexpr float kMinArea = 1e-6f;
constexpr float kWeld = 0.5f * b2_linearSlop;
// Beyond this Box2D's own arithmetic overflows; no game shape comes near it.
constexpr float kMaxCoordinate = 1e7f;

bool Reasonable(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kMaxCoordinate &&
           std::fabs(p.y) < kMaxCoordinate;
}

bool MakePolygon(const Vec2* pts, size_t count, b2PolygonShape& out) {
    b2Vec2 vs[b2_maxPolygonVertices];
    int n = 0;
    for (size_t k = 0; k < count; ++k) {
        Vec2 p = pts[k];
        if (n == b2_maxPolygonVertices || !Reasonable(p)) return false;
        bool close = false;
        // Compares with the corners kept so far, not just the previous one, so a closing point
        // that repeats the start is dropped too.
        for (int i = 0; i < n && !close; ++i) close = b2DistanceSquared(vs[i], {p.x, p.y}) < kWeld * kWeld;
        if (!close) vs[n++] = {p.x, p.y};
    }
    if (n < 3) return false;
    // Shoelace sum, twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 0+1+1+0 =
    // 2, so area 1. Clockwise outlines sum negative; the absolute value lets them through, and Set
    // orders the hull itself.
    float area2 = 0;
    for (int i = 0; i < n; ++i) area2 += b2Cross(vs[i], vs[(i + 1) % n]);
    if (!std::isfinite(area2) || std::fabs(area2) * 0.5f < kMinArea) return false;
    out.Set(vs, n);
    return true;
}

// An outline that ConvexAsIs accepts gives at most one polygon. Otherwise each convex piece is
// judged on its own, so a sliver is dropped without losing the rest.
void AddPolygon(const Vec2* pts, size_t count, ShapeSet& out) {
    b2PolygonShape s;
    Vec2 whole[b2_maxPolygonVertices];
    if (ConvexAsIs(pts, int(count), b2_maxPolygonVertices, whole)) {
        if (MakePolygon(whole, count, s)) out.polygons.push_back(s);
        return;
    }
    for (auto& piece : ConvexPieces(std::vector<Vec2>(pts, pts + count), b2_maxPolygonVertices))
        if (MakePolygon(piece.data(), piece.size(), s)) out.polygons.push_back(s);
}

// The world points of a polygon or a chain.
void MapPoints(const Xf2& m, const std::vector<Vec2>& pts, Vec2 offset, std::vector<Vec2>& out) {
    // The offset is added before the transform, so it turns and scales with the node.
    out.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) out[i] = m.Apply(pts[i] + offset);
}

// A box's corners in world space, counter-clockwise from the lower left in its own frame.
void BoxWorldCorners(const Xf2& m, Vec2 offset, Vec2 size, Vec2* out) {
    const Vec2 h = size * 0.5f;
    out[0] = m.Apply(offset + Vec2{-h.x, -h.y});
    out[1] = m.Apply(offset + Vec2{h.x, -h.y});
    out[2] = m.Apply(offset + Vec2{h.x, h.y});
    out[3] = m.Apply(offset + Vec2{-h.x, h.y});
}

}  // namespace

Collider2D::Impl::Impl(Collider2D* o) : owner(o), serial(++g_nextSerial) {}

// Appends to `out` without clearing it; a collider with unusable geometry adds nothing.
void BuildShapes(const Collider2D& c, const Xf2& m, ShapeSet& out) {
    switch (c.GetShape()) {
        case Collider2D::Shape::Box: {
            auto& box = static_cast<const BoxCollider2D&>(c);
            if (box.size.x > 0 && box.size.y > 0) {
                Vec2 corners[4];
                BoxWorldCorners(m, box.offset, box.size, corners);
                AddPolygon(corners, 4, out);
            }
            break;
        }
        case Collider2D::Shape::Polygon: {
            std::vector<Vec2> pts;
            MapPoints(m, static_cast<const PolygonCollider2D&>(c).points, c.offset, pts);
            AddPolygon(pts.data(), pts.size(), out);
            break;
        }
        case Collider2D::Shape::Circle: {
            auto& circle = static_cast<const CircleCollider2D&>(c);
            float r = circle.radius * m.MaxScale();
            Vec2 p = m.Apply(circle.offset);
            if (r > b2_linearSlop && r < kMaxCoordinate && Reasonable(p)) {
                b2CircleShape s;
                s.m_p = {p.x, p.y};
                s.m_radius = r;
                out.circles.push_back(s);
            }
            break;
        }
        case Collider2D::Shape::Edge: {
            std::vector<Vec2> pts;
            MapPoints(m, static_cast<const EdgeCollider2D&>(c).points, c.offset, pts);
            // Index of the last point kept. Distances are measured from it, so short steps add up
            // instead of vanishing: with a slop of 0.005, points at x = 0, 0.003 and 0.006 give
            // one edge from 0 to 0.006.
            size_t last = 0;
            for (size_t i = 1; i < pts.size(); ++i) {
                if ((pts[i] - pts[last]).SqrMagnitude() < b2_linearSlop * b2_linearSlop) continue;
                b2EdgeShape s;
                s.SetTwoSided({pts[last].x, pts[last].y}, {pts[i].x, pts[i].y});
                out.edges.push_back(s);
                last = i;
            }
            break;
        }
    }
}

// Collider2D
// ---------------------------------------------------------------------------------------------------

Collider2D::Collider2D() {
    impl_ = new Impl(this);
}
Collider2D::~Collider2D() {
    // While world is set the physics world still knows this Impl, so it must be told before the
    // memory goes.
    if (impl_->world) impl_->world->ForgetCollider(*impl_);
    delete impl_;
}

void Collider2D::Fields(FieldVisitor& v) {
    v("isTrigger", isTrigger);
    v("offset", offset);
}

void Collider2D::Awake() {
    gameObject()->SetNotifyTransform(true);
}

void Collider2D::OnEnable() {
    gameObject()->SetNotifyTransform(true);
    if (impl()->world) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->EnableCollider(*impl());
}

void Collider2D::OnDisable() {
    if (impl()->world) impl()->world->DisableCollider(*impl());
}

void Collider2D::OnDestroy() {
    if (impl()->world) impl()->world->DisableCollider(*impl());
}

// The order of the tests matters: SameShape casts without checking, so type and shape kind are
// compared first. The walk up the ancestors for a body comes last, as it costs the most.
bool Collider2D::Foldable(const Behaviour& source) const {
    const auto* s = dynamic_cast<const Collider2D*>(&source);
    return s && s->GetShape() == GetShape() && isTrigger == s->isTrigger && offset == s->offset &&
           SameShape(*s) && !impl()->world && !attachedRigidbody();
}

void Collider2D::SaveFolded(FoldWriter& w) const {
    w.Put(impl()->serial);
}

// Replaces the serial the constructor just handed out, so ties between equally distant hits are
// decided as before folding.
void Collider2D::RestoreFolded(FoldReader& r) {
    impl()->serial = r.Get<uint64_t>();
}

void Collider2D::Refresh() {
    if (impl()->world) impl()->world->RebuildCollider(*impl());
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // A registered collider answers from its Impl; an unregistered one searches from its own
    // object upwards, and the nearest body wins.
    if (impl()->world) return impl()->rb ? impl()->rb->owner : nullptr;
    for (const SceneObject* o = gameObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

Vec2 Collider2D::WorldCenter() const {
    return Xf2::OfNode(*gameObject()).Apply(offset);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    switch (GetShape()) {
        case Shape::Circle:
            // Squared lengths avoid a root, and equality counts as inside: with radius 5, a point
            // (3, 4) from the centre gives 25 <= 25.
            return (p - WorldCenter()).SqrMagnitude() <= WorldRadius() * WorldRadius();
        case Shape::Box:
        case Shape::Polygon:
            return PointInPolygon(WorldPoints(), p);
        case Shape::Edge:
            return false;
    }
    return false;
}

// Shapes
// -------------------------------------------------------------------------------------------------------

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("size", size);
}
std::string BoxCollider2D::Validate() const {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(size.x > 0 && size.y > 0)) return "size: must be greater than 0 on both axes";
    if (!(size.x < kMaxCoordinate && size.y < kMaxCoordinate)) return "size: must be below 10000000";
    return {};
}
std::vector<Vec2> Collider2D::WorldPoints() const {
    std::vector<Vec2> r;
    WorldPointsInto(r);
    return r;
}

void BoxCollider2D::WorldPointsInto(std::vector<Vec2>& out) const {
    out.resize(4);
    BoxWorldCorners(Xf2::OfNode(*gameObject()), offset, size, out.data());
}

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("radius", radius);
}
std::string CircleCollider2D::Validate() const {
    if (!(radius > 0)) return "radius: must be greater than 0";
    if (!(radius < kMaxCoordinate)) return "radius: must be below 10000000";
    return {};
}
Vec2 CircleCollider2D::WorldCenter() const {
    return Xf2::OfNode(*gameObject()).Apply(offset);
}
float CircleCollider2D::WorldRadius() const {
    return radius * Xf2::OfNode(*gameObject()).MaxScale();
}

void PolygonCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points);
}
std::string PolygonCollider2D::Validate() const {
    // Only the count is checked here; area and coordinate range are judged when the shapes are
    // built.
    if (points.size() < 3) return "points: a polygon needs at least 3 points";
    return {};
}
void PolygonCollider2D::WorldPointsInto(std::vector<Vec2>& out) const {
    MapPoints(Xf2::OfNode(*gameObject()), points, offset, out);
}

void EdgeCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points);
}
std::string EdgeCollider2D::Validate() const {
    if (points.size() < 2) return "points: an edge needs at least 2 points";
    return {};
}
void EdgeCollider2D::WorldPointsInto(std::vector<Vec2>& out) const {
    MapPoints(Xf2::OfNode(*gameObject()), points, offset, out);
}

}  // namespace eng

// The Physics2D queries: broad phase through Box2D's tree, then an exact test per fixture.
#include <algorithm>
#include <cmath>

#include "platform/physics/ExactOverlap.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryFilter.h"

namespace eng {

namespace Physics2D {
// Read by Admits for each candidate, so a change takes effect from the next query on.
bool queriesHitTriggers = true;
Vec2 gravity{0, 0};
}  // namespace Physics2D

namespace {

constexpr float kOverlapSlop = 1e-3f;
// Path grids walk squares of a hundred units and more (about 400 of the query grid's cells).
constexpr int kAreaCells = 1024;
constexpr float kTinyLength = 1e-6f;
// An infinite ray is cast in growing stages so that near hits keep their precision.
constexpr float kInfiniteStages[] = {1e3f, 1e4f, 1e5f, 1e6f};

// The accepted colliders that have a child passing `test`, each once, in creation order.
template <class Test>
std::vector<Collider2D*> CollectAll(PhysicsWorld& w, const b2AABB& box, LayerMask mask, const Test& test,
                                    int maxCells = QueryGrid::kMaxCells) {
    // A fresh stamp stands in for a set of the colliders already found: one with several fixtures
    // or children is visited once per child but added once.
    uint64_t stamp = w.NextStamp();
    std::vector<Collider2D::Impl*> found;
    auto visit = [&](const b2FixtureProxy& p) {
        Collider2D::Impl* c = ImplOf(*p.fixture);
        // The stamp is set only after `test` passes, so a collider whose first child misses can
        // still be taken through another. The exact test comes last, after the cheap rejections.
        if (!c || c->stamp == stamp || !Accept(*p.fixture, *c, mask) || !test(p)) return;
        c->stamp = stamp;
        found.push_back(c);
    };
    QueryProxies(w, box, visit, maxCells);
    // Grid cells and tree nodes yield proxies in different orders; sorting by serial makes the
    // result independent of which of them answered.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    std::vector<Collider2D*> r;
    r.reserve(found.size());
    for (auto* c : found) r.push_back(c->owner);
    return r;
}

// The first collider in creation order with a child passing `test`.
template <class Test>
Collider2D* CollectFirst(PhysicsWorld& w, const b2AABB& box, LayerMask mask, const Test& test) {
    Collider2D::Impl* best = nullptr;
    auto visit = [&](const b2FixtureProxy& p) {
        Collider2D::Impl* c = ImplOf(*p.fixture);
        // A serial not below the best is dropped before the filter and the exact test. If serials
        // 7, 3 and 5 come in that order and all would match, 7 is taken, 3 replaces it and 5 is
        // never tested.
        if (!c || (best && c->serial >= best->serial) || !Accept(*p.fixture, *c, mask) || !test(p)) return;
        best = c;
    };
    QueryProxies(w, box, visit);
    return best ? best->owner : nullptr;
}

// The returned test keeps a reference to `shape`, so the caller's shape must outlive the query. It
// measures just the proxy's own child, and a child for which ChildShape fails counts as a miss.
auto ShapeTest(const WorldShape& shape) {
    return [&shape](const b2FixtureProxy& p) {
        WorldShape s;
        return ChildShape(*p.fixture, p.childIndex, s) && Overlap(s, shape, kOverlapSlop);
    };
}

// Asks the whole fixture rather than the proxy's child. Box2D's edge and chain shapes contain no
// point, so they are not found this way.
auto PointTest(b2Vec2 point) {
    return [point](const b2FixtureProxy& p) { return p.fixture->TestPoint(point); };
}

b2AABB PointBox(b2Vec2 p) {
    b2AABB box;
    box.lowerBound = box.upperBound = p;
    return box;
}

// Takes opposite corners in any order: (4,1) and (0,3) give lo (0,1) and hi (4,3), so centre (2,2)
// and half extents (2,1).
WorldShape AreaShape(Vec2 a, Vec2 b) {
    b2Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return BoxShape(0.5f * (lo + hi), 0.5f * (hi - lo), b2Rot(0));
}

// `size` is the full width and height, its sign dropped: (4,-2) gives half extents (2,1). The
// rotation is filled in by its fields because b2Rot's angle constructor would compute sine and
// cosine anew.
WorldShape RotatedBox(Vec2 point, Vec2 size, float angleDeg) {
    float s, c;
    math::SinCosDeg(angleDeg, s, c);  // exact at quarter turns
    b2Rot q;
    q.s = s;
    q.c = c;
    return BoxShape({point.x, point.y}, {0.5f * std::fabs(size.x), 0.5f * std::fabs(size.y)}, q);
}

// Casts
// ---------------------------------------------------------------------------------------------------------

struct Hit {
    Collider2D::Impl* c;
    float distance;
    b2Vec2 point;
    b2Vec2 normal;
};

struct Cast {
    PhysicsWorld& w;
    b2Vec2 origin;
    b2Vec2 dir;  // unit
    LayerMask mask;
    bool all;
    uint64_t stamp;
    std::vector<Hit> hits;  // all: one per collider; otherwise at most the closest

    void Record(Collider2D::Impl* c, float distance, b2Vec2 point, b2Vec2 normal) {
        if (all) {
            if (c->stamp == stamp) {
                // hitIndex means something only while the stamp matches, and `hits` must keep its
                // order until the last segment is done. Child hits at 5 and then 2 leave the one
                // at 2.
                Hit& h = hits[size_t(c->hitIndex)];
                if (distance < h.distance) h = {c, distance, point, normal};
                return;
            }
            c->stamp = stamp;
            c->hitIndex = int(hits.size());
            hits.push_back({c, distance, point, normal});
            return;
        }
        if (hits.empty()) {
            hits.push_back({c, distance, point, normal});
            return;
        }
        Hit& h = hits.front();
        if (distance < h.distance || (distance == h.distance && c->serial < h.c->serial))
            h = {c, distance, point, normal};
    }

    // The part of the ray from `start` to `end` (distances from the origin).
    void Segment(float start, float end, bool startInside) {
        b2Vec2 p1 = origin + start * dir;
        float length = end - start;
        // A segment this short gives a ray test too little to work with, so the colliders
        // containing its point are looked up instead, with the reversed cast direction as normal.
        if (length <= kTinyLength) {
            if (!startInside) return;
            auto visit = [&](const b2FixtureProxy& p) {
                Collider2D::Impl* c = ImplOf(*p.fixture);
                if (c && Accept(*p.fixture, *c, mask) && p.fixture->TestPoint(p1)) Record(c, start, p1, -dir);
            };
            QueryProxies(w, PointBox(p1), visit);
            return;
        }
        struct Callback {
            Cast* cast;
            float start, length;
            bool startInside;
            const b2BroadPhase* bp;
            float RayCastCallback(const b2RayCastInput& in, int32 id) {
                return RayCastCallback(in, *static_cast<b2FixtureProxy*>(bp->GetUserData(id)));
            }
            float RayCastCallback(const b2RayCastInput& in, const b2FixtureProxy& proxy) {
                b2Fixture* f = proxy.fixture;
                Collider2D::Impl* c = ImplOf(*f);
                if (!c || !Accept(*f, *c, cast->mask)) return -1;
                // Box2D reports no hit for a ray that starts inside a circle or polygon, hence the
                // separate test. Returning 0 here would end the cast before another containing
                // collider of lower serial is seen.
                if (startInside && f->TestPoint(in.p1)) {
                    cast->Record(c, start, in.p1, -cast->dir);
                    return -1;
                }
                b2RayCastOutput out;
                if (!f->RayCast(&out, in, proxy.childIndex)) return -1;
                // The fraction is of this segment, the distance from the cast's origin: in the
                // stage from 1000 to 10000, fraction 0.5 becomes 1000 + 0.5 * 9000 = 5500.
                cast->Record(c, start + out.fraction * length, in.p1 + out.fraction * (in.p2 - in.p1),
                             out.normal);
                return cast->all ? -1.0f : out.fraction;  // the closest cast clips the ray at each hit
            }
        } cb{this, start, length, startInside, &w.BroadPhase()};
        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = origin + end * dir;
        input.maxFraction = 1;
        // The grid makes no calls when it declines, so the tree starts afresh. A level ray of 1000
        // units spans about 126 cells and stays in the grid; a diagonal one spans some 89 by 89
        // and goes to the tree.
        if (!w.Grid().RayCast(cb, input)) w.BroadPhase().RayCast(&cb, input);
    }
};

std::vector<RaycastHit2D> RunCast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool all) {
    PhysicsWorld* w = ReadyWorld();
    Vec2 d = direction.Normalized();
    if (!w || d.SqrMagnitude() == 0) return {};
    Cast cast{*w, {origin.x, origin.y}, {d.x, d.y}, mask, all, w->NextStamp(), {}};
    if (distance >= 0) {
        cast.Segment(0, distance, true);
    } else {
        // A negative distance means infinite, in practice up to 1e6 units. Only the first stage
        // looks for colliders around its start; a later one would report those it merely resumes
        // in, at the stage's start. Stages go outward, so the closest cast can stop at the first
        // one with a hit.
        float from = 0;
        for (float to : kInfiniteStages) {
            cast.Segment(from, to, from == 0);
            if (!all && !cast.hits.empty()) break;
            from = to;
        }
    }
    if (all)
        std::sort(cast.hits.begin(), cast.hits.end(), [](const Hit& a, const Hit& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.c->serial < b.c->serial);
        });
    std::vector<RaycastHit2D> r;
    r.reserve(cast.hits.size());
    for (const Hit& h : cast.hits) {
        RaycastHit2D x;
        x.collider = h.c->owner;
        x.point = {h.point.x, h.point.y};
        x.normal = {h.normal.x, h.normal.y};
        x.distance = h.distance;
        // A hit at 2.5 of 10 gives 0.25; an infinite cast has no length to divide by and reports
        // 0.
        x.fraction = distance > kTinyLength ? h.distance / distance : 0.0f;
        r.push_back(x);
    }
    return r;
}

}  // namespace

namespace Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    auto hits = RunCast(origin, direction, distance, mask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return RunCast(origin, direction, distance, mask, true);
}

// RunCast normalizes `d` itself, so the length has to go along as the distance. For a line of no
// length the direction (1,0) keeps RunCast from returning early, and a hit then has the normal
// (-1,0).
RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask mask) {
    Vec2 d = end - start;
    float length = d.Magnitude();
    // A line of no length finds what contains its point.
    auto hits = RunCast(start, length > kTinyLength ? d : Vec2{1, 0}, length, mask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, LayerMask mask) {
    Vec2 d = end - start;
    float length = d.Magnitude();
    return RunCast(start, length > kTinyLength ? d : Vec2{1, 0}, length, mask, true);
}

std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return {};
    WorldShape box = RotatedBox(point, size, angleDeg);
    return CollectAll(*w, box.Bounds(), mask, ShapeTest(box));
}

// Returns the earliest created match, not the one nearest to `point`.
Collider2D* OverlapBox(Vec2 point, Vec2 size, float angleDeg, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return nullptr;
    WorldShape box = RotatedBox(point, size, angleDeg);
    return CollectFirst(*w, box.Bounds(), mask, ShapeTest(box));
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return {};
    WorldShape circle = CircleShape({point.x, point.y}, std::fabs(radius));
    return CollectAll(*w, circle.Bounds(), mask, ShapeTest(circle));
}

Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return nullptr;
    WorldShape circle = CircleShape({point.x, point.y}, std::fabs(radius));
    return CollectFirst(*w, circle.Bounds(), mask, ShapeTest(circle));
}

std::vector<Collider2D*> OverlapAreaAll(Vec2 a, Vec2 b, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return {};
    WorldShape area = AreaShape(a, b);
    return CollectAll(*w, area.Bounds(), mask, ShapeTest(area));
}

Collider2D* OverlapArea(Vec2 a, Vec2 b, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return nullptr;
    WorldShape area = AreaShape(a, b);
    return CollectFirst(*w, area.Bounds(), mask, ShapeTest(area));
}

std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return {};
    b2Vec2 p{point.x, point.y};
    return CollectAll(*w, PointBox(p), mask, PointTest(p));
}

Collider2D* OverlapPoint(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return nullptr;
    b2Vec2 p{point.x, point.y};
    return CollectFirst(*w, PointBox(p), mask, PointTest(p));
}

// Compares bounds only, so a collider may be reported though its shape does not reach into the
// area. The list is complete before the first call of `fn`, which may therefore run queries of its
// own.
void ForEachColliderInArea(Vec2 min, Vec2 max, LayerMask mask, const std::function<void(Collider2D&)>& fn) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return;
    b2AABB area;
    area.lowerBound = {std::min(min.x, max.x), std::min(min.y, max.y)};
    area.upperBound = {std::max(min.x, max.x), std::max(min.y, max.y)};
    // The proxies' own bounds are tight; the tree's are fattened.
    auto touches = [&area](const b2FixtureProxy& p) { return b2TestOverlap(p.aabb, area); };
    // Path grids walk squares of a hundred units and more: the grid's cells hold them better than a tree
    // that the streamed maze has worn, and the answer is the same set in the same order.
    for (Collider2D* c : CollectAll(*w, area, mask, touches, kAreaCells)) fn(*c);
}

// Unless the area is too large for the grid, `fn` runs during the grid walk and in the order of
// the cells, so it must not file, move or remove fixtures: that would change the lists being
// walked.
void ForEachOutlineInArea(Vec2 min, Vec2 max, LayerMask mask,
                          const std::function<void(const ColliderOutline&)>& fn) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return;
    b2AABB area;
    area.lowerBound = {std::min(min.x, max.x), std::min(min.y, max.y)};
    area.upperBound = {std::max(min.x, max.x), std::max(min.y, max.y)};
    OutlineStore& outlines = w->Outlines();
    auto fromCollider = [&](const Collider2D& c) { fn(outlines.Read(c)); };
    // The same colliders as ForEachColliderInArea: tight bounds, the filter of Accept.
    const uint64_t stamp = w->NextStamp();
    const bool small = w->Grid().QueryTagged(
        area,
        [&](uint32_t tag, const b2AABB& bounds) {
            // The grid matches bounds widened by its margin, so the tight ones are compared again.
            // Items filed with tag 0, the default, are passed over.
            if (tag == 0 || !b2TestOverlap(bounds, area)) return;
            OutlineStore::Entry& e = outlines[tag];
            if (e.stamp == stamp) return;
            // Marked before the filter, unlike in CollectAll: the filter reads only the entry or
            // its collider, so further children with this tag would get the same answer.
            e.stamp = stamp;
            if (const Collider2D::Impl* c = e.live) {
                const Collider2D& owner = *c->owner;
                if (Admits(owner.isTrigger, owner.IsDestroyPending(), owner.gameObject()->layer, mask))
                    fromCollider(owner);
            } else if (Admits(e.trigger, e.pending, e.layer, mask)) {
                fn(outlines.Outline(tag));
            }
        },
        kAreaCells);
    // QueryTagged made no calls if it declined, so nothing is reported twice.
    if (!small) ForEachColliderInArea(min, max, mask, fromCollider);
}

void SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

// While a world exists, getting the same value again means that the area's cells received no
// arrival that is still there. Removals do not raise the value, and an area of more than 256 cells
// gets a new one each time. Without a world it is 0.
uint64_t AdditionsStamp(Vec2 min, Vec2 max) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return 0;
    b2AABB area;
    area.lowerBound = {std::min(min.x, max.x), std::min(min.y, max.y)};
    area.upperBound = {std::max(min.x, max.x), std::max(min.y, max.y)};
    return w->Grid().LastChange(area);
}

// ReadyWorld applies pending moves first, so those do not fire the new watch. Without a world `fn`
// is dropped and the id is 0.
uint64_t WatchArea(Vec2 min, Vec2 max, std::function<void()> fn) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return 0;
    b2AABB area;
    area.lowerBound = {std::min(min.x, max.x), std::min(min.y, max.y)};
    area.upperBound = {std::max(min.x, max.x), std::max(min.y, max.y)};
    return w->Grid().Watch(area, std::move(fn));
}

uint64_t Generation(LayerMask mask) {
    PhysicsWorld* w = ReadyWorld();
    return w ? w->Generation(mask) : 0;
}

// Takes the world as it is, without applying pending moves. An id of 0, or one whose watch has
// fired or been cancelled, is ignored.
void CancelAreaWatch(uint64_t id) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Grid().Unwatch(id);
}

}  // namespace Physics2D
}  // namespace eng

#include "player/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/MeshRenderer2D.h"

namespace game {
using namespace eng;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr int kMaxWalkSteps = 100000;  // a probe never walks further than this through walls

// Switches trigger hits off for one ray's queries and restores the setting after them.
struct TriggersOff {
    bool saved = Physics2D::queriesHitTriggers;
    TriggersOff() { Physics2D::queriesHitTriggers = false; }
    ~TriggersOff() { Physics2D::queriesHitTriggers = saved; }
};

void BeginMesh(ConeMesh& m, int rayCount, Vec3 origin) {
    m.vertices.assign(size_t(rayCount) + 2, Vec3{});
    m.uv.assign(size_t(rayCount) + 2, Vec2{});
    m.triangles.clear();
    m.triangles.reserve(size_t(rayCount) * 3);
    m.vertices[0] = origin;
    m.boundsCenter = origin;
    m.boundsSize = {10000, 10000, 10000};
}

using ConvexWall = ConvexWallData;

bool MakeConvex(const Collider2D& c, ConvexWall& w) {
    if (c.GetShape() == Collider2D::Shape::Circle) {
        w.centre = c.WorldCenter();
        w.radius = c.WorldRadius();
        w.lo = w.centre - Vec2{w.radius, w.radius};
        w.hi = w.centre + Vec2{w.radius, w.radius};
        return true;
    }
    if (c.GetShape() != Collider2D::Shape::Box && c.GetShape() != Collider2D::Shape::Polygon) return false;
    std::vector<Vec2> pts = c.WorldPoints();
    if (pts.size() < 3 || pts.size() > size_t(ConvexWall::kMaxPlanes)) return false;
    Vec2 cen;
    for (auto& p : pts) cen += p;
    cen = cen / float(pts.size());
    w.lo = w.hi = pts[0];
    w.planes = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 e = b - a;
        Vec2 n = Vec2{e.y, -e.x}.Normalized();
        if (Vec2::Dot(n, cen - a) > 0) n = -n;
        w.normals[w.planes] = n;
        w.offsets[w.planes++] = Vec2::Dot(n, a);
        w.lo = {std::min(w.lo.x, a.x), std::min(w.lo.y, a.y)};
        w.hi = {std::max(w.hi.x, a.x), std::max(w.hi.y, a.y)};
    }
    // A concave polygon cannot be skipped through analytically.
    for (auto& p : pts)
        for (int i = 0; i < w.planes; ++i)
            if (Vec2::Dot(w.normals[i], p) > w.offsets[i] + 1e-4f) return false;
    return true;
}
}  // namespace

bool ConvexWallData::Contains(Vec2 p) const {
    if (radius >= 0) return (p - centre).SqrMagnitude() <= radius * radius;
    for (int i = 0; i < planes; ++i)
        if (Vec2::Dot(normals[i], p) > offsets[i]) return false;
    return true;
}

float ConvexWallData::Exit(Vec2 p, Vec2 d) const {
    if (radius >= 0) {
        Vec2 m = p - centre;
        float b = Vec2::Dot(m, d), c = m.SqrMagnitude() - radius * radius;
        float disc = b * b - c;
        return disc > 0 ? -b + std::sqrt(disc) : 0.0f;
    }
    float t = 1e30f;
    for (int i = 0; i < planes; ++i) {
        float dn = Vec2::Dot(normals[i], d);
        if (dn > 1e-9f) t = std::min(t, (offsets[i] - Vec2::Dot(normals[i], p)) / dn);
    }
    return t == 1e30f ? 0.0f : t;
}

void FieldOfView::Fields(FieldVisitor& v) {
    v("fov", fov);
    v("viewDistance", viewDistance);
    v("fovAngle", fovAngle);
    v("tileMask", tileMask);
    v("rayCount", rayCount);
    v("wallAccuracy", wallAccuracy);
    v("useReference", useReference);
}

std::string FieldOfView::Validate() const {
    if (!(wallAccuracy > 0)) return "wallAccuracy: must be greater than 0";
    // Probes walk through walls in steps of it, up to kMaxWalkSteps a ray.
    if (wallAccuracy < 0.001f) return "wallAccuracy: must be at least 0.001";
    // The fan's mesh and the fast builder's grid (about (2 * viewDistance)^2 cells) are allocated every frame.
    if (rayCount < 1 || rayCount > 10000) return "rayCount: must be in [1, 10000]";
    if (!(viewDistance > 0 && viewDistance <= 256)) return "viewDistance: must be in (0, 256]";
    return {};
}

void FieldOfView::Start() {
    mesh_.value = ConeMesh{};
    origin = {0, 0, 0};
}

void FieldOfView::LateUpdate() {
    if (useReference) BuildReference(mesh_.value);
    else BuildFast(mesh_.value);
    PushToRenderer();
}

void FieldOfView::PushToRenderer() {
    // The mesh holder on this object shows the cone; its vertices are world points, so the object stays at
    // the origin.
    if (auto* r = GetComponent<MeshRenderer2D>()) r->SetMesh(mesh_.value.vertices, mesh_.value.triangles);
}

void FieldOfView::BuildReference(ConeMesh& m) const {
    BeginMesh(m, rayCount, origin);
    float angle = fovAngle;
    const float step = fov / float(rayCount);
    for (int k = 0; k <= rayCount; ++k) {
        Vec2 d{math::Cos(angle * kDegToRad), math::Sin(angle * kDegToRad)};
        RaycastHit2D hit;
        Vec2 probe;
        {
            TriggersOff off;
            hit = Physics2D::Raycast({origin.x, origin.y}, d, viewDistance, tileMask);
            Vec2 p = hit ? hit.point : Vec2{0, 0};
            probe = p + d * 0.01f;
            for (int s = 0; s < kMaxWalkSteps && Physics2D::OverlapPoint(probe, tileMask); ++s)
                probe += d * wallAccuracy;
        }
        Vec3 end = hit ? Vec3{probe.x, probe.y, 0}
                       : Vec3{origin.x + d.x * viewDistance, origin.y + d.y * viewDistance, origin.z};
        m.vertices[size_t(k) + 1] = end;
        if (k >= 1) {
            m.triangles.push_back(0);
            m.triangles.push_back(k);
            m.triangles.push_back(k + 1);
        }
        angle -= step;
    }
}

void FieldOfView::BuildFast(ConeMesh& m) const {
    BeginMesh(m, rayCount, origin);
    TriggersOff off;
    const Vec2 o{origin.x, origin.y};
    // Walls within reach of every probe that starts inside viewDistance, with a margin for thick walls.
    const float reach = viewDistance + 2.0f;
    auto& walls = scratch_.value.walls;
    auto& nonConvex = scratch_.value.nonConvex;
    walls.clear();
    nonConvex.clear();
    auto& byCollider = scratch_.value.byCollider;
    byCollider.clear();
    for (Collider2D* c : Physics2D::OverlapCircleAll(o, reach, tileMask)) {
        walls.emplace_back();
        if (!MakeConvex(*c, walls.back())) {
            walls.pop_back();
            nonConvex.push_back(c);
        } else {
            byCollider.push_back({c, int(walls.size() - 1)});
        }
    }
    std::sort(byCollider.begin(), byCollider.end());
    auto wallOf = [&](Collider2D* c) -> int {
        auto it = std::lower_bound(byCollider.begin(), byCollider.end(), std::pair<Collider2D*, int>{c, -1});
        return it != byCollider.end() && it->first == c ? it->second : -1;
    };
    // A coarse grid over the gathered area (cells in one flat array) so that a probe tests only the walls of
    // its cell.
    const float cell = 1.0f;
    const int n = int(std::ceil(2 * reach / cell)) + 1;
    const Vec2 base = o - Vec2{reach, reach};
    auto& start = scratch_.value.cellStart;
    auto& items = scratch_.value.cellItems;
    start.assign(size_t(n) * size_t(n) + 1, 0);
    auto cellRange = [&](const ConvexWall& w, int& x0, int& y0, int& x1, int& y1) {
        x0 = std::max(0, int(std::floor((w.lo.x - base.x) / cell)));
        y0 = std::max(0, int(std::floor((w.lo.y - base.y) / cell)));
        x1 = std::min(n - 1, int(std::floor((w.hi.x - base.x) / cell)));
        y1 = std::min(n - 1, int(std::floor((w.hi.y - base.y) / cell)));
    };
    for (auto& w : walls) {
        int x0, y0, x1, y1;
        cellRange(w, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++start[size_t(y) * n + x + 1];
    }
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    items.assign(size_t(start.back()), 0);
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < walls.size(); ++i) {
            int x0, y0, x1, y1;
            cellRange(walls[i], x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) items[size_t(fill[size_t(y) * n + x]++)] = int(i);
        }
    }
    // Index of a gathered wall containing p, -1 when none, -2 when p lies where only the physics world knows.
    auto containing = [&](Vec2 p) -> int {
        int cx = int(std::floor((p.x - base.x) / cell)), cy = int(std::floor((p.y - base.y) / cell));
        if (cx < 1 || cy < 1 || cx >= n - 1 || cy >= n - 1 || !nonConvex.empty()) return -2;
        size_t c = size_t(cy) * n + cx;
        for (int i = start[c]; i < start[c + 1]; ++i)
            if (walls[size_t(items[size_t(i)])].Contains(p)) return items[size_t(i)];
        return -1;
    };

    float angle = fovAngle;
    const float step = fov / float(rayCount);
    for (int k = 0; k <= rayCount; ++k) {
        Vec2 d{math::Cos(angle * kDegToRad), math::Sin(angle * kDegToRad)};
        RaycastHit2D hit = Physics2D::Raycast(o, d, viewDistance, tileMask);
        Vec3 end;
        if (hit) {
            // Same probe sequence as the literal walk (same float accumulation), skipping the queries of the
            // probes known to lie inside a convex wall.
            Vec2 probe = hit.point + d * 0.01f;
            int s = 0;
            // The first probe normally lies in the wall the ray hit: no lookup needed for it.
            if (int w = nonConvex.empty() ? wallOf(hit.collider) : -1; w >= 0 && walls[size_t(w)].Contains(probe)) {
                float exit = walls[size_t(w)].Exit(probe, d);
                int m = std::max(1, int(std::floor(exit / wallAccuracy)) + 1);
                probe += d * (wallAccuracy * float(m));
                s += m;
            }
            for (; s < kMaxWalkSteps; ++s) {
                int w = containing(probe);
                if (w == -1) break;
                if (w == -2) {
                    if (!Physics2D::OverlapPoint(probe, tileMask)) break;
                    probe += d * wallAccuracy;
                    continue;
                }
                // Jump straight to the first step past this wall's far side.
                float exit = walls[size_t(w)].Exit(probe, d);
                int m = std::max(1, int(std::floor(exit / wallAccuracy)) + 1);
                probe += d * (wallAccuracy * float(m));
                s += m;
            }
            end = {probe.x, probe.y, 0};
        } else {
            end = {origin.x + d.x * viewDistance, origin.y + d.y * viewDistance, origin.z};
        }
        m.vertices[size_t(k) + 1] = end;
        if (k >= 1) {
            m.triangles.push_back(0);
            m.triangles.push_back(k);
            m.triangles.push_back(k + 1);
        }
        angle -= step;
    }
}

void PlayerFieldOfView::Awake() {
    fov = FindObjectOfType<FieldOfView>();
    if (!fov && enabled()) Log::Error("Count not find FieldOfView!", this);
}

void PlayerFieldOfView::Update() {
    if (fov) fov->SetOrigin(gameObject()->position());
}

}  // namespace game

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

}  // namespace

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
    // The fan's mesh and the fast builder's grid (about (2 * viewDistance)^2 cells) are allocated every
    // frame.
    if (rayCount < 1 || rayCount > 10000) return "rayCount: must be in [1, 10000]";
    if (!(viewDistance > 0 && viewDistance <= 256)) return "viewDistance: must be in (0, 256]";
    return {};
}

void FieldOfView::Start() {
    mesh_ = ConeMesh{};
    origin = {0, 0, 0};
}

void FieldOfView::LateUpdate() {
    if (useReference)
        BuildReference(mesh_);
    else
        BuildFast(mesh_);
    PushToRenderer();
}

void FieldOfView::PushToRenderer() {
    // The mesh holder on this object shows the cone; its vertices are world points, so the object stays at
    // the origin.
    if (auto* r = GetComponent<MeshRenderer2D>()) r->SetMesh(mesh_.vertices, mesh_.triangles);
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

namespace {
constexpr int kSectorRays = 16;  // rays per sector of the filing
constexpr float kGatherMargin =
    2.0f;  // walls gathered beyond viewDistance, for probes walking on through them

// atan2 in degrees within 1e-4 degrees, cheap: the filing pads by more than that.
float RoughAngle(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = std::max(ax, ay), lo = std::min(ax, ay);
    if (hi == 0) return 0;
    const float t = lo / hi, t2 = t * t;
    float a = t * (0.99997726f +
                   t2 * (-0.33262347f +
                         t2 * (0.19354346f + t2 * (-0.11643287f + t2 * (0.05265332f + t2 * -0.01172120f)))));
    if (ay > ax) a = 1.57079633f - a;
    if (x < 0) a = 3.14159265f - a;
    if (y < 0) a = -a;
    return a * 57.2957795f;
}
}  // namespace

// Files every gathered piece under the rays whose angles its bounds span (padded by more than the angles'
// rounding), nearest pieces first in each sector.
void FieldOfView::FileWalls(Scratch& sc, Vec2 o) const {
    const ColliderSnapshot& w = sc.walls;
    const int n = w.Count();
    const float step = fov / float(rayCount);
    const float top = std::max(std::fabs(fovAngle), std::fabs(fovAngle - fov));
    // The running angle drifts from fovAngle - k * step by at most half an ulp a ray.
    const float drift = float(rayCount + 1) * top * 6e-8f;
    const float pad = 1.5f * std::fabs(step) + drift + 0.05f;
    const bool sweep = std::isfinite(step) && std::fabs(step) > 1e-6f;
    const float aLo = std::min(fovAngle, fovAngle - fov), aHi = std::max(fovAngle, fovAngle - fov);
    sc.spans.clear();
    sc.near.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Vec2 lo = w.Min(i), hi = w.Max(i);
        const float dx = std::max({lo.x - o.x, 0.0f, o.x - hi.x}),
                    dy = std::max({lo.y - o.y, 0.0f, o.y - hi.y});
        sc.near[size_t(i)] = std::sqrt(dx * dx + dy * dy);
        // Around the origin every angle may meet it.
        if (!sweep || sc.near[size_t(i)] < 1e-3f) {
            sc.spans.push_back({i, 0, rayCount, 0});
            continue;
        }
        const Vec2 corners[4] = {lo - o, Vec2{hi.x, lo.y} - o, hi - o, Vec2{lo.x, hi.y} - o};
        const float a0 = RoughAngle(corners[0].y, corners[0].x);
        float dMin = 0, dMax = 0;
        for (int c = 1; c < 4; ++c) {
            float d = RoughAngle(corners[c].y, corners[c].x) - a0;
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            dMin = std::min(dMin, d);
            dMax = std::max(dMax, d);
        }
        const float from = a0 + dMin - pad, to = a0 + dMax + pad;
        // Each turn of the fan that the span falls in.
        for (float turn = std::ceil((aLo - to) / 360.0f); turn * 360.0f + from <= aHi; turn += 1) {
            const float k0 = (fovAngle - (to + turn * 360.0f)) / step,
                        k1 = (fovAngle - (from + turn * 360.0f)) / step;
            const int first = std::max(0, int(std::ceil(std::min(k0, k1)))),
                      last = std::min(rayCount, int(std::floor(std::max(k0, k1))));
            if (first <= last) sc.spans.push_back({i, first, last, sc.near[size_t(i)]});
        }
    }
    // Nearest first (ties by the order taken: the same for the same world), then filed by sector.
    std::stable_sort(sc.spans.begin(), sc.spans.end(),
                     [](const Scratch::Entry& a, const Scratch::Entry& b) { return a.near < b.near; });
    const int sectors = rayCount / kSectorRays + 1;
    sc.sectorStart.assign(size_t(sectors) + 1, 0);
    for (const auto& e : sc.spans)
        for (int s = e.k0 / kSectorRays; s <= e.k1 / kSectorRays; ++s) ++sc.sectorStart[size_t(s) + 1];
    for (size_t s = 1; s < sc.sectorStart.size(); ++s) sc.sectorStart[s] += sc.sectorStart[s - 1];
    sc.entries.resize(size_t(sc.sectorStart.back()));
    sc.order.assign(sc.sectorStart.begin(), sc.sectorStart.end() - 1);
    for (const auto& e : sc.spans)
        for (int s = e.k0 / kSectorRays; s <= e.k1 / kSectorRays; ++s)
            sc.entries[size_t(sc.order[size_t(s)]++)] = e;
}

void FieldOfView::BuildFast(ConeMesh& m) const {
    BeginMesh(m, rayCount, origin);
    TriggersOff off;
    Scratch& sc = scratch_;
    const Vec2 o{origin.x, origin.y};
    if (sc.dirsRays != rayCount || sc.dirsFovAngle != fovAngle || sc.dirsFov != fov) {
        sc.dirs.resize(size_t(rayCount) + 1);
        float angle = fovAngle;
        const float step = fov / float(rayCount);
        for (int k = 0; k <= rayCount; ++k) {
            sc.dirs[size_t(k)] = {math::Cos(angle * kDegToRad), math::Sin(angle * kDegToRad)};
            angle -= step;
        }
        sc.dirsRays = rayCount;
        sc.dirsFovAngle = fovAngle;
        sc.dirsFov = fov;
    }
    const float gather = viewDistance + kGatherMargin;
    sc.walls.Take(o - Vec2{gather, gather}, o + Vec2{gather, gather}, tileMask);
    FileWalls(sc, o);
    const ColliderSnapshot& walls = sc.walls;

    const float reachable = viewDistance * (1 + 1e-5f) + 1e-4f;
    for (int k = 0; k <= rayCount; ++k) {
        const Vec2 d = sc.dirs[size_t(k)];
        const int sector = k / kSectorRays;
        const Scratch::Entry* first = sc.entries.data() + sc.sectorStart[size_t(sector)];
        const Scratch::Entry* last = sc.entries.data() + sc.sectorStart[size_t(sector) + 1];
        sc.hitPieces.clear();
        sc.hitReach.clear();
        for (const Scratch::Entry* e = first; e != last && e->near <= reachable; ++e)
            if (k >= e->k0 && k <= e->k1) {
                sc.hitPieces.push_back(e->piece);
                // The cast's distances are rounded: a hit may come a hair before the bounds.
                sc.hitReach.push_back(e->near * (1 - 1e-5f) - 1e-4f);
            }
        RaycastHit2D hit = walls.Raycast(o, d, viewDistance, sc.hitPieces.data(), int(sc.hitPieces.size()),
                                         sc.hitReach.data());
        Vec3 end;
        if (hit) {
            // The probe sequence of the literal walk, to the bit: probe + d * wallAccuracy, step after step.
            // Only the steps where it may leave the wall it is in are tested.
            Vec2 probe = hit.point + d * 0.01f;
            const Vec2 stride = d * wallAccuracy;
            int s = 0;
            while (s < kMaxWalkSteps) {
                if (!walls.Covers(probe)) {
                    // Beyond the gathered walls: ask the world, as the literal walk does.
                    if (!Physics2D::OverlapPoint(probe, tileMask)) break;
                    probe += stride;
                    ++s;
                    continue;
                }
                // The piece holding the probe; pieces nearer than their `near` cannot hold it.
                const float far = Vec2::Distance(probe, o) * (1 + 1e-5f) + 1e-4f;
                int holder = -1;
                for (const Scratch::Entry* e = first; e != last && e->near <= far; ++e) {
                    if (k < e->k0 || k > e->k1) continue;
                    const Vec2 lo = walls.Min(e->piece), hi = walls.Max(e->piece);
                    if (probe.x < lo.x || probe.x > hi.x || probe.y < lo.y || probe.y > hi.y) continue;
                    if (walls.Contains(e->piece, probe)) {
                        holder = e->piece;
                        break;
                    }
                }
                if (holder < 0) break;
                // Steps that surely stay inside (one step short of the exit), then single steps out.
                const int sure =
                    std::min(kMaxWalkSteps - s,
                             std::max(0, int(walls.ExitDistance(holder, probe, d) / wallAccuracy) - 1));
                const Vec2 before = probe;
                for (int i = 0; i < sure; ++i) probe += stride;
                if (sure > 0 && !walls.Contains(holder, probe)) {
                    probe = before;  // the guess overshot (never seen): walk it step by step
                } else {
                    s += sure;
                }
                while (s < kMaxWalkSteps && walls.Contains(holder, probe)) {
                    probe += stride;
                    ++s;
                }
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

/*
 * Builds the openings of the darkness from triangles. Append thins a fan if it can, copies the
 * triangles as fully open, then finds the outline and lays a fading strip along it. The work
 * arrays are members reused from call to call, so one object cannot serve two calls at once.
 */
#include "platform/render/DarknessMesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {
namespace {
// Distance from p to the segment a-b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // Clamping t measures to the nearer end when p lies beyond the segment; a zero-length segment
    // measures to a.
    float t = len2 > 0 ? math::Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.0f;
    return (a + ab * t - p).Magnitude();
}
constexpr int kMaxRun = 64;  // bounds the work on long straight runs
}  // namespace

bool DarknessMesh::ReduceFan(const std::vector<Vertex2D>& v, const std::vector<int>& tris) {
    const size_t n = tris.size() / 3;
    if (n < 2) return false;
    const int c = tris[0];
    chain_.clear();
    chain_.push_back(tris[1]);
    for (size_t t = 0; t < n; ++t) {
        // Each triangle must start at the centre and continue where the last one ended: (0,1,2),
        // (0,2,3) gives the chain 1, 2, 3.
        if (tris[3 * t] != c || tris[3 * t + 1] != chain_.back()) return false;
        chain_.push_back(tris[3 * t + 2]);
    }
    auto at = [&](int i) { return Vec2{v[i].x, v[i].y}; };
    reduced_.clear();
    size_t anchor = 0;
    // Emits one triangle from the anchor to chain_[k], which becomes the next anchor. Four chain
    // points on a line reach this only once, after the loop, so three triangles become one.
    auto keep = [&](size_t k) {
        reduced_.insert(reduced_.end(), {c, chain_[anchor], chain_[k]});
        anchor = k;
    };
    for (size_t j = 2; j < chain_.size(); ++j) {
        bool fits = j - anchor <= size_t(kMaxRun);
        for (size_t k = anchor + 1; fits && k < j; ++k)
            fits = SegmentDistance(at(chain_[k]), at(chain_[anchor]), at(chain_[j])) <= kTolerance;
        // Point j broke the run, so it ends at j - 1, the last end point that passed.
        if (!fits) keep(j - 1);
    }
    keep(chain_.size() - 1);
    return true;
}

void DarknessMesh::Append(const std::vector<Vertex2D>& verts, const std::vector<int>& triangles, float edgePx,
                          DarknessDraw& out) {
    const std::vector<int>& tris = ReduceFan(verts, triangles) ? reduced_ : triangles;
    // out.cut may already hold other meshes: with 10 vertices there, index 2 is written as 12.
    const int base = int(out.cut.size());
    for (const auto& v : verts) out.cut.push_back({v.x, v.y, {1, 1, 1, 1}, 0, 0});
    for (int i : tris) out.solid.push_back(base + i);
    if (edgePx <= 0.5f || tris.size() < 3) return;

    // Vertices at the same place are one vertex for the outline: a full-circle fan closes where its first and
    // last rays meet, and that seam must not get a soft edge.
    canon_.resize(verts.size());
    {
        std::unordered_map<uint64_t, int> at;
        at.reserve(verts.size());
        for (size_t i = 0; i < verts.size(); ++i) {
            // Within a thousandth of a pixel counts as the same place.
            auto xq = uint32_t(int32_t(std::lround(verts[i].x * 1000.0f)));
            auto yq = uint32_t(int32_t(std::lround(verts[i].y * 1000.0f)));
            // emplace keeps an existing entry, so coinciding vertices all map to the lowest index.
            // The unsigned halves stop a negative y from spilling into the x bits.
            canon_[i] = at.emplace(uint64_t(xq) << 32 | yq, int(i)).first->second;
        }
    }
    edges_.clear();
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            int a = canon_[tris[t + k]], b = canon_[tris[t + (k + 1) % 3]], c = canon_[tris[t + (k + 2) % 3]];
            // Both ends merged into one vertex, so the edge has no direction and no normal.
            if (a == b) continue;
            auto lo = uint64_t(uint32_t(std::min(a, b))), hi = uint64_t(uint32_t(std::max(a, b)));
            // Smaller index first, so 3-7 and 7-3 get the same key whichever way their triangles
            // wind.
            edges_.push_back({lo << 32 | hi, a, b, c});
        }
    // Brings equal keys together, so the length of a run is the number of triangles sharing that
    // edge.
    std::sort(edges_.begin(), edges_.end(), [](const Edge& x, const Edge& y) { return x.key < y.key; });

    normals_.assign(verts.size(), Vec2{});
    edgeNormals_.assign(verts.size(), Vec2{});
    outerIndex_.assign(verts.size(), -1);
    auto edgeNormal = [&](const Edge& e) {
        Vec2 a{verts[e.a].x, verts[e.a].y}, b{verts[e.b].x, verts[e.b].y};
        Vec2 c{verts[e.opposite].x, verts[e.opposite].y};
        Vec2 n = Vec2{-(b.y - a.y), b.x - a.x}.Normalized();
        if (Vec2::Dot(n, c - a) > 0) n = -n;  // away from the triangle
        return n;
    };
    auto forOutline = [&](auto&& fn) {
        for (size_t i = 0; i < edges_.size();) {
            size_t j = i + 1;
            while (j < edges_.size() && edges_[j].key == edges_[i].key) ++j;
            if (j - i == 1) fn(edges_[i]);
            i = j;
        }
    };
    forOutline([&](const Edge& e) {
        Vec2 n = edgeNormal(e);
        normals_[e.a] += n;
        normals_[e.b] += n;
        // The last edge to write wins. Where two outline edges meet, their averaged normal makes
        // the same angle with both, so either one serves for the mitre.
        edgeNormals_[e.a] = n;
        edgeNormals_[e.b] = n;
    });
    for (size_t i = 0; i < verts.size(); ++i) {
        Vec2 n = normals_[i];
        float len = n.Magnitude();
        // Interior and merged vertices have no normal, and opposite normals cancel out; the index
        // stays -1 and the strip skips edges ending there.
        if (len < 1e-4f) continue;
        n = n / len;
        // Mitre: the strip keeps its width across each edge at a corner; limited so sharp corners stay short.
        float reach = edgePx / std::max(Vec2::Dot(n, edgeNormals_[i]), 0.35f);
        // At a square corner the dot product is about 0.707, so the reach is 1.41 times edgePx;
        // the 0.35 limit caps it at about 2.86 times.
        outerIndex_[i] = int(out.cut.size());
        out.cut.push_back({verts[i].x + n.x * reach, verts[i].y + n.y * reach, {1, 1, 1, 0}, 0, 0});
    }
    forOutline([&](const Edge& e) {
        int oa = outerIndex_[e.a], ob = outerIndex_[e.b];
        if (oa < 0 || ob < 0) return;
        int a = base + e.a, b = base + e.b;
        // Two triangles per edge: a and b have alpha 1, oa and ob alpha 0, which makes the fade.
        out.soft.insert(out.soft.end(), {a, b, ob, a, ob, oa});
    });
}

}  // namespace eng

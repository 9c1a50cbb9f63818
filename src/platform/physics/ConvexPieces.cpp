/*
 * Cuts a polygon outline into convex pieces with a bounded number of corners. The outline is
 * cleaned, turned counter-clockwise and kept whole if it already qualifies; otherwise it is
 * ear-clipped into triangles, which are then merged greedily over shared edges. Triangles hold
 * indices into the cleaned outline, so a shared edge is found by comparing integers. One tolerance
 * serves all these steps; it grows with the square of the larger extent because Turn yields an
 * area. ConvexAsIs repeats the same tests without allocating, so the two must change together.
 */
#include "platform/physics/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Turn at b on the way a -> b -> c: positive for a left (convex, counter-clockwise) turn.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, c - b);
}

// Drops repeated and collinear corners; `tol` is an area tolerance.
std::vector<Vec2> Clean(std::vector<Vec2> p, float tol) {
    // Removing a corner gives its neighbours new turns, so passes repeat until one of them removes
    // nothing.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // For (0,0), (1,0), (2,0) the turn at the middle corner is 1*0 - 0*1 = 0, so that
            // corner is dropped.
            if ((b - a).SqrMagnitude() <= tol * 1e-3f || std::fabs(Turn(a, b, c)) <= tol) {
                p.erase(p.begin() + long(i));
                changed = true;
                // The next corner has slid into slot i and must be tested too. At i == 0 the
                // unsigned index wraps, and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return p;
}

// Needs a, b, c counter-clockwise. A point on an edge, or outside it by no more than the
// tolerance, counts as inside, so a corner lying on the cut would block the ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float tol) {
    return Turn(a, b, p) >= -tol && Turn(b, c, p) >= -tol && Turn(c, a, p) >= -tol;
}

// Ear clipping on a counter-clockwise outline; returns triangles as index triples.
std::vector<std::vector<int>> Triangulate(const std::vector<Vec2>& v, float tol) {
    std::vector<int> idx(v.size());
    for (size_t i = 0; i < v.size(); ++i) idx[i] = int(i);
    std::vector<std::vector<int>> tris;
    // One index leaves per round, so the loop ends after n - 3 rounds whatever the outline looks
    // like. The last triangle is handled after the loop.
    while (idx.size() > 3) {
        size_t n = idx.size();
        long ear = -1;
        float bestTurn = -1e30f;
        long bestConvex = -1;
        for (size_t i = 0; i < n && ear < 0; ++i) {
            int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
            float t = Turn(v[a], v[b], v[c]);
            if (t <= tol) continue;
            if (t > bestTurn) {
                bestTurn = t;
                bestConvex = long(i);
            }
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                int q = idx[k];
                if (q == a || q == b || q == c) continue;
                // Where an outline touches itself, two indices share a position. Such a twin lies
                // on the triangle's corner and would otherwise block a usable ear.
                if (v[q] == v[a] || v[q] == v[b] || v[q] == v[c]) continue;
                if (InTriangle(v[q], v[a], v[b], v[c], tol)) empty = false;
            }
            if (empty) ear = long(i);
        }
        // A self-crossing outline may have no clean ear: clip the sharpest convex corner to make progress.
        if (ear < 0) ear = bestConvex >= 0 ? bestConvex : 0;
        size_t i = size_t(ear);
        int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
        // A corner clipped as a last resort may be flat or reflex; it is then removed without
        // giving a triangle.
        if (Turn(v[a], v[b], v[c]) > tol) tris.push_back({a, b, c});
        idx.erase(idx.begin() + long(i));
    }
    if (idx.size() == 3 && Turn(v[idx[0]], v[idx[1]], v[idx[2]]) > tol) tris.push_back(idx);
    return tris;
}

// Convex (collinear corners allowed) with at most `maxVertices` real corners.
bool Acceptable(const std::vector<int>& piece, const std::vector<Vec2>& v, int maxVertices, float tol) {
    size_t n = piece.size();
    int corners = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = Turn(v[piece[(i + n - 1) % n]], v[piece[i]], v[piece[(i + 1) % n]]);
        if (t < -tol) return false;
        // Collinear corners do not count towards the limit because Clean takes them out of the
        // finished piece.
        if (t > tol) ++corners;
    }
    return corners <= maxVertices;
}

// Joins two pieces over a shared edge when the union stays convex and small enough (Hertel-Mehlhorn).
bool TryMerge(std::vector<int>& pi, const std::vector<int>& pj, const std::vector<Vec2>& v, int maxVertices,
              float tol, std::vector<int>& out) {
    size_t ni = pi.size(), nj = pj.size();
    for (size_t x = 0; x < ni; ++x) {
        int a = pi[x], b = pi[(x + 1) % ni];
        for (size_t y = 0; y < nj; ++y) {
            // Both pieces wind the same way, so an edge that runs a -> b in one runs b -> a in the
            // other.
            if (pj[y] != b || pj[(y + 1) % nj] != a) continue;
            out.clear();
            // pi from b round to a, then pj strictly between a and b.
            for (size_t k = 0; k < ni; ++k) out.push_back(pi[(x + 1 + k) % ni]);
            // Starts at 2 because pj[y] and pj[y + 1] are b and a, already copied from pi. Merging
            // {0,1,2} with {0,2,3} over the edge 2 -> 0 gives 0, 1, 2 and then 3.
            for (size_t k = 2; k < nj; ++k) out.push_back(pj[(y + k) % nj]);
            if (Acceptable(out, v, maxVertices, tol)) return true;
        }
    }
    return false;
}

}  // namespace

// Shoelace sum: the counter-clockwise unit square gives 2, the same square wound clockwise gives
// -2.
float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a;
}

// Even-odd test: each edge crossed to the right of p flips the answer, after a separate check for
// points on the outline.
bool PointInPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    size_t n = poly.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = poly[j], b = poly[i];
        Vec2 e = b - a;
        float len2 = e.SqrMagnitude();
        // On the outline counts as inside.
        if (len2 > 0) {
            float t = Vec2::Dot(p - a, e) / len2;
            if (t >= 0 && t <= 1 && (a + e * t - p).SqrMagnitude() <= 1e-12f * (1 + len2)) return true;
        }
        // Strict on both sides, so a corner exactly at p.y belongs to one half-plane and is not
        // counted twice. It also rules out horizontal edges, which keeps the division below from
        // being by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            float xCross = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < xCross) inside = !inside;
        }
    }
    return inside;
}

// `out` must not be the same array as `p`: for a clockwise input the copy runs backwards and would
// read corners it has already overwritten.
bool ConvexAsIs(const Vec2* p, int n, int maxVertices, Vec2* out) {
    if (n < 3 || n > maxVertices) return false;
    // The same tolerance, cleaning test and orientation as ConvexPieces, without the copies.
    Vec2 lo = p[0], hi = p[0];
    for (int i = 0; i < n; ++i) {
        lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y)};
        hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y)};
    }
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    float tol = 1e-6f * extent * extent;
    int left = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        float t = Turn(a, b, c);
        if ((b - a).SqrMagnitude() <= tol * 1e-3f || std::fabs(t) <= tol) return false;  // Clean would drop b
        left += t > 0;
    }
    float area2 = 0;
    for (int i = 0; i < n; ++i) area2 += Cross(p[i], p[(i + 1) % n]);
    const bool reverse = area2 < 0;
    // Convex: every turn goes the way of the winding.
    if (left != (reverse ? 0 : n)) return false;
    for (int i = 0; i < n; ++i) out[i] = reverse ? p[n - 1 - i] : p[i];
    return true;
}

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon, int maxVertices) {
    if (polygon.size() < 3) return {};
    Vec2 lo = polygon[0], hi = polygon[0];
    for (Vec2 p : polygon) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    float tol = 1e-6f * extent * extent;
    std::vector<Vec2> v = Clean(polygon, tol);
    if (v.size() < 3) return {};
    // Acceptable, Triangulate and TryMerge read a positive turn as convex, so the winding must be
    // settled before them.
    if (SignedArea2(v) < 0) std::reverse(v.begin(), v.end());

    std::vector<int> whole(v.size());
    for (size_t i = 0; i < v.size(); ++i) whole[i] = int(i);
    std::vector<std::vector<int>> pieces;
    if (Acceptable(whole, v, maxVertices, tol)) {
        pieces.push_back(whole);
    } else {
        pieces = Triangulate(v, tol);
        std::vector<int> merged;
        // A merge erases a piece and may make the grown one fit an earlier neighbour, so the
        // search starts over. Each merge leaves one piece fewer, which bounds the loop.
        for (bool again = true; again;) {
            again = false;
            for (size_t i = 0; i < pieces.size() && !again; ++i)
                for (size_t j = i + 1; j < pieces.size() && !again; ++j)
                    if (TryMerge(pieces[i], pieces[j], v, maxVertices, tol, merged)) {
                        pieces[i] = merged;
                        pieces.erase(pieces.begin() + long(j));
                        again = true;
                    }
        }
    }
    std::vector<std::vector<Vec2>> out;
    for (auto& piece : pieces) {
        std::vector<Vec2> pts;
        for (int i : piece) pts.push_back(v[i]);
        // A corner of the whole outline can be collinear within a single piece, so the pieces are
        // cleaned again.
        pts = Clean(pts, tol);
        if (pts.size() >= 3) out.push_back(std::move(pts));
    }
    return out;
}

}  // namespace eng

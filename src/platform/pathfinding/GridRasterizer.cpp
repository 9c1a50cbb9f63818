#include "platform/pathfinding/GridRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::GridRaster {
namespace {

float SqrDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.SqrMagnitude();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).SqrMagnitude();
}

// Even-odd rule; holds for convex and concave outlines alike.
bool Inside(const Vec2* pts, size_t n, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = pts[i], b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool NearBoundary(const Vec2* pts, size_t n, bool closed, float inflate2, Vec2 p) {
    if (inflate2 <= 0) return false;
    size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i)
        if (SqrDistanceToSegment(p, pts[i], pts[(i + 1) % n]) < inflate2) return true;
    return n == 1 && (p - pts[0]).SqrMagnitude() < inflate2;
}

bool IsConvex(const Vec2* pts, size_t n) {
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Node range whose centres may lie in [lo, hi] along one axis, widened by one node against rounding and
// clipped to the grid; empty when hi < lo. Floors by hand: without SSE4.1 std::floor is a library call, and
// this runs twice per row of every shape.
void NodeRange(float lo, float hi, float origin, float size, int count, int& first, int& last) {
    float a = (lo - origin) / size - 0.5f, b = (hi - origin) / size - 0.5f;
    if (!(a <= b)) {  // empty, or not finite
        first = 0;
        last = -1;
        return;
    }
    a = std::clamp(a, -2.0f, float(count) + 1);
    b = std::clamp(b, -2.0f, float(count) + 1);
    int fa = int(a), cb = int(b);  // truncation; then floor a and ceil b
    if (float(fa) > a) --fa;
    if (float(cb) < b) ++cb;
    first = std::max(fa, 0);
    last = std::min(cb, count - 1);
}

// Blocks the nodes of row `y` between `first` and `last` that `covers` accepts. When the covered part of the
// row is known to be one interval, only its ends are tested and the middle is filled at once.
// Returns the span blocked (empty when its end comes before its start; unused without `interval`).
template <class Covers>
std::pair<int, int> FillRow(GridGraph& graph, int y, int first, int last, bool interval,
                            const Covers& covers) {
    if (first > last) return {0, -1};
    const float oy = graph.NodePosition({0, y}).y;
    auto test = [&](int x) { return covers(Vec2{graph.NodePosition({x, y}).x, oy}); };
    if (!interval) {
        for (int x = first; x <= last; ++x)
            if (test(x)) graph.SetWalkable({x, y}, false);
        return {0, -1};
    }
    int lo = first, hi = last;
    while (lo <= hi && !test(lo)) ++lo;
    while (hi >= lo && !test(hi)) --hi;
    graph.BlockSpan(y, lo, hi);
    return {lo, hi};
}

// The x extent of a convex outline (or a single segment, n == 2) within the strip [y0, y1].
bool StripExtent(const Vec2* pts, size_t n, bool closed, float y0, float y1, float& xmin, float& xmax) {
    xmin = INFINITY;
    xmax = -INFINITY;
    auto add = [&](float x) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
    };
    size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < n; ++i)
        if (pts[i].y >= y0 && pts[i].y <= y1) add(pts[i].x);
    for (size_t i = 0; i < edges; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        for (float yl : {y0, y1})
            if ((a.y < yl) != (b.y < yl)) add(a.x + (b.x - a.x) * (yl - a.y) / (b.y - a.y));
    }
    return xmin <= xmax;
}

// An outline of four corners joined by axis-aligned edges (boxes at quarter turns: the game's walls).
bool AxisAlignedRect(const Vec2* pts, size_t n, Vec2& lo, Vec2& hi) {
    if (n != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % 4], c = pts[(i + 2) % 4];
        const bool ab = a.x == b.x, bc = b.y == c.y;  // vertical then horizontal, or the other way round
        if (!((ab && bc) || (a.y == b.y && b.x == c.x))) return false;
    }
    lo = hi = pts[0];
    for (size_t i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y)};
        hi = {std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y)};
    }
    return true;
}

// A grown axis-aligned rectangle is a rounded rectangle: each row's span follows from the row's distance to
// the rectangle in closed form, so only the two end nodes are checked.
void Rect(GridGraph& graph, Vec2 lo, Vec2 hi, float inflate) {
    const float r = std::max(inflate, 0.0f), r2 = r * r;
    const float s = graph.nodeSize();
    const Vec2 o = graph.origin();
    auto covers = [&](Vec2 p) {
        const float dx = std::max({lo.x - p.x, p.x - hi.x, 0.0f}),
                    dy = std::max({lo.y - p.y, p.y - hi.y, 0.0f});
        if (r2 <= 0) return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        return dx * dx + dy * dy < r2;
    };
    int y0, y1;
    NodeRange(lo.y - r, hi.y + r, o.y, s, graph.height(), y0, y1);
    // Rows whose centres lie within the rectangle's own height are all covered alike (the test then
    // depends on x alone): the first one's span serves the others.
    bool inner = false;
    std::pair<int, int> innerSpan;
    for (int y = y0; y <= y1; ++y) {
        const float py = graph.NodePosition({0, y}).y;
        const float dy = std::max({lo.y - py, py - hi.y, 0.0f});
        if (dy >= r && (r > 0 || dy > 0)) continue;
        if (dy == 0 && inner) {
            graph.BlockSpan(y, innerSpan.first, innerSpan.second);
            continue;
        }
        const float ext = std::sqrt(std::max(r2 - dy * dy, 0.0f));
        int x0, x1;
        NodeRange(lo.x - ext, hi.x + ext, o.x, s, graph.width(), x0, x1);
        const std::pair<int, int> span = FillRow(graph, y, x0, x1, true, covers);
        if (dy == 0) {
            inner = true;
            innerSpan = span;
        }
    }
}

// Convex outlines and single segments: each row's covered part is one interval.
void Convex(GridGraph& graph, const Vec2* pts, size_t n, bool closed, float inflate) {
    const float r = std::max(inflate, 0.0f), r2 = r * r;
    float ymin = pts[0].y, ymax = pts[0].y;
    for (size_t i = 1; i < n; ++i) {
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    const float s = graph.nodeSize();
    const Vec2 o = graph.origin();
    int y0, y1;
    NodeRange(ymin - r, ymax + r, o.y, s, graph.height(), y0, y1);
    auto covers = [&](Vec2 p) {
        return (closed && Inside(pts, n, p)) || NearBoundary(pts, n, closed, r2, p);
    };
    for (int y = y0; y <= y1; ++y) {
        const float py = graph.NodePosition({0, y}).y;
        float xmin, xmax;
        if (!StripExtent(pts, n, closed, py - r, py + r, xmin, xmax)) continue;
        int x0, x1;
        NodeRange(xmin - r, xmax + r, o.x, s, graph.width(), x0, x1);
        FillRow(graph, y, x0, x1, true, covers);
    }
}

}  // namespace

bool CircleCovers(Vec2 center, float radius, float inflate, Vec2 p) {
    const float rr = radius + std::max(inflate, 0.0f);
    return (p - center).SqrMagnitude() < rr * rr;
}

bool PolygonCovers(std::span<const Vec2> outline, float inflate, Vec2 p) {
    if (outline.empty()) return false;
    const float r = std::max(inflate, 0.0f);
    return Inside(outline.data(), outline.size(), p) ||
           NearBoundary(outline.data(), outline.size(), true, r * r, p);
}

void Circle(GridGraph& graph, Vec2 center, float radius, float inflate) {
    if (graph.Empty()) return;
    const float rr = radius + std::max(inflate, 0.0f);
    if (!(rr > 0)) return;
    const float s = graph.nodeSize();
    const Vec2 o = graph.origin();
    int y0, y1;
    NodeRange(center.y - rr, center.y + rr, o.y, s, graph.height(), y0, y1);
    auto covers = [&](Vec2 p) { return CircleCovers(center, radius, inflate, p); };
    for (int y = y0; y <= y1; ++y) {
        const float dy = graph.NodePosition({0, y}).y - center.y;
        const float half = std::sqrt(std::max(rr * rr - dy * dy, 0.0f));
        int x0, x1;
        NodeRange(center.x - half, center.x + half, o.x, s, graph.width(), x0, x1);
        FillRow(graph, y, x0, x1, true, covers);
    }
}

void Polygon(GridGraph& graph, std::span<const Vec2> outline, float inflate) {
    if (graph.Empty() || outline.empty()) return;
    const Vec2* pts = outline.data();
    const size_t n = outline.size();
    Vec2 lo, hi;
    if (AxisAlignedRect(pts, n, lo, hi)) {
        Rect(graph, lo, hi, inflate);
        return;
    }
    if (IsConvex(pts, n)) {
        Convex(graph, pts, n, true, inflate);
        return;
    }
    // Concave: a row may be covered in several pieces, so every node within the grown bounds is tested.
    const float r = std::max(inflate, 0.0f);
    lo = hi = pts[0];
    for (size_t i = 1; i < n; ++i) {
        lo = {std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y)};
        hi = {std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y)};
    }
    int x0, x1, y0, y1;
    NodeRange(lo.x - r, hi.x + r, graph.origin().x, graph.nodeSize(), graph.width(), x0, x1);
    NodeRange(lo.y - r, hi.y + r, graph.origin().y, graph.nodeSize(), graph.height(), y0, y1);
    auto covers = [&](Vec2 p) { return PolygonCovers(outline, inflate, p); };
    for (int y = y0; y <= y1; ++y) FillRow(graph, y, x0, x1, false, covers);
}

void Chain(GridGraph& graph, std::span<const Vec2> points, float inflate) {
    if (graph.Empty() || points.empty() || !(inflate > 0)) return;
    if (points.size() == 1) {
        Circle(graph, points[0], 0, inflate);
        return;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) Convex(graph, &points[i], 2, false, inflate);
}

}  // namespace eng::GridRaster

#pragma once
// Internal to the software backend: the pixel arithmetic and the triangle scan converter, on 32-bit pixels
// laid out as SDL's ARGB8888 (a << 24 | r << 16 | g << 8 | b). Plain C++ that compilers vectorise where the
// loops allow; no intrinsics.
//
// Triangles cover the pixels whose centres lie inside them, with a top-left rule on the edges, so that
// triangles sharing an edge (a fan) cover every pixel along it exactly once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng::soft {

using Px = uint32_t;

inline constexpr int A(Px p) {
    return int(p >> 24);
}
inline constexpr int R(Px p) {
    return int((p >> 16) & 0xFF);
}
inline constexpr int G(Px p) {
    return int((p >> 8) & 0xFF);
}
inline constexpr int B(Px p) {
    return int(p & 0xFF);
}
inline constexpr Px Pack(int a, int r, int g, int b) {
    return Px(a) << 24 | Px(r) << 16 | Px(g) << 8 | Px(b);
}
// x / 255 rounded, for x in [0, 255 * 255].
inline constexpr int Div255(int x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}
inline uint8_t U8(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// src over dst with coverage `a` (0..255) of the source colour.
inline Px Blend(Px dst, int r, int g, int b, int a) {
    const int k = 255 - a;
    return Pack(255, Div255(r * a + R(dst) * k), Div255(g * a + G(dst) * k), Div255(b * a + B(dst) * k));
}

// Colour (r, g, b) with coverage a laid over n pixels: Blend, byte for byte, four pixels a step (a loop the
// compiler vectorises).
inline void BlendSpan(Px* p, int n, int r, int g, int b, int a) {
    if (a <= 0 || n <= 0) return;
    const uint16_t k = uint16_t(255 - a);
    // ARGB8888 pixels are the bytes b, g, r, a.
    const uint16_t lane[4] = {uint16_t(b * a), uint16_t(g * a), uint16_t(r * a), uint16_t(255 * a)};
    uint16_t add[16];
    for (int j = 0; j < 16; ++j) add[j] = uint16_t(lane[j & 3] + 128);
    uint8_t* d = reinterpret_cast<uint8_t*>(p);
    const int bytes = n * 4;
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
        for (int j = 0; j < 16; ++j) {
            const uint16_t x = uint16_t(d[i + j] * k + add[j]);
            d[i + j] = uint8_t((x + (x >> 8)) >> 8);
        }
    for (; i < bytes; ++i) {
        const uint16_t x = uint16_t(d[i] * k + add[i & 15]);
        d[i] = uint8_t((x + (x >> 8)) >> 8);
    }
}

// Colour (r, g, b) over n pixels with coverage cover[i] (0..255) each.
inline void BlendCoverage(Px* p, int n, int r, int g, int b, const uint8_t* cover) {
    for (int i = 0; i < n; ++i) {
        const uint32_t a = cover[i], k = 255 - a, d = p[i];
        uint32_t rb = (d & 0xFF00FFu) * k + ((uint32_t(r) << 16 | uint32_t(b)) * a) + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t gg = ((d >> 8) & 0xFFu) * k + uint32_t(g) * a + 0x80u;
        gg = ((gg + (gg >> 8)) >> 8) & 0xFFu;
        p[i] = 0xFF000000u | rb | gg << 8;
    }
}

// The smallest whole number >= v (for |v| well inside the int range), without a library call.
inline int CeilInt(float v) {
    const int i = int(v);
    return float(i) < v ? i + 1 : i;
}

// A triangle's pixels, row by row: fn(y, x0, x1) for the pixels x0 <= x < x1 of row y, clipped to w x h.
template <class F>
void ScanTriangle(float ax, float ay, float bx, float by, float cx, float cy, int w, int h, F&& fn) {
    // Sorted by y (then x), so that the edge shared by two triangles is walked the same way in both.
    auto less = [](float x0, float y0, float x1, float y1) { return y0 < y1 || (y0 == y1 && x0 < x1); };
    if (less(bx, by, ax, ay)) std::swap(ax, bx), std::swap(ay, by);
    if (less(cx, cy, bx, by)) std::swap(bx, cx), std::swap(by, cy);
    if (less(bx, by, ax, ay)) std::swap(ax, bx), std::swap(ay, by);
    const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0 || !std::isfinite(area)) return;
    const float lim = 1e7f;  // keeps the int conversions safe; such coordinates are far off any screen
    if (std::fabs(ax) > lim || std::fabs(bx) > lim || std::fabs(cx) > lim || std::fabs(ay) > lim ||
        std::fabs(cy) > lim)
        return;
    // Rows whose centre lies in [ay, cy).
    const int y0 = std::max(0, CeilInt(ay - 0.5f)), y1 = std::min(h, CeilInt(cy - 0.5f));
    // x of the edge p-q (p above q) at height y: the slope and the product are the same whichever triangle
    // asks, so shared edges meet exactly.
    struct Edge {
        float px, py, slope;
        float At(float y) const { return px + slope * (y - py); }
    };
    auto make = [](float px, float py, float qx, float qy) {
        return Edge{px, py, qy == py ? 0.0f : (qx - px) / (qy - py)};
    };
    const Edge longEdge = make(ax, ay, cx, cy), top = make(ax, ay, bx, by), bottom = make(bx, by, cx, cy);
    const bool longOnLeft = area > 0;  // a-c runs left of b
    for (int y = y0; y < y1; ++y) {
        const float yc = float(y) + 0.5f;
        const float xl = longEdge.At(yc);
        const float xs = yc < by ? top.At(yc) : bottom.At(yc);
        const float left = longOnLeft ? xl : xs, right = longOnLeft ? xs : xl;
        const int x0 = std::max(0, CeilInt(std::max(left, -1.0f) - 0.5f));
        const int x1 = std::min(w, CeilInt(std::min(right, float(w) + 1) - 0.5f));
        if (x0 < x1) fn(y, x0, x1);
    }
}

// Storage ScanPolygon reuses from call to call.
struct PolygonScratch {
    struct Edge {
        float x0, y0, slope;
        int top, bottom;  // rows [top, bottom) whose centres it crosses
        int dir;
    };
    std::vector<Edge> edges;
    std::vector<int> active;
    std::vector<std::pair<float, int>> cross;
};

// A polygon's pixels (non-zero winding), row by row, as ScanTriangle gives them: fn(y, x0, x1). `xy` holds n
// points (x, y pairs), closed from the last to the first. A fan of triangles around one centre is this
// polygon through the centre and the fan's outer points, and costs a few crossings a row instead of a setup
// per sliver.
template <class F>
void ScanPolygon(const float* xy, int n, int w, int h, PolygonScratch& s, F&& fn) {
    if (n < 3) return;
    auto& edges = s.edges;
    edges.clear();
    int ymin = h, ymax = 0;
    for (int i = 0; i < n; ++i) {
        float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
        if (ay == by) continue;
        int dir = 1;
        if (by < ay) std::swap(ax, bx), std::swap(ay, by), dir = -1;
        const int top = std::max(0, CeilInt(std::max(ay, -1.0f) - 0.5f));
        const int bottom = std::min(h, CeilInt(std::min(by, float(h) + 1) - 0.5f));
        if (top >= bottom) continue;
        edges.push_back({ax, ay, (bx - ax) / (by - ay), top, bottom, dir});
        ymin = std::min(ymin, top), ymax = std::max(ymax, bottom);
    }
    std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.top < b.top; });
    auto& active = s.active;
    auto& cross = s.cross;
    active.clear();
    size_t next = 0;
    for (int y = ymin; y < ymax; ++y) {
        while (next < edges.size() && edges[next].top <= y) active.push_back(int(next++));
        std::erase_if(active, [&](int e) { return edges[size_t(e)].bottom <= y; });
        const float yc = float(y) + 0.5f;
        cross.clear();
        for (int e : active) {
            const auto& ed = edges[size_t(e)];
            cross.push_back({ed.x0 + ed.slope * (yc - ed.y0), ed.dir});
        }
        std::sort(cross.begin(), cross.end(), [](auto& a, auto& b) { return a.first < b.first; });
        int winding = 0;
        for (size_t k = 0; k + 1 < cross.size(); ++k) {
            winding += cross[k].second;
            if (winding == 0) continue;
            const int x0 = std::max(0, CeilInt(std::max(cross[k].first, -1.0f) - 0.5f));
            const int x1 = std::min(w, CeilInt(std::min(cross[k + 1].first, float(w) + 1) - 0.5f));
            if (x0 < x1) fn(y, x0, x1);
        }
    }
}

}  // namespace eng::soft

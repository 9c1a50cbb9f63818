#pragma once
// Internal to the software backend: the pixel arithmetic and the triangle scan converter, on 32-bit pixels laid
// out as SDL's ARGB8888 (a << 24 | r << 16 | g << 8 | b). Plain C++ that compilers vectorise where the loops
// allow; no intrinsics.
//
// Triangles cover the pixels whose centres lie inside them, with a top-left rule on the edges, so that
// triangles sharing an edge (a fan) cover every pixel along it exactly once.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::soft {

using Px = uint32_t;

inline constexpr int A(Px p) { return int(p >> 24); }
inline constexpr int R(Px p) { return int((p >> 16) & 0xFF); }
inline constexpr int G(Px p) { return int((p >> 8) & 0xFF); }
inline constexpr int B(Px p) { return int(p & 0xFF); }
inline constexpr Px Pack(int a, int r, int g, int b) {
    return Px(a) << 24 | Px(r) << 16 | Px(g) << 8 | Px(b);
}
// x / 255 rounded, for x in [0, 255 * 255].
inline constexpr int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
inline uint8_t U8(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// src over dst with coverage `a` (0..255) of the source colour.
inline Px Blend(Px dst, int r, int g, int b, int a) {
    const int k = 255 - a;
    return Pack(255, Div255(r * a + R(dst) * k), Div255(g * a + G(dst) * k), Div255(b * a + B(dst) * k));
}

// Colour (r, g, b) with coverage a laid over n pixels: the same as Blend, two channels a multiply.
inline void BlendSpan(Px* p, int n, int r, int g, int b, int a) {
    if (a <= 0) return;
    const uint32_t k = uint32_t(255 - a);
    const uint32_t srb = uint32_t(r * a) << 16 | uint32_t(b * a), sg = uint32_t(g * a);
    for (int i = 0; i < n; ++i) {
        const uint32_t d = p[i];
        uint32_t rb = (d & 0xFF00FFu) * k + srb + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t gg = ((d >> 8) & 0xFFu) * k + sg + 0x80u;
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

}  // namespace eng::soft

/*
 * Draws on a pixel grid whose y grows downwards. Shapes write through set, which replaces a pixel,
 * or blend, which composites it with over; both ignore coordinates outside the image, so a shape
 * may hang over the edge. Shapes with float coordinates test the pixel's centre, at +0.5. Flip,
 * rotations and upscale return a new image, while outline, bevel and dropShadow change theirs in
 * place, reading from a copy taken first.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace artgen {

namespace {
// Rounds before clamping, so 127.5 gives 128 and -3 gives 0. The bounds are long to match what
// lround returns, since std::clamp wants one type.
std::uint8_t clampByte(float v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t), clampByte(a.a + (b.a - a.a) * t)};
}

Rgba scaled(Rgba c, float f) {
    return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f), c.a};
}

Rgba withAlpha(Rgba c, int a) {
    c.a = std::uint8_t(std::clamp(a, 0, 255));
    return c;
}

// Colours are not premultiplied, so each channel is weighted by the alpha it contributes. White at
// alpha 128 over opaque black: sa = 128, da = 127, oa = 255, and a channel becomes (255 * 128 +
// 127) / 255 = 128.
Rgba over(Rgba dst, Rgba src) {
    // Past these two returns sa is at least 1, so oa cannot be zero in the division below.
    if (src.a == 255 || dst.a == 0) return src.a == 0 ? dst : src;
    if (src.a == 0) return dst;
    // Integer compositing keeps results identical everywhere.
    const int sa = src.a, da = dst.a * (255 - sa) / 255, oa = sa + da;
    auto ch = [&](int s, int d) { return std::uint8_t((s * sa + d * da + oa / 2) / oa); };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), std::uint8_t(oa)};
}

Image::Image(int w, int h, Rgba fill) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), fill) {}

void Image::fill(Rgba c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Image::rect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::blendRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(i, j, c);
}

// Needs w and h of at least 1: hline and vline swap reversed ends, so a width of 0 would paint two
// columns instead of none.
void Image::frame(int x, int y, int w, int h, Rgba c) {
    hline(x, x + w - 1, y, c);
    hline(x, x + w - 1, y + h - 1, c);
    vline(x, y, y + h - 1, c);
    vline(x + w - 1, y, y + h - 1, c);
}

void Image::hline(int x0, int x1, int y, Rgba c) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Image::vline(int x, int y0, int y1, Rgba c) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Image::line(int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err joins the errors of both axes, with dy kept negative; one turn may step in x, in y or in
    // both. From (0, 0) to (2, 1) err starts at 1, the first turn steps both ways and the second
    // steps x, which paints (0, 0), (1, 1) and (2, 1).
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::thickLine(float x0, float y0, float x1, float y1, float r, Rgba c) {
    const int minX = int(std::floor(std::min(x0, x1) - r)), maxX = int(std::ceil(std::max(x0, x1) + r));
    const int minY = int(std::floor(std::min(y0, y1) - r)), maxY = int(std::ceil(std::max(y0, y1) + r));
    const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t marks the nearest point of the segment; clamping it gives round ends. With equal
            // end points len2 is 0 and the shape becomes a disc.
            const float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            const float ex = px - t * vx, ey = py - t * vy;
            if (ex * ex + ey * ey <= r * r) set(x, y, c);
        }
}

void Image::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    // Guards the divisions by the radii below.
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
        }
}

// Both radii are inclusive and compared squared, which spares a square root.
void Image::ring(float cx, float cy, float r0, float r1, Rgba c) {
    for (int y = int(std::floor(cy - r1)); y <= int(std::ceil(cy + r1)); ++y)
        for (int x = int(std::floor(cx - r1)); x <= int(std::ceil(cx + r1)); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d2 = dx * dx + dy * dy;
            if (d2 <= r1 * r1 && d2 >= r0 * r0) set(x, y, c);
        }
}

// Reads src while writing, so src should be another image than the target.
void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) blend(dx + x, dy + y, src.get(x, y));
}

void Image::blitWrap(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) blendWrap(dx + x, dy + y, src.get(x, y));
}

void Image::copy(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) set(dx + x, dy + y, src.get(x, y));
}

Image Image::flipX() const {
    Image out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, get(x, y));
    return out;
}

// Width and height swap, and the top left pixel lands at the top right: in a 3 x 2 image (0, 0)
// moves to (1, 0). rotateCCW sends it to the bottom left, (0, 2).
Image Image::rotateCW() const {
    Image out(h_, w_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(h_ - 1 - y, x, get(x, y));
    return out;
}

Image Image::rotateCCW() const {
    Image out(h_, w_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(y, w_ - 1 - x, get(x, y));
    return out;
}

Image Image::upscale(int k) const {
    Image out(w_ * k, h_ * k);
    // Integer division repeats each source pixel k times per axis: with k = 3, columns 3 to 5 read
    // source column 1.
    for (int y = 0; y < out.h(); ++y)
        for (int x = 0; x < out.w(); ++x) out.set(x, y, get(x / k, y / k));
    return out;
}

void outline(Image& im, Rgba c, bool diagonals) {
    // Without the copy, freshly painted outline pixels would count as solid and the outline would
    // spread right and down.
    const Image src = im;
    for (int y = 0; y < im.h(); ++y)
        for (int x = 0; x < im.w(); ++x) {
            if (src.solid(x, y)) continue;
            bool near =
                src.solid(x - 1, y) || src.solid(x + 1, y) || src.solid(x, y - 1) || src.solid(x, y + 1);
            if (diagonals)
                near = near || src.solid(x - 1, y - 1) || src.solid(x + 1, y - 1) ||
                       src.solid(x - 1, y + 1) || src.solid(x + 1, y + 1);
            if (near) im.set(x, y, c);
        }
}

// Outside the image counts as transparent, so a sprite that fills its image is lit and shaded
// along the border too. A pixel that is both lit and dark, as in a line one pixel wide, keeps its
// colour.
void bevel(Image& im, float hi, float lo) {
    const Image src = im;
    for (int y = 0; y < im.h(); ++y)
        for (int x = 0; x < im.w(); ++x) {
            if (!src.solid(x, y)) continue;
            const bool lit = !src.solid(x - 1, y) || !src.solid(x, y - 1);
            const bool dark = !src.solid(x + 1, y) || !src.solid(x, y + 1);
            if (lit && !dark) im.set(x, y, scaled(src.get(x, y), hi));
            if (dark && !lit) im.set(x, y, scaled(src.get(x, y), lo));
        }
}

// The shadow is clipped to the image, so the sprite needs a margin on the side it falls to.
// Translucent sprite pixels let it show through, because blit composites.
void dropShadow(Image& im, int dx, int dy, Rgba c) {
    const Image src = im;
    Image out(im.w(), im.h());
    for (int y = 0; y < im.h(); ++y)
        for (int x = 0; x < im.w(); ++x)
            if (src.solid(x - dx, y - dy)) out.set(x, y, c);
    out.blit(src, 0, 0);
    im = out;
}

void recolour(Image& im, Rgba from, Rgba to) {
    for (int y = 0; y < im.h(); ++y)
        for (int x = 0; x < im.w(); ++x)
            if (im.get(x, y) == from) im.set(x, y, to);
}

}  // namespace artgen

// RGBA images and the drawing primitives the generators share.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
static_assert(sizeof(Rgba) == 4, "pixels are handed to the PNG writer as packed RGBA bytes");

// 0xRRGGBB with an optional alpha.
constexpr Rgba rgb(std::uint32_t hex, int a = 255) {
    return {std::uint8_t(hex >> 16), std::uint8_t(hex >> 8), std::uint8_t(hex), std::uint8_t(a)};
}
Rgba mix(Rgba a, Rgba b, float t);  // all four channels, t in [0, 1]
Rgba scaled(Rgba c, float f);       // rgb times f, clamped; alpha kept
Rgba withAlpha(Rgba c, int a);
Rgba over(Rgba dst, Rgba src);  // src composited over dst

class Image {
public:
    Image() = default;
    Image(int w, int h, Rgba fill = {});

    int w() const { return w_; }
    int h() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    bool solid(int x, int y) const { return inside(x, y) && px_[idx(x, y)].a > 0; }
    Rgba get(int x, int y) const { return inside(x, y) ? px_[idx(x, y)] : Rgba{}; }
    Rgba getWrap(int x, int y) const { return px_[idx(wrap(x, w_), wrap(y, h_))]; }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) px_[idx(x, y)] = c;
    }
    void setWrap(int x, int y, Rgba c) { px_[idx(wrap(x, w_), wrap(y, h_))] = c; }
    void blend(int x, int y, Rgba c) {
        if (inside(x, y)) px_[idx(x, y)] = over(px_[idx(x, y)], c);
    }
    void blendWrap(int x, int y, Rgba c) {
        auto& p = px_[idx(wrap(x, w_), wrap(y, h_))];
        p = over(p, c);
    }
    const std::vector<Rgba>& pixels() const { return px_; }

    void fill(Rgba c);
    void rect(int x, int y, int w, int h, Rgba c);       // filled, replaces
    void blendRect(int x, int y, int w, int h, Rgba c);  // filled, composited
    void frame(int x, int y, int w, int h, Rgba c);      // one pixel border
    void hline(int x0, int x1, int y, Rgba c);
    void vline(int x, int y0, int y1, Rgba c);
    void line(int x0, int y0, int x1, int y1, Rgba c);  // Bresenham, replaces
    void thickLine(float x0, float y0, float x1, float y1, float r, Rgba c);
    // Pixels whose centre lies inside the ellipse; centre and radii in pixels.
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    void disc(float cx, float cy, float r, Rgba c) { ellipse(cx, cy, r, r, c); }
    void ring(float cx, float cy, float r0, float r1, Rgba c);
    void blit(const Image& src, int dx, int dy);      // composited
    void blitWrap(const Image& src, int dx, int dy);  // composited, wraps around this image
    void copy(const Image& src, int dx, int dy);      // replaces, transparent pixels too

    Image flipX() const;
    Image rotateCW() const;
    Image rotateCCW() const;
    Image upscale(int k) const;

private:
    static int wrap(int v, int n) { return ((v % n) + n) % n; }
    std::size_t idx(int x, int y) const { return std::size_t(y) * std::size_t(w_) + std::size_t(x); }
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// Paints c on every transparent pixel next to an opaque one (4-neighbourhood, or 8 with diagonals).
void outline(Image& im, Rgba c, bool diagonals = false);
// Light from the top left: opaque pixels with a transparent neighbour above or left get brighter, below or
// right darker.
void bevel(Image& im, float hi, float lo);
// Paints a flat shadow of the silhouette offset by (dx, dy) behind the opaque pixels.
void dropShadow(Image& im, int dx, int dy, Rgba c);
// Replaces every opaque pixel of colour from with to.
void recolour(Image& im, Rgba from, Rgba to);

}  // namespace artgen

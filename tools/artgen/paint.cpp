/*
 * Brushes for building images: a ramp-driven fill, wandering cracks, wobbly masks, soft glows and
 * filled polygons. paint returns a new image and blob a mask value, while the others draw straight
 * into the caller's image. Randomness is passed in, as an Rng that crack advances or a seed that
 * blob hashes, so equal inputs repeat the same art.
 */
#include "paint.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

Image paint(int w, int h, const Ramp& ramp, const Field& f, float dither) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.set(x, y, pick(ramp, f(x, y), x, y, dither));
    return im;
}

void crack(Image& im, Rng& rng, float x, float y, int length, Rgba dark, Rgba lit) {
    float heading = rng.range(0.0f, 6.2831853f);
    for (int i = 0; i < length; ++i) {
        // The heading turns by at most 0.6 radians per unit step, so the line bends gradually.
        // Branches draw extra numbers, so how far rng has moved on afterwards depends on the
        // branches taken.
        heading += rng.range(-0.6f, 0.6f);
        x += std::cos(heading);
        y += std::sin(heading);
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        im.setWrap(ix, iy, dark);
        im.blendWrap(ix, iy + 1, lit);
        if (rng.chance(0.08f)) {  // a short side branch
            float bx = x, by = y, bh = heading + rng.range(-1.2f, 1.2f);
            for (int j = 0, n = rng.range(2, 6); j < n; ++j) {
                bh += rng.range(-0.5f, 0.5f);
                bx += std::cos(bh);
                by += std::sin(bh);
                im.setWrap(int(std::floor(bx)), int(std::floor(by)), dark);
            }
        }
    }
}

float blob(int x, int y, float cx, float cy, float r, float soft, float wobble, std::uint32_t seed) {
    const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Period 0 leaves the noise unwrapped, and it shifts the edge by at most wobble / 2. soft must
    // be above 0, as smoothstep divides by it.
    const float n = (fbm(float(x) / 10.0f, float(y) / 10.0f, 0, 3, seed) - 0.5f) * wobble;
    return 1.0f - smoothstep(r - soft, r, d + n);
}

void glow(Image& im, float cx, float cy, float r, Rgba c, int a) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / r;
            // Squaring t softens the rim: a = 90 gives 22 halfway out.
            if (t > 0) im.blend(x, y, withAlpha(c, int(float(a) * t * t)));
        }
}

void polygon(Image& im, const std::vector<std::pair<float, float>>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float minY = pts[0].second, maxY = pts[0].second;
    for (const auto& p : pts) {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
        const float sy = float(y) + 0.5f;
        std::vector<float> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            // A vertex exactly on the scan line counts for one side only, so crossings pair up,
            // and horizontal edges drop out before the division.
            if ((a.second <= sy) != (b.second <= sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5f)); x <= int(std::floor(xs[i + 1] - 0.5f)); ++x)
                im.set(x, y, c);
    }
}

}  // namespace artgen

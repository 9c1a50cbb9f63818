// Particles and screen effects. Particles are small and soft; the light, vignette and grain textures are
// smooth alpha ramps, not dithered, because the renderer stretches and blends them.
#include <cmath>

#include "atlas.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

constexpr float kTau = 6.2831853f;

// Measures from the pixel's centre, so a shape centred on n / 2 comes out symmetrical: in an 8
// pixel image, columns 3 and 4 both lie 0.5 from 4.
float radius(int x, int y, float cx, float cy) {
    const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
    return std::sqrt(dx * dx + dy * dy);
}

// Alpha falls from the middle to zero at the inscribed circle, faster with a larger falloff. The
// peak itself is not reached at even sizes: for dust the innermost pixels have t = 0.82, which
// gives alpha 114 of 150.
Image softBlob(int n, Rgba c, int peak, float falloff) {
    Image im(n, n);
    const float h = float(n) / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float t = 1.0f - radius(x, y, h, h) / h;
            // The test leaves the corners clear and keeps a negative base out of pow, which would
            // yield NaN.
            if (t > 0) im.set(x, y, withAlpha(c, int(float(peak) * std::pow(t, falloff))));
        }
    return im;
}

Image dust() {
    Image im = softBlob(8, rgb(0xc8bca0), 150, 1.4f);
    im.set(3, 3, rgb(0xe8dcc0, 200));
    return im;
}

Image splash() {
    Image im(8, 8);
    const Rgba drop = rgb(0xc8f0ff, 230), edge = rgb(0x6ab8d8, 200);
    for (int k = 0; k < 6; ++k) {  // droplets thrown out in a ring
        // Six equal parts of a full turn, shifted by 0.3 radians. Droplet 0 falls at (6, 4) and
        // its edge at (7, 5); a radius of 3 keeps both within the 8 x 8 image.
        const float a = kTau * float(k) / 6.0f + 0.3f;
        const int x = int(4 + std::cos(a) * 3.0f), y = int(4 + std::sin(a) * 3.0f);
        im.set(x, y, drop);
        im.blend(x + 1, y + 1, edge);
    }
    // Covers the eight pixels around the middle four, which stay clear.
    im.ring(4, 4, 1.0f, 1.8f, rgb(0x9ad8f0, 150));
    return im;
}

Image spark() {
    Image im(8, 8);
    for (int k = 0; k < 8; ++k) {
        const int d = std::abs(k - 3);
        // Along an arm alpha goes 255, 175, 95, 15. The floor of 0 matters at k = 7, where 255 -
        // 320 = -65 would wrap to 191 in the byte.
        const int a = std::max(0, 255 - d * 80);
        im.set(k, 3, rgb(0xfff2a0, a));
        im.set(3, k, rgb(0xfff2a0, a));
    }
    im.set(2, 2, rgb(0xffd040, 140));
    im.set(4, 4, rgb(0xffd040, 140));
    im.set(2, 4, rgb(0xffd040, 140));
    im.set(4, 2, rgb(0xffd040, 140));
    // Comes last, because both arms have already coloured the crossing.
    im.set(3, 3, rgb(0xffffff));
    return im;
}

// i must be 0 to 3, as it indexes the colour table unchecked; 3 takes the default branch.
Image confetti(int i) {
    const Rgba colours[] = {rgb(0xff4f8b), rgb(0xffd23f), rgb(0x3fd7ff), rgb(0x7dff5a)};
    const Rgba c = colours[i], d = scaled(c, 0.65f);
    Image im(8, 8);
    switch (i) {
        case 0:  // a tilted strip
            for (int k = 0; k < 5; ++k) {
                im.set(1 + k, 5 - k, c);
                im.set(2 + k, 5 - k, d);
            }
            break;
        case 1:  // a square
            im.rect(2, 2, 4, 4, c);
            im.hline(2, 5, 5, d);
            im.vline(5, 2, 5, d);
            break;
        case 2:  // a curl
            im.hline(1, 3, 2, c);
            im.set(4, 3, c);
            im.hline(3, 5, 4, c);
            im.set(6, 5, d);
            break;
        default:  // a triangle
            im.hline(1, 6, 2, c);
            im.hline(2, 5, 3, c);
            im.hline(3, 4, 4, d);
    }
    return im;
}

Image footprint() {
    Image im(8, 8);
    const Rgba c = rgb(0x140e08, 130);
    // A shoe print, toe up: sole and heel with a gap.
    im.rect(2, 0, 4, 4, c);
    // set replaces the pixel, so writing a transparent one cuts the corner away; blend would leave
    // it unchanged.
    im.set(2, 0, Rgba{});
    im.set(5, 0, Rgba{});
    im.rect(3, 5, 3, 3, c);
    im.set(3, 7, Rgba{});
    im.set(3, 2, rgb(0x140e08, 80));
    im.set(4, 1, rgb(0x140e08, 80));
    return im;
}

Image debris() {
    Image im(8, 8);
    polygon(im, {{1, 3}, {4, 1}, {6, 3}, {5, 6}, {2, 6}}, rgb(0x6a5a48));
    im.set(3, 2, rgb(0xa8947a));
    im.set(2, 3, rgb(0xa8947a));
    im.set(4, 5, rgb(0x3a3028));
    im.set(5, 4, rgb(0x3a3028));
    // These last two are loose crumbs outside the polygon, which spans x from 1 to 6.
    im.set(7, 6, rgb(0x6a5a48));
    im.set(0, 6, rgb(0x4a4036));
    return im;
}

Image smoke() {
    Image im(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The larger of two overlapping puffs counts, not their sum, so a stays within 1 and
            // alpha within 200.
            const float a =
                std::max(1.0f - radius(x, y, 3.0f, 4.5f) / 3.2f, 1.0f - radius(x, y, 5.0f, 3.5f) / 2.8f);
            if (a > 0) im.set(x, y, rgb(0xc4c4c8, int(200 * a)));
        }
    return im;
}

Image lightRadial() {
    Image im(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Without the min, t would turn negative outside the circle and its square would light
            // the corners again, to an alpha of about 41.
            const float t = 1.0f - std::min(1.0f, radius(x, y, 64, 64) / 64.0f);
            im.set(x, y, rgb(0xffffff, int(std::lround(255.0f * t * t))));
        }
    return im;
}

Image vignette() {
    Image im(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // r is about 1 in the middle of a side and 1.41 in a corner, so the upper edge of 1.15
            // is passed only towards the corners. The peak of 235 keeps even those short of full
            // black.
            const float r = radius(x, y, 128, 128) / 128.0f;
            im.set(x, y, rgb(0x000000, int(std::lround(235.0f * smoothstep(0.45f, 1.15f, r)))));
        }
    return im;
}

Image filmGrain() {
    Image im(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const std::uint32_t h = hash2(x, y, 31001);
            // Grey and alpha use separate bits of one hash, so neither follows the other: the low
            // byte gives grey 40 to 215, the next six bits alpha 0 to 63.
            const int g = 40 + int(h & 0xff) * 175 / 255, a = int((h >> 8) & 0x3f);
            im.set(x, y, Rgba{std::uint8_t(g), std::uint8_t(g), std::uint8_t(g), std::uint8_t(a)});
        }
    return im;
}

// The ramp ends at 63, the last column, so alpha reaches exactly 0 there; all rows are alike.
Image coneSoftEdge() {
    Image im(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            im.set(x, y,
                   rgb(0xffffff, int(std::lround(255.0f * (1.0f - smoothstep(0.0f, 63.0f, float(x)))))));
    return im;
}

}  // namespace

void addEffects(Atlas& atlas) {
    atlas.add("particles/dust.png", dust(), "centre", "soft dust mote");
    atlas.add("particles/splash.png", splash(), "centre", "water splash droplets");
    atlas.add("particles/spark.png", spark(), "centre", "electric spark");
    // The descriptions follow the colour table and the switch in confetti, so a change to the
    // pieces or their order has to be made in both places, along with this count.
    for (int i = 0; i < 4; ++i)
        atlas.add("particles/confetti_" + std::to_string(i) + ".png", confetti(i), "centre",
                  std::string("confetti piece (") +
                      (i == 0   ? "pink strip"
                       : i == 1 ? "yellow square"
                       : i == 2 ? "cyan curl"
                                : "green triangle") +
                      ")");
    atlas.add("particles/footprint.png", footprint(), "centre; toe up (+y is forward)", "dark shoe print");
    atlas.add("particles/debris.png", debris(), "centre", "chip of broken obstacle");
    atlas.add("particles/smoke.png", smoke(), "centre", "soft grey smoke puff");
    atlas.add("fx/light_radial.png", lightRadial(), "centre", "white radial light falloff, alpha (1-r)^2");
    atlas.add("fx/vignette.png", vignette(), "centre, stretched to the screen",
              "black vignette, alpha rising to the edges");
    atlas.add("fx/noise.png", filmGrain(), "tiled over the screen", "film grain, grey with low random alpha");
    atlas.add("fx/cone_soft_edge.png", coneSoftEdge(), "left edge on the cone border",
              "white, alpha falling from 255 at the left to 0 at the right, to feather the vision cone");
}

}  // namespace artgen

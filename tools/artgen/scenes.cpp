// Full-screen pictures: the calm ending and the start-up warning background, 256x144 (16:9).
#include <cmath>

#include "atlas.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

// Computes two fixed pictures pixel by pixel and hands them to the atlas through addScenes. Each
// builder first fills its whole canvas from noise, gradients and dithered ramps. ending() then
// lays opaque shapes over that fill and finally translucent light, so its drawing order decides
// what covers what. The builders share no state and their noise seeds are constants.
constexpr int W = 256, H = 144;

Image ending() {
    Image im(W, H);
    // The door opening, centred, in a dark room.
    const int dx0 = 96, dx1 = 160, dy0 = 22, dy1 = 124;
    const float sunX = 140, sunY = 44;
    const Ramp sky = {rgb(0x4a8ad8), rgb(0x62a0e4), rgb(0x7eb6ec),
                      rgb(0x9cc8f0), rgb(0xbcdaf4), rgb(0xdcecf8)};
    const Ramp grass = {rgb(0x2a5a1c), rgb(0x3a7422), rgb(0x4e8e2a),
                        rgb(0x68a834), rgb(0x88c040), rgb(0xb0d85a)};
    const Ramp room = {rgb(0x060506), rgb(0x0c0a0c), rgb(0x141014), rgb(0x1e181c), rgb(0x2a2226)};
    const int horizon = 86;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            if (x >= dx0 && x < dx1 && y >= dy0 && y < dy1) {
                // Outside: sky with clouds over rolling green hills, all bathed in sun.
                const float sd = std::sqrt((fx - sunX) * (fx - sunX) + (fy - sunY) * (fy - sunY));
                // Two sines of different wavelength move the skyline by at most 4.5 rows either
                // side of 86, so it stays between rows 81.5 and 90.5, well inside the opening.
                const float hill =
                    float(horizon) + std::sin(fx * 0.07f) * 3.0f + std::sin(fx * 0.19f + 1) * 1.5f;
                if (fy < hill) {
                    // Rises from 0.15 at the top of the opening to 0.85 at row 86; fy = 54 gives
                    // 0.15 + 32 / 64 * 0.7 = 0.5. Clouds then replace the picked colour, and the
                    // sun tests come last so that the sun covers the clouds.
                    float v = 0.15f + (fy - float(dy0)) / float(horizon - dy0) * 0.7f;
                    const float cloud = fbm(fx / 14.0f, fy / 6.0f, 0, 4, 41001);
                    Rgba c = pick(sky, v, x, y, 0.8f);
                    if (cloud > 0.58f) c = cloud > 0.66f ? rgb(0xffffff) : rgb(0xe8f2fa);
                    if (sd < 5)
                        c = rgb(0xffffff);
                    else if (sd < 9)
                        c = mix(c, rgb(0xfff8d0), 0.7f);
                    else if (sd < 16 && bayer4(x, y) < (16 - sd) / 7)
                        c = mix(c, rgb(0xfff8d0), 0.5f);
                    im.set(x, y, c);
                } else {
                    // Close to 0 at the skyline and about 1 at the door sill; it drives
                    // brightness, the share of lit blades and the width of the path, which
                    // together give the perspective.
                    const float depth = (fy - hill) / float(dy1 - horizon);
                    float v = 0.35f + depth * 0.4f + (fbm(fx / 8, fy / 3, 0, 3, 41002) - 0.5f) * 0.3f;
                    if (hash01(x, y, 41003) < 0.08f + depth * 0.1f)
                        v += 0.25f;  // grass blades catching light
                    Rgba c = pick(grass, v, x, y, 0.8f);
                    // A path leading away, and a few flowers.
                    const float pathHalf = 2.0f + depth * 14.0f, pathX = 128 + std::sin(depth * 3) * 6;
                    if (std::fabs(fx - pathX) < pathHalf)
                        c = pick({rgb(0xb89a68), rgb(0xd0b47e), rgb(0xe4cc98)}, v, x, y);
                    // The low byte decides whether there is a flower (3 in 256 pixels) and bit 8
                    // its colour, so one hash serves both choices.
                    const std::uint32_t h = hash2(x, y, 41004);
                    if ((h & 255) < 3) c = (h >> 8) & 1 ? rgb(0xfff0f0) : rgb(0xffe040);
                    im.set(x, y, c);
                }
            } else {
                // Inside: dark wall, floor, the frame; warm light falling through the door.
                float v = 0.3f + (fbm(fx / 20, fy / 20, 0, 3, 41005) - 0.5f) * 0.3f +
                          (hash01(x, y, 41006) - 0.5f) * 0.15f;
                // The floor replaces the wall value: 0.45 at the sill, up to nearly 0.75 at the
                // bottom row, with a dark seam every 24 columns.
                if (y >= dy1) v = 0.45f + (fy - float(dy1)) / 20.0f * 0.3f + (x % 24 == 0 ? -0.3f : 0.0f);
                im.set(x, y, pick(room, v, x, y, 0.8f));
            }
        }
    // Door frame and the open door leaf swung inward.
    im.rect(dx0 - 4, dy0 - 4, 4, dy1 - dy0 + 4, rgb(0x2a2016));
    im.rect(dx1, dy0 - 4, 4, dy1 - dy0 + 4, rgb(0x1a140e));
    im.rect(dx0 - 4, dy0 - 4, dx1 - dx0 + 8, 4, rgb(0x3a2c1e));
    im.vline(dx0 - 1, dy0, dy1 - 1, rgb(0x5a4630));
    polygon(im,
            {{float(dx0) - 4, float(dy0) - 2},
             {float(dx0) - 26, float(dy0) + 6},
             {float(dx0) - 26, float(dy1) + 8},
             {float(dx0) - 4, float(dy1)}},
            rgb(0x241a12));
    polygon(im,
            {{float(dx0) - 7, float(dy0) + 2},
             {float(dx0) - 23, float(dy0) + 9},
             {float(dx0) - 23, float(dy1) + 4},
             {float(dx0) - 7, float(dy1) - 3}},
            rgb(0x2e2218));
    for (int y = dy0 + 3; y < dy1 - 3; ++y) im.set(dx0 - 7, y, rgb(0x6a5034));                  // lit edge
    for (int y = dy0 + 9; y < dy1 + 4; y += 12) im.hline(dx0 - 22, dx0 - 8, y, rgb(0x1a120c));  // panels
    im.disc(float(dx0) - 19, float(dy0 + dy1) / 2 + 6, 1.5f, rgb(0xc8a050));                    // handle
    // The light spills across the floor toward the viewer, with motes in it.
    for (int y = dy1; y < H; ++y) {
        // The patch widens by up to 30 pixels a side while it fades: halfway down, t = 0.5, it
        // spans columns 81 to 174 at alpha 84.
        const float t = float(y - dy1) / float(H - dy1);
        const float x0 = float(dx0) - t * 30, x1 = float(dx1) + t * 30;
        for (int x = int(x0); x < int(x1); ++x) im.blend(x, y, rgb(0xfff0c0, int(120 * (1 - t * 0.6f))));
    }
    for (int y = dy0; y < dy1; ++y)
        for (int x = dx0 - 20; x < dx1 + 20; ++x)
            if ((x < dx0 || x >= dx1) && hash01(x, y, 41007) < 0.004f) im.blend(x, y, rgb(0xfff0c0, 160));
    for (int y = dy0 - 4; y < H; ++y)  // a soft glow round the opening
        for (int x = dx0 - 30; x < dx1 + 30; ++x) {
            if (x >= dx0 && x < dx1 && y >= dy0 && y < dy1) continue;
            // Distance to the opening, 0 within its columns; the + 1 makes column 160 as far away
            // as column 95. Rows below the sill get no vertical distance, so the glow runs on down
            // the floor at full strength.
            const float ex = std::max({float(dx0) - float(x), 0.0f, float(x) - float(dx1) + 1});
            const float ey = std::max({float(dy0) - float(y), 0.0f});
            const float d = std::sqrt(ex * ex + ey * ey);
            if (d < 26) im.blend(x, y, rgb(0xffe8b0, int(70 * (1 - d / 26) * (1 - d / 26))));
        }
    return im;
}

Image warningBg() {
    Image im(W, H);
    const Ramp pal = {rgb(0x07070a), rgb(0x0b0b10), rgb(0x101016), rgb(0x16161e)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Scaled so that r is about 1 at the middle of each side and 1.41 in the corners. The
            // base value therefore drops from 0.7 in the centre to about -0.07 in the corners
            // before noise.
            const float dx = (float(x) - 127.5f) / 128.0f, dy = (float(y) - 71.5f) / 72.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            float v = 0.7f - r * 0.55f + (fbm(float(x) / 24, float(y) / 24, 0, 3, 42001) - 0.5f) * 0.3f +
                      (hash01(x, y, 42002) - 0.5f) * 0.25f;
            if (y % 3 == 0) v -= 0.12f;  // faint scanlines
            im.set(x, y, pick(pal, v, x, y, 0.9f));
        }
    return im;
}

}  // namespace

void addScenes(Atlas& atlas) {
    atlas.add("ending/ending.png", ending(), "centre, shown full screen",
              "ending: a sunlit field and sky through an open door in a dark room");
    atlas.add("startup/warning_bg.png", warningBg(), "centre, shown full screen",
              "dark noisy background for the epilepsy warning");
}

}  // namespace artgen

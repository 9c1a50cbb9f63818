// Jumpscare pictures: 128x128 close-ups, shaded per pixel and then reduced to a small palette with ordered
// dithering, so they read as pixel art but hit hard at full screen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "atlas.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

// The feature coordinates below, and the 63.5 and 64 in vignette, are written for this size.
// Changing N alone would leave the faces off centre.
constexpr int N = 128;
constexpr float kPi = 3.14159265f;

// nx and ny are filled in for points outside the ellipse too, while lit stays 0 there. hound()
// relies on that when it adds face.lit to hair beyond the face.
struct Light {
    bool inside = false;
    float lit = 0;         // Lambert term toward a light at the upper left, in [0, 1]
    float nx = 0, ny = 0;  // surface direction on the picture plane
};

// Dividing by the radii turns the ellipse into a unit circle, and nz is then the height of a unit
// sphere over that point. The centre gives nz = 1 and lit = 0.70; nx = -0.45, ny = -0.55 gives nz
// of about 0.70 and lit just under 1, the brightest spot.
Light ellipsoid(float x, float y, float cx, float cy, float rx, float ry) {
    Light l;
    l.nx = (x - cx) / rx;
    l.ny = (y - cy) / ry;
    const float r2 = l.nx * l.nx + l.ny * l.ny;
    if (r2 >= 1.0f) return l;
    l.inside = true;
    const float nz = std::sqrt(1.0f - r2);
    l.lit = std::max(0.0f, -0.45f * l.nx - 0.55f * l.ny + 0.70f * nz);
    return l;
}

float vignette(int x, int y, float strength) {
    const float dx = (float(x) - 63.5f) / 64.0f, dy = (float(y) - 63.5f) / 64.0f;
    return 1.0f - strength * smoothstep(0.35f, 1.25f, std::sqrt(dx * dx + dy * dy));
}

// Subtracting 0.5 centres the noise so that it lightens as well as darkens; a hash of 1 adds 0.03.
// The offset depends on the pixel and seed alone.
float grain(int x, int y, std::uint32_t seed) {
    return (hash01(x, y, seed) - 0.5f) * 0.06f;
}

// Distance from p to the segment ab, and where along it the nearest point lies.
float segDist(float px, float py, float ax, float ay, float bx, float by, float* t = nullptr) {
    const float vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    // The clamp keeps the nearest point on the segment, and the length test avoids dividing by
    // zero when a and b coincide. With a = (0,0) and b = (10,0), the point (3,4) gives s = 0.3 and
    // distance 4, while (-3,4) gives s = 0 and distance 5.
    const float s = len2 > 0 ? std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.0f, 1.0f) : 0.0f;
    if (t) *t = s;
    const float ex = px - ax - s * vx, ey = py - ay - s * vy;
    return std::sqrt(ex * ex + ey * ey);
}

// Each pass blurs rows from a into b, then columns from b back into a, which equals a square blur
// at the cost of two short sums per pixel. Clamped indices repeat the border pixels, so the edges
// do not fade. src must hold N * N values. Radius 4 with 3 passes spreads a pixel up to 12 pixels
// along either axis.
std::vector<float> boxBlur(const std::vector<float>& src, int r, int passes) {
    std::vector<float> a = src, b(src.size());
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k) s += a[std::size_t(y * N + std::clamp(x + k, 0, N - 1))];
                b[std::size_t(y * N + x)] = s / float(2 * r + 1);
            }
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k) s += b[std::size_t(std::clamp(y + k, 0, N - 1) * N + x)];
                a[std::size_t(y * N + x)] = s / float(2 * r + 1);
            }
    }
    return a;
}

// ---------------------------------------------------------------------------------------------------- Smiler

Image smiler() {
    const Ramp pal = {rgb(0x000000), rgb(0x0c0a12), rgb(0x1b1826), rgb(0x353046),
                      rgb(0x666078), rgb(0xa4a0b6), rgb(0xdcdae6), rgb(0xffffff)};
    // Holds the sharp brightness of eyes and grin, with 0 for background. It must be complete
    // before the final loop, because it is used twice: blurred as the glow and unblurred on top of
    // it.
    std::vector<float> feat(N * N, 0.0f);
    auto at = [&](int x, int y) -> float& { return feat[std::size_t(y * N + x)]; };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // Eyes: almond slits slanting down towards the nose.
            for (int side : {-1, 1}) {
                const float ex = 64.0f + float(side) * 30.0f, ey = 42.0f;
                const float u = (fx - ex) / 19.0f;
                if (std::fabs(u) >= 1) continue;
                const float inward = -float(side) * u;  // 1 at the inner corner
                // Both lids are parabolas that meet where |u| = 1, and the inward term tilts them
                // together. For the left eye the middle spans 36.5 to 45.5, the outer corner sits
                // at 37 and the inner one at 47.
                const float top = ey - 5.5f * (1 - u * u) + inward * 5.0f;
                const float bot = ey + 3.5f * (1 - u * u) + inward * 5.0f;
                if (fy > top && fy < bot) {
                    // The pupil is moved 3 pixels towards the nose. It writes 0, the background
                    // value, so glow and smoke still show through it in the final mix.
                    const float px = ex - float(side) * 3.0f, py = ey + 1.5f;
                    const bool pupil = std::fabs(fx - px) < 1.6f && std::fabs(fy - py) < 1.6f;
                    at(x, y) = pupil ? 0.0f : 1.0f;
                }
            }
            // The grin: a crescent from cheek to cheek.
            const float u = (fx - 64.0f) / 58.0f;
            if (std::fabs(u) < 1) {
                const float w = 1 - u * u;
                // w is 1 at the middle and 0 at the cheeks, so the edges run from 86 and 106 at
                // the centre up to a shared point at y = 62. The power below 1 keeps the lower
                // edge full for longer before it climbs.
                const float top = 62.0f + 24.0f * w, bot = 62.0f + 44.0f * std::pow(w, 0.85f);
                if (fy > top && fy < bot) {
                    // Teeth narrow from 8 pixels at the centre towards 3.6 at the corners. ft is
                    // the position within one tooth, and the added 0.5 puts the middle of a tooth
                    // at x = 64.
                    const float h = bot - top, tw = 8.0f * (1.0f - 0.55f * std::fabs(u));
                    const float t = (fx - 64.0f) / tw + 0.5f, ft = t - std::floor(t);
                    // The sine makes the teeth longest at their middles, where the two rows take
                    // 0.54 and 0.46 of the height and just meet. At a tooth's edge they take 0.42
                    // and 0.36, leaving a dark notch of 22 percent between the rows.
                    const float upper = h * (0.42f + 0.12f * std::sin(ft * kPi));
                    const float lower = h * (0.36f + 0.1f * std::sin(ft * kPi));
                    const bool gap = ft < 0.12f;
                    float v = 0;
                    if (fy < top + upper)
                        v = gap ? 0.35f : 1.0f - (fy - top) / h * 0.25f;
                    else if (fy > bot - lower)
                        v = gap ? 0.3f : 0.8f + (fy - (bot - lower)) / h * 0.2f;
                    at(x, y) = v;
                }
            }
        }
    const std::vector<float> bloom = boxBlur(feat, 4, 3);
    Image im(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float smoke = fbm(float(x) / 18.0f, float(y) / 18.0f, 0, 4, 12001);
            // Squaring the noise pushes middling values down, 0.5 to 0.25, so the smoke shows as
            // separate wisps and not as an even haze.
            float v = 0.04f + smoke * smoke * 0.16f;
            // Taking the larger value, not the sum, stops smoke, glow and features from piling up
            // past white. The factor caps the glow at 0.75, below the full white of the eyes.
            v = std::max(v, bloom[std::size_t(y * N + x)] * 0.75f);
            v = std::max(v, feat[std::size_t(y * N + x)]);
            // Grain is added after the vignette has multiplied the value, so the dark corners keep
            // as much texture as the centre.
            v = v * vignette(x, y, 0.8f) + grain(x, y, 12002);
            im.set(x, y, pick(pal, v, x, y, 0.9f));
        }
    return im;
}

// ----------------------------------------------------------------------------------------------------- Hound

Image hound() {
    const Ramp skin = {rgb(0x000000), rgb(0x17140f), rgb(0x302b24), rgb(0x575046),
                       rgb(0x867e6f), rgb(0xb3ab99), rgb(0xd8d0bf), rgb(0xf2ecde)};
    Image im(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const Light face = ellipsoid(fx, fy, 64, 72, 40, 56);
            float v = 0.0f;
            if (face.inside) {
                v = 0.12f + face.lit * 0.85f;
                // Gaunt: hollow temples and cheeks.
                for (int side : {-1, 1}) {
                    const float cx = 64.0f + float(side) * 27.0f;
                    // Soft dents with a Gaussian falloff, taller than they are wide. This one
                    // takes off the full 0.35 at x = 37 and x = 91 on row 90; the next does the
                    // same more weakly at the temples, around row 44.
                    v -= 0.35f * std::exp(-((fx - cx) * (fx - cx) / 90.0f + (fy - 90) * (fy - 90) / 260.0f));
                    v -= 0.2f *
                         std::exp(-((fx - cx * 1.0f) * (fx - cx) / 60.0f + (fy - 44) * (fy - 44) / 200.0f));
                }
                // Sockets: black pits with a pinprick of light staring out.
                for (int side : {-1, 1}) {
                    const float ex = 64.0f + float(side) * 17.0f, ey = 62.0f;
                    const float d = std::sqrt((fx - ex) * (fx - ex) / 110.0f + (fy - ey) * (fy - ey) / 70.0f);
                    // The factor is 0 out to d = 0.75, about 8 pixels sideways, and climbs back to
                    // 1 at d = 1.4, so the pit blends into the skin without a visible step.
                    if (d < 1.4f) v *= smoothstep(0.75f, 1.4f, d);
                    if (d < 1.55f && d > 1.2f && fy > ey) v -= 0.15f;  // bags under them
                    // The pinprick has to come after the socket shading, which would otherwise
                    // multiply it down to black. It sits 1.5 pixels towards the nose in both eyes.
                    if (std::fabs(fx - (ex - float(side) * 1.5f)) < 1.5f && std::fabs(fy - ey - 1) < 1.2f)
                        v = 0.95f;
                }
                // Nose: a bridge catching the light, two slits.
                if (std::fabs(fx - 62) < 1.5f && fy > 62 && fy < 82) v += 0.12f;
                for (int side : {-1, 1})
                    if (std::fabs(fx - 64.0f - float(side) * 4.0f) < 1.5f && std::fabs(fy - 84) < 2.0f)
                        v = 0.05f;
                // A mouth hanging open, too long.
                const float md = std::sqrt((fx - 64) * (fx - 64) / 130.0f + (fy - 106) * (fy - 106) / 200.0f);
                // The opening is an ellipse about 11.4 pixels wide and 14.1 high on either side of
                // (64, 106). Overwriting v here wipes out the face shading, and the band up to
                // 1.15 darkens the skin as a lip.
                if (md < 1.0f) {
                    v = 0.02f;
                    const float tx = std::fmod(fx + 200.0f, 5.0f);
                    // Solves the mouth ellipse for its upper rim in this column, so the teeth
                    // follow the curve. At the middle the rim is at about 91.9, and teeth end 4 or
                    // 5.5 pixels lower. Within a 5 pixel period the first 0.8 is a gap and the
                    // part up to 2.5 is the longer half.
                    const float upperEdge =
                        106.0f - std::sqrt(std::max(0.0f, 1 - (fx - 64) * (fx - 64) / 130.0f)) * 14.1f;
                    if (fy < upperEdge + 4.0f + (tx < 2.5f ? 1.5f : 0.0f) && tx > 0.8f)
                        v = 0.62f;  // crooked teeth
                } else if (md < 1.15f) {
                    v -= 0.3f;
                }
            }
            // Lank black hair: a crown on top, strands hanging down over both sides of the face.
            const int col = x / 2;
            // The hash takes the column pair with a fixed row, so one value holds down the whole
            // picture and a strand stays two pixels wide. The same value sets its length and its
            // shine.
            const float strand = hash01(col, 0, 13001);
            const float side = std::fabs(fx - 64.0f);
            const float hairline =
                34.0f + 10.0f * std::cos((fx - 64.0f) / 40.0f) * 0.0f + (strand - 0.5f) * 8.0f;
            // Length depends on the distance from the middle: a strand of 0.5 hangs 95 pixels at a
            // distance of 30, 20 pixels at a distance of 20, and nothing within 14, which keeps
            // the features uncovered.
            const float hangLen =
                side > 24.0f ? 60.0f + strand * 70.0f : (side > 14.0f ? strand * 40.0f : 0.0f);
            // Three cases make hair: the crown above the hairline, the side curtains with a ragged
            // inner edge 20 to 28 pixels out, and a few half-length locks where strand is above
            // 0.8.
            const bool hair = fy < hairline || (side > 20.0f + strand * 8.0f && fy < hairline + hangLen) ||
                              (fy < hairline + hangLen * 0.5f && strand > 0.8f);
            if (hair) {
                // Hair replaces the face value. Only even columns of strands above 0.55 get a
                // streak of light, so a bright strand keeps a dark pixel beside it.
                v = (x % 2 == 0 && strand > 0.55f) ? 0.14f + face.lit * 0.1f : 0.03f;
            }
            // Two strands straying across the face.
            for (int k = 0; k < 2; ++k) {
                // The strays start from x = 44 and x = 78 and sway 3 pixels either way with the
                // row. They end at rows 96 and 76, and being drawn last they pass over the
                // features.
                const float sx = 44.0f + float(k) * 34.0f + std::sin(fy / 9.0f + float(k)) * 3.0f;
                if (std::fabs(fx - sx) < 0.9f && fy > 30 && fy < 96 - float(k) * 20) v = 0.02f;
            }
            v = v * vignette(x, y, 0.6f) + grain(x, y, 13002);
            im.set(x, y, pick(skin, v, x, y, 0.9f));
        }
    return im;
}

// ----------------------------------------------------------------------------------------------- Partypooper

Image partypooper() {
    const Ramp yellow = {rgb(0x2a1602), rgb(0x6a3e06), rgb(0xa86e0c), rgb(0xdc9e16),
                         rgb(0xffc828), rgb(0xffe060), rgb(0xfff4b8)};
    const Ramp mouth = {rgb(0x140202), rgb(0x300606), rgb(0x5a0c0c), rgb(0x8c1a14)};
    const Ramp teeth = {rgb(0x8a7a60), rgb(0xc8bc9c), rgb(0xf0ead8), rgb(0xffffff)};
    const Rgba pink = rgb(0xff3f8e), cyan = rgb(0x3fd7ff);
    Image im(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // Dark party room with confetti.
            Rgba c =
                pick({rgb(0x0a0612), rgb(0x140c22), rgb(0x1e1230)}, fbm(fx / 20, fy / 20, 0, 3, 14001), x, y);
            // Hashing x / 3 and y / 3 gives 3 by 3 squares of confetti. Six zero bits select about
            // one square in 64, and bits 8 and 9, which that test does not use, pick the colour:
            // half pink, a quarter cyan, a quarter yellow.
            const std::uint32_t h = hash2(x / 3, y / 3, 14002);
            if ((h & 63) == 0) c = (h >> 8) & 1 ? pink : ((h >> 9) & 1 ? cyan : rgb(0xffd23f));
            const Light face = ellipsoid(fx, fy, 64, 80, 60, 56);
            if (face.inside) {
                float v = 0.1f + face.lit * 0.95f;
                // Blush.
                for (int side : {-1, 1})
                    if (std::pow((fx - 64 - float(side) * 38) / 11, 2.0f) + std::pow((fy - 84) / 7, 2.0f) <
                            1 &&
                        bayer4(x, y) < 0.5f)
                        c = rgb(0xff6a5a);
                // The blush colour serves as its own marker: pixels that already have it are kept,
                // while the room and confetti behind the face are painted over in yellow. The
                // constant must therefore match the one set just above.
                c = (c == rgb(0xff6a5a) && face.inside) ? c : pick(yellow, v, x, y, 0.9f);
                // Eyes: glossy black ovals, one wider than the other.
                for (int side : {-1, 1}) {
                    const float ex = 64.0f + float(side) * 22.0f, ey = 60.0f;
                    const float rx = side < 0 ? 10.0f : 11.5f, ry = side < 0 ? 14.0f : 15.0f;
                    // e is a squared distance in units of the eye's radii, so 1 is the rim. The
                    // highlights below use the same offsets in both eyes, the large one up and
                    // left to agree with the light on the face.
                    const float e = std::pow((fx - ex) / rx, 2.0f) + std::pow((fy - ey) / ry, 2.0f);
                    if (e < 1) {
                        c = rgb(0x050302);
                        if (std::pow((fx - ex + 4) / 3.0f, 2.0f) + std::pow((fy - ey + 6) / 4.0f, 2.0f) < 1)
                            c = rgb(0xffffff);
                        if (std::pow((fx - ex - 3) / 1.5f, 2.0f) + std::pow((fy - ey - 6) / 1.5f, 2.0f) < 1)
                            c = rgb(0xc0c0c0);
                    } else if (e < 1.25f) {
                        // A limit of 1.25 on a squared distance reaches about 1.12 radii, a thin
                        // ring. It reuses the face's shading, 0.45 darker, so the socket still
                        // follows the light.
                        c = pick(yellow, v - 0.45f, x, y);
                    }
                }
                // The smile: far too wide, rows of pointed teeth, a dark throat.
                const float u = (fx - 64.0f) / 50.0f;
                if (std::fabs(u) < 1) {
                    const float w = 1 - u * u;
                    // At the middle the opening runs from 88 to 118. Towards the corners both
                    // edges rise, nearing 74 and 84, which turns the mouth up into a smile.
                    const float top = 84.0f + 4.0f * w - 10.0f * u * u,
                                bot = 84.0f + 34.0f * std::pow(w, 0.8f);
                    // Fills the opening plus 2 pixels above and below. The next block repaints the
                    // inside, so only the border is left as lips; swapping the two would hide the
                    // mouth.
                    if (fy > top - 2.0f && fy < bot + 2.0f) c = rgb(0x1e0c02);  // lips
                    if (fy > top && fy < bot) {
                        const float m = (fy - top) / (bot - top);
                        // Brightest a little below half height and darker towards both rows of
                        // teeth, which makes them stand out. Nearer the middle of the face it
                        // gains up to 0.2.
                        c = pick(mouth, 0.8f - std::fabs(m - 0.55f) * 1.6f + (1 - std::fabs(u)) * 0.2f, x, y);
                        const float tw = 9.0f * (1.0f - 0.5f * std::fabs(u));
                        // fmod keeps the sign of its argument, so 100 is added to make the left
                        // half positive as well. The extra 0.5 centres a tooth on x = 64. tip then
                        // rises in a straight line from 0 at the tooth's edges to 1 at its middle,
                        // giving points.
                        const float ft = std::fmod((fx - 64.0f) / tw + 100.5f, 1.0f);
                        const float tip = 1.0f - std::fabs(ft - 0.5f) * 2.0f;  // 1 at the middle of a tooth
                        const float h = (bot - top);
                        // Where the opening is 30 high, the points reach 11.4 pixels down and 9
                        // up, so the rows never touch and the throat shows between them.
                        const bool up = fy<top + h * 0.38f * tip, down = fy> bot - h * 0.3f * tip;
                        if (up || down) {
                            c = pick(teeth, 0.4f + tip * 0.6f - (down ? 0.2f : 0.0f), x, y);
                            // up enters the hash as 0 or 1, so upper and lower rows are stained
                            // separately. The dither test lays the stain on part of the pixels,
                            // letting tooth colour show between.
                            if (hash01(int(std::floor((fx - 64.0f) / tw)), up, 14003) < 0.3f &&
                                bayer4(x, y) < 0.5f)
                                c = rgb(0x8c2a1a);  // stained
                        }
                    }
                }
            }
            // Party hat, cut off by the top of the picture.
            const float hatTop = -30, hatBase = 30;
            if (fy < hatBase && fy > hatTop) {
                const float t = (fy - hatTop) / (hatBase - hatTop), half = 30.0f * t;
                if (std::fabs(fx - 60) < half) {
                    // Mixing row and column slants the stripes, each 7 of a 14 step period. Adding
                    // 200 keeps the argument positive left of the hat's middle, where fmod would
                    // otherwise return negative values.
                    const bool stripe = std::fmod(fy * 0.9f + (fx - 60) * 0.5f + 200.0f, 14.0f) < 7.0f;
                    // Falls from 1.0 at the hat's left side to 0.75 at its right, matching the
                    // light on the face. The gold band and then the dark outline go on afterwards,
                    // so the outline also closes off the band.
                    const float shade = 0.75f + 0.25f * (1.0f - (fx - 60 + half) / (2 * half));
                    c = scaled(stripe ? pink : cyan, shade);
                    if (fy > hatBase - 4) c = rgb(0xffd23f);
                    if (std::fabs(fx - 60) > half - 1.5f) c = rgb(0x1a0a20);
                }
            }
            const float vg = vignette(x, y, 0.7f);
            // The colours come from several ramps and constants, so vignette and grain scale the
            // finished colour here and are not fed into a single pick.
            im.set(x, y, scaled(c, vg + grain(x, y, 14004)));
        }
    return im;
}

// ------------------------------------------------------------------------------------------------ Paper mask

Image papermask() {
    const Ramp paper = {rgb(0x2a2622), rgb(0x5a544a), rgb(0x8e867a), rgb(0xb8b0a0),
                        rgb(0xd8d0c0), rgb(0xeee8da), rgb(0xfcf8ee)};
    const Ramp hood = {rgb(0x000000), rgb(0x07060a), rgb(0x100d14), rgb(0x1a1620)};
    // A crease is a straight line through (px, py) with normal (nx, ny). Keep the normal close to
    // unit length, since the distances below are read as pixels.
    struct Crease {
        float px, py, nx, ny;
    };
    const Crease creases[] = {
        {64, 30, 0.9f, 0.44f}, {40, 90, -0.3f, 0.95f}, {80, 100, 0.7f, -0.7f}, {64, 64, 1, 0}};
    Image im(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            Rgba c = pick(hood, fbm(fx / 12, fy / 24, 0, 3, 15001), x, y);
            const Light m = ellipsoid(fx, fy, 64, 68, 46, 58);
            if (m.inside) {
                // Flat paper, bent a little, creased where it was folded.
                float v = 0.45f + m.lit * 0.5f + (tileNoise(x, y, N, 32, 2, 15002) - 0.5f) * 0.08f;
                for (const auto& k : creases) {
                    // The sign of d tells which side of the fold the pixel is on. For the crease
                    // at x = 64, a pixel at 70.5 has d = 6.5 and gains 0.04, one at 57.5 loses
                    // 0.03. The four creases add up, so the sheet breaks into facets of slightly
                    // different tone.
                    const float d = (fx - k.px) * k.nx + (fy - k.py) * k.ny;
                    if (std::fabs(d) < 1.0f)
                        v -= 0.18f;
                    else if (d > 0)
                        v += 0.04f;
                    else
                        v -= 0.03f;
                }
                c = pick(paper, v, x, y, 0.8f);
                // Drawn face: scribbled rings round the eye holes.
                for (int side : {-1, 1}) {
                    const float ex = 64.0f + float(side) * 19.0f, ey = 54.0f;
                    const float a = std::atan2(fy - ey, fx - ex);
                    // Moves the ring's edge by up to 1.8 pixels. The angle is multiplied by whole
                    // numbers, so the wobble matches where atan2 jumps from pi to -pi and the ring
                    // closes without a notch.
                    const float wob = std::sin(a * 5.0f + float(side)) * 1.2f + std::sin(a * 13.0f) * 0.6f;
                    // Weighting the vertical part by 1.3 makes the rings wider than tall. The hole
                    // is tested without the wobble and stays smooth; only the ink around it is
                    // ragged, with a dithered fringe.
                    const float r = std::sqrt((fx - ex) * (fx - ex) + (fy - ey) * (fy - ey) * 1.3f);
                    if (r < 9.0f) {
                        c = rgb(0x000000);  // the hole
                        if (std::fabs(fx - ex - float(side)) < 1.2f && std::fabs(fy - ey) < 1.2f)
                            c = rgb(0xd8d8d0);
                    } else if (r < 14.0f + wob) {
                        c = rgb(0x0c0a08);
                    } else if (r < 15.5f + wob && bayer4(x, y) < 0.5f) {
                        c = rgb(0x3a3430);
                    }
                    // Ink running down from the eyes.
                    for (int k = 0; k < 3; ++k) {
                        const float dx = ex - 6.0f + float(k) * 5.5f + float(side);
                        // The hash takes the drip number and the eye, not the pixel, so a drip has
                        // one length down its whole run, between 18 and 46. Its last 3 pixels
                        // widen from 0.9 to 1.6 on either side to form a drop.
                        const float len = 18.0f + hash01(k, side + 5, 15003) * 28.0f;
                        if (std::fabs(fx - dx) < (fy > ey + len - 3 ? 1.6f : 0.9f) && fy > ey + 10 &&
                            fy < ey + len)
                            c = rgb(0x0c0a08);
                    }
                }
                // A drawn smile, one long stroke with stitches across.
                const float u = (fx - 64.0f) / 30.0f;
                if (std::fabs(u) < 1.05f) {
                    // The stroke is lowest at the middle, y = 103, and rises to 88 where |u| = 1.
                    // Its half thickness shrinks from 2.4 to 1.8 on the way, like a pen lifting.
                    const float sy = 94.0f + 9.0f * (1 - u * u) - 6.0f * u * u;
                    const float d = std::fabs(fy - sy);
                    if (d < 1.8f + 0.6f * (1 - std::fabs(u))) c = rgb(0x0a0806);
                    // A stitch 1.4 pixels wide every 7 pixels, reaching 5.5 above and below the
                    // stroke. The 300 keeps the fmod argument positive left of the centre.
                    const float st = std::fmod(fx - 64.0f + 300.0f, 7.0f);
                    if (st < 1.4f && d < 5.5f && std::fabs(u) < 0.95f) c = rgb(0x0a0806);
                }
                // A smear of red on one cheek.
                if (std::pow((fx - 90) / 8, 2.0f) + std::pow((fy - 78) / 4, 2.0f) < 1 &&
                    hash01(x, y, 15004) < 0.6f)
                    c = rgb(0x7a1410);
            } else {
                // Strings tying the mask on.
                for (int side : {-1, 1}) {
                    // x = 18 and x = 110 are the mask's widest points, so the strings start at its
                    // edge. They drop 0.15 pixels per pixel outwards, 3 over their 20 pixel
                    // length.
                    const float sx = 64.0f + float(side) * 46.0f;
                    if (std::fabs(fy - 60 - std::fabs(fx - sx) * 0.15f) < 0.8f && std::fabs(fx - sx) < 20)
                        c = rgb(0x8e867a);
                }
            }
            im.set(x, y, scaled(c, vignette(x, y, 0.55f) + grain(x, y, 15005)));
        }
    return im;
}

// ---------------------------------------------------------------------------------------------- Skin stealer

Image skinstealer() {
    const Ramp grey = {rgb(0x000000), rgb(0x111311), rgb(0x252925), rgb(0x3e433d),
                       rgb(0x5e635b), rgb(0x848980), rgb(0xaaafa4), rgb(0xcfd2c6)};
    Image im(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float v = 0.03f + fbm(fx / 30, fy / 30, 0, 2, 16001) * 0.06f;
            // With a centre at 60 and a radius of 70 the face runs from -10 to 130, past the top
            // and bottom of the picture, so no forehead or chin outline is seen.
            const Light f = ellipsoid(fx, fy, 64, 60, 31, 70);
            if (f.inside) {
                v = 0.1f + f.lit * 0.85f;
                // Skin pulled tight: fine horizontal folds.
                v -= 0.1f *
                     std::pow(std::max(0.0f, std::sin(fy * 0.55f + fbm(fx / 8, fy / 8, 0, 2, 16002) * 4)),
                              8.0f);
                // Eyes: sunken, milky, no pupils, set too far apart and uneven.
                for (int side : {-1, 1}) {
                    // The side also moves the height: the left eye sits at 38 and the right at 42.
                    const float ex = 64.0f + float(side) * 15.0f, ey = 40.0f + float(side) * 2.0f;
                    const float d = std::sqrt((fx - ex) * (fx - ex) / 64.0f + (fy - ey) * (fy - ey) / 40.0f);
                    if (d < 1.5f) v *= smoothstep(0.6f, 1.5f, d);
                    const float iris = std::sqrt((fx - ex) * (fx - ex) + (fy - ey - 1) * (fy - ey - 1));
                    // Painted after the socket has been darkened so that the eye stays pale. It
                    // dims from 0.78 at its centre to about 0.53 at the rim.
                    if (iris < 4.2f) v = 0.78f - iris * 0.06f;
                }
                // Two slits for a nose.
                for (int side : {-1, 1})
                    if (std::fabs(fx - 64.0f - float(side) * 3.5f) < 1.0f && std::fabs(fy - 64) < 2.5f)
                        v = 0.04f;
                // A mouth stretched open far past where a jaw should end.
                const float md = std::sqrt((fx - 64) * (fx - 64) / 90.0f + (fy - 96) * (fy - 96) / 650.0f);
                if (md < 1.0f) {
                    v = 0.0f;
                    // Half the height of the mouth in this column, so teeth follow the rim. Near
                    // the middle it is about 25.5, which puts teeth above row 75.5 and below row
                    // 117.5. They repeat every 3 pixels with a gap of about 1.2.
                    const float edge =
                        std::sqrt(std::max(0.0f, 1.0f - (fx - 64) * (fx - 64) / 90.0f)) * 25.5f;
                    const bool tooth = std::fmod(fx + 100.0f, 3.0f) > 1.2f;
                    if (tooth && (fy < 96 - edge + 5 || fy > 96 + edge - 4)) v = 0.55f;
                } else if (md < 1.12f) {
                    v = 0.15f;
                }
                // The seam where the skin was stitched on.
                const float sx = 40.0f - (fy - 10.0f) * 0.06f + std::sin(fy / 11.0f) * 1.5f;
                if (std::fabs(fx - sx) < 0.9f) v = 0.08f;
                if (std::fabs(fx - sx) < 3.5f && std::fmod(fy + 100.0f, 6.0f) < 1.2f) v = 0.12f;
                if (fx > sx + 1 && fx < sx + 3) v += 0.08f;  // puckered edge
            }
            v = v * vignette(x, y, 0.6f) + grain(x, y, 16003);
            im.set(x, y, pick(grey, v, x, y, 0.9f));
        }
    return im;
}

// ----------------------------------------------------------------------------------------------------- Clump

Image clump() {
    const Ramp flesh = {rgb(0x060102), rgb(0x1e0406), rgb(0x3a080c), rgb(0x5a0e12),
                        rgb(0x7e1818), rgb(0xa4281f), rgb(0xc8483a), rgb(0xe8806a)};
    // -1 marks pixels that no shape has touched; the final loop turns them into near black. val
    // and kind are written together, so a pixel's brightness always belongs to the material on
    // top.
    std::vector<float> val(N * N, -1.0f);
    std::vector<int> kind(N * N, 0);  // 0 flesh, 1 eye white, 2 iris, 3 mouth
    // All limbs draw from this one sequence, so adding or removing a single draw changes every
    // limb that follows.
    Rng rng(17001);
    float depth = 1;  // limbs further back are darker
    // A stroke is a polyline with a tapering radius, shaded as a lit cylinder; later strokes lie on top.
    auto stroke = [&](const std::vector<std::pair<float, float>>& pts, float r0, float r1, float tint,
                      float joint) {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& [px, py] : pts) {
            minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py),
            maxY = std::max(maxY, py);
        }
        const float rm = std::max(r0, r1) + 1;
        const std::size_t segs = pts.size() - 1;
        // Limbs may start outside the picture, so the bounding box is cut to it before val and
        // kind are indexed.
        for (int py = std::max(0, int(minY - rm)); py <= std::min(N - 1, int(maxY + rm)); ++py)
            for (int px = std::max(0, int(minX - rm)); px <= std::min(N - 1, int(maxX + rm)); ++px) {
                const float fx = float(px) + 0.5f, fy = float(py) + 0.5f;
                float best = 2, ox = 0, oy = 0, along = 0;
                for (std::size_t i = 0; i < segs; ++i) {
                    float t;
                    const auto& a = pts[i];
                    const auto& b = pts[i + 1];
                    const float d = segDist(fx, fy, a.first, a.second, b.first, b.second, &t);
                    const float r = lerp(r0, r1, (float(i) + t) / float(segs));
                    // Segments are compared by distance over local radius, not by plain distance,
                    // because the radius tapers. best starts at 2 and counts as inside below 1.
                    if (d / r < best) {
                        best = d / r;
                        ox = (fx - (a.first + (b.first - a.first) * t)) / r;
                        oy = (fy - (a.second + (b.second - a.second) * t)) / r;
                        // Runs from 0 to 1 by segment count, not by length: halfway along the
                        // third of six segments is 2.5 / 6, about 0.42.
                        along = (float(i) + t) / float(segs);
                    }
                }
                if (best >= 1) continue;
                // best is also the length of (ox, oy), so this completes a unit normal, lit with
                // the same weights as ellipsoid().
                const float nz = std::sqrt(std::max(0.0f, 1 - best * best));
                float v = tint + std::max(0.0f, -0.45f * ox - 0.55f * oy + 0.7f * nz) * 0.8f;
                if (best > 0.8f) v *= 0.3f;  // dark crease where bodies press together
                if (joint > 0 && std::fabs(along - joint) < 0.03f) v *= 0.55f;  // elbow crease
                val[std::size_t(py * N + px)] = v * depth;
                kind[std::size_t(py * N + px)] = 0;
            }
    };
    // a is the heading and changes at each step. After the loop it is the direction of the last
    // segment, which the hand uses to point its fingers and palm.
    auto limb = [&](float x0, float y0, float a, float len, float r0, float r1, bool hand) {
        std::vector<std::pair<float, float>> pts = {{x0, y0}};
        const float bend = rng.range(-0.35f, 0.35f);
        for (int i = 1; i <= 6; ++i) {
            // The third step turns by twice the bend and the other five by a fifth of it. A bend
            // of 0.35 turns the limb 0.7 at the elbow and 1.05 radians in all.
            a += bend * (i == 3 ? 2.0f : 0.2f);  // a bent elbow halfway
            pts.emplace_back(pts.back().first + std::cos(a) * len / 6,
                             pts.back().second + std::sin(a) * len / 6);
        }
        stroke(pts, r0, r1, 0.08f, 0.5f);
        if (!hand) return;
        const float x = pts.back().first, y = pts.back().second, r = r1 + 3.5f;
        for (int f = 0; f < 5; ++f) {
            // Spreads five fingers from 1.1 radians before the limb's heading to 0.9 after it,
            // with some jitter. The first is the thumb, 9 to 13 long where the others are 15 to
            // 19.
            const float fa = a - 1.1f + float(f) * 0.5f + rng.range(-0.15f, 0.15f);
            const float fl = (f == 0 ? 9.0f : 15.0f) + rng.range(0.0f, 4.0f);
            // Fingers start at 0.7 of the palm's radius, inside it. The palm is stroked last to
            // cover their roots, so the order of these strokes matters.
            const float bx = x + std::cos(fa) * r * 0.7f, by = y + std::sin(fa) * r * 0.7f;
            const float curl = rng.range(-0.5f, 0.5f);
            stroke({{bx, by},
                    {bx + std::cos(fa) * fl * 0.5f, by + std::sin(fa) * fl * 0.5f},
                    {bx + std::cos(fa) * fl * 0.5f + std::cos(fa + curl) * fl * 0.5f,
                     by + std::sin(fa) * fl * 0.5f + std::sin(fa + curl) * fl * 0.5f}},
                   2.6f, 1.8f, 0.22f, 0.5f);
        }
        stroke({{x - std::cos(a) * 3, y - std::sin(a) * 3}, {x + std::cos(a) * 2, y + std::sin(a) * 2}}, r,
               r - 1, 0.2f, 0);
    };
    for (int i = 0; i < 34; ++i) {
        // Goes from 0.45 for the first limb to 1 for the last. Later strokes overwrite earlier
        // ones, so the brightest limbs are also those in front.
        depth = 0.45f + 0.55f * float(i) / 33.0f;
        // Start outside the frame or deep in the mass and reach across it.
        const float a0 = rng.range(0.0f, 2 * kPi);
        const float sx = 64 + std::cos(a0) * rng.range(40.0f, 90.0f),
                    sy = 64 + std::sin(a0) * rng.range(40.0f, 90.0f);
        // Aims at the centre of the picture, give or take 0.8 radians, so the limbs cross there
        // and form a dense mass.
        const float toward = std::atan2(64 - sy, 64 - sx) + rng.range(-0.8f, 0.8f);
        limb(sx, sy, toward, rng.range(40.0f, 80.0f), rng.range(6.0f, 11.0f), rng.range(3.5f, 5.5f),
             i % 3 != 2);
    }
    // The mouth in the middle, and eyes pushed out between the limbs.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // This pass follows the limbs, since a stroke would reset kind to flesh. The band up
            // to 1.3 becomes a raised lip, fading from 0.5 at the opening to 0.38.
            const float md = std::pow((fx - 62) / 17, 2.0f) + std::pow((fy - 74) / 10, 2.0f);
            if (md < 1) {
                val[std::size_t(y * N + x)] = 0.02f;
                kind[std::size_t(y * N + x)] = 3;
            } else if (md < 1.3f) {
                val[std::size_t(y * N + x)] = 0.9f - md * 0.4f;
                kind[std::size_t(y * N + x)] = 0;
            }
        }
    // Centre x, centre y and radius. The loops below do not clip, so an added eye needs its radius
    // plus 3 pixels of room on all sides within the picture.
    const float eyes[][3] = {{40, 40, 6}, {86, 34, 5}, {96, 70, 7}, {30, 86, 5}, {70, 104, 4}, {58, 50, 4}};
    for (const auto& e : eyes)
        for (int y = int(e[1] - e[2] - 3); y <= int(e[1] + e[2] + 3); ++y)
            for (int x = int(e[0] - e[2] - 3); x <= int(e[0] + e[2] + 3); ++x) {
                const float dx = float(x) + 0.5f - e[0], dy = float(y) + 0.5f - e[1];
                // The 1.6 flattens the eye: a radius of 6 reaches only about 4.7 pixels up and
                // down. The iris is measured without it and sits 1 pixel to the right.
                const float d = std::sqrt(dx * dx + dy * dy * 1.6f);
                const std::size_t i = std::size_t(y * N + x);
                if (d < e[2]) {
                    kind[i] = std::sqrt((dx - 1) * (dx - 1) + dy * dy) < e[2] * 0.45f ? 2 : 1;
                    // Brighter towards the upper left, in line with the light on the limbs.
                    val[i] = 0.9f - (dx + dy) / e[2] * 0.2f;
                } else if (d < e[2] + 2.5f) {
                    kind[i] = 0;
                    val[i] = 0.05f;  // swollen lids
                }
            }
    Image im(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const std::size_t i = std::size_t(y * N + x);
            float v = val[i] < 0 ? 0.02f : val[i];
            v = v * vignette(x, y, 0.75f) + grain(x, y, 17002);
            Rgba c;
            switch (kind[i]) {
                case 1:
                    c = pick({rgb(0x8a7a68), rgb(0xcabca0), rgb(0xeee4cc)}, v, x, y);
                    break;
                case 2:
                    // Lights the middle pixel of each 3 by 3 cell, giving an iris of gold dots.
                    // Neither this case nor the mouth uses v, so vignette and grain do not reach
                    // them.
                    c = (std::abs(x % 3 - 1) + std::abs(y % 3 - 1) == 0) ? rgb(0xd8c040) : rgb(0x100604);
                    break;
                case 3: {
                    // Teeth ring the dark opening.
                    const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                    const float md = std::pow((fx - 62) / 17, 2.0f) + std::pow((fy - 74) / 10, 2.0f);
                    // The angle times 9 gives about 56 teeth round the rim, and 100 keeps the fmod
                    // argument positive for negative angles.
                    const float saw = std::fmod(std::atan2(fy - 74, fx - 62) * 9.0f + 100.0f, 1.0f);
                    const float tooth = 1.0f - std::fabs(saw - 0.5f) * 2.0f;  // 1 at a tooth's middle
                    // A tooth reaches inwards to md = 0.45 at its middle and shrinks to nothing at
                    // its edges, making points. Beyond 0.93 the darker shade marks the gum side.
                    c = md > 1.0f - 0.55f * tooth ? (md > 0.93f ? rgb(0x9a8c70) : rgb(0xe0d6bc))
                                                  : rgb(0x060102);
                    break;
                }
                default:
                    c = pick(flesh, v, x, y, 0.9f);
            }
            im.set(x, y, c);
        }
    return im;
}

}  // namespace

// The picture functions take no input and return a finished image, so their order here does not
// affect what they draw.
void addJumpscares(Atlas& atlas) {
    atlas.add("jumpscares/smiler.png", smiler(), "centre, shown full screen",
              "smiler: glowing eyes and grin in black");
    atlas.add("jumpscares/hound.png", hound(), "centre, shown full screen",
              "hound: gaunt pale face, black sockets, hair hanging");
    atlas.add("jumpscares/partypooper.png", partypooper(), "centre, shown full screen",
              "partypooper: yellow face, glossy eyes, wide toothed smile, party hat");
    atlas.add("jumpscares/papermask.png", papermask(), "centre, shown full screen",
              "paper mask: creased paper mask with scribbled eyes and a stitched smile");
    atlas.add("jumpscares/skinstealer.png", skinstealer(), "centre, shown full screen",
              "skin stealer: long grey face, milky eyes, stretched mouth, stitched seam");
    atlas.add("jumpscares/clump.png", clump(), "centre, shown full screen",
              "clump: tangle of red limbs and hands with eyes and a mouth");
}

}  // namespace artgen

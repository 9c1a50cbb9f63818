// The monsters' walk sets: four directions, four frames each.
//
// Upright monsters are drawn per direction in the same 3/4 view as the player. Crawlers (hound, clump) are
// drawn once facing right and turned, and their light and outline are added after turning so the light
// always comes from the top left.
#include <cmath>

#include "figure.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

// Shades a flat-filled blob as a lit sphere: the colour of each pixel is picked from the ramp by how much its
// surface faces a light at the top left.
void sphereShade(Image& im, float cx, float cy, float rx, float ry, const Ramp& ramp, Rgba mask) {
    // Pixels are treated as points on a ball centred at (cx, cy) with radii rx and ry. Callers may
    // pass a centre and radii that differ from the blob they filled, which moves the highlight.
    for (int y = 0; y < im.h(); ++y)
        for (int x = 0; x < im.w(); ++x) {
            // The match is exact, so anything drawn earlier in another colour, such as feet or
            // arms, keeps its flat colour.
            if (im.get(x, y) != mask) continue;
            const float nx = (float(x) + 0.5f - cx) / rx, ny = (float(y) + 0.5f - cy) / ry;
            // Lumpy or shifted blobs can have pixels outside the ellipse. The clamp keeps the root
            // real there and treats them as the ball's edge, facing sideways.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            // Dot product with a light direction of about unit length. Y grows downwards, so the
            // negative factors point left and up. In the centre nx and ny are 0 and nz is 1,
            // giving 0.67, or about 0.70 after the 1.05 factor below.
            const float lit = std::max(0.0f, -0.5f * nx - 0.55f * ny + 0.67f * nz);
            im.set(x, y, pick(ramp, lit * 1.05f, x, y, 0.7f));
        }
}

// Left is a mirror image and not a half turn, so the upper side of the drawing stays on top.
// Callers add light, outline and shadow afterwards, because turning would move those too.
Image turned(const Image& right, Dir d) {
    switch (d) {
        case Dir::Right:
            return right;
        case Dir::Left:
            return right.flipX();
        case Dir::Down:
            return right.rotateCW();
        case Dir::Up:
            return right.rotateCCW();
    }
    return right;
}

// ---------------------------------------------------------------------------------------------------- Smiler

Image smiler(Dir dir, int frame) {
    const int n = 24;
    Image im(n, n);
    // The smoke bobs by half the amount, while the face below uses the full bob, so the grin
    // shifts slightly against the body.
    const float cx = 12, cy = 12.5f + float(bobOf(frame)) * 0.5f;
    // A shape of smoke: solid in the middle, wisps that flicker from frame to frame at the rim.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f - cx) / 9.0f, dy = (float(y) + 0.5f - cy) / 10.0f;
            // Noise pushes the rim in and out. The frame moves the sampling point along y by 0.9,
            // so the wisps change from frame to frame yet are the same on each run.
            const float wob =
                (fbm(float(x) * 0.35f, float(y) * 0.35f + float(frame) * 0.9f, 0, 3, 9100) - 0.5f) * 0.7f;
            const float d = std::sqrt(dx * dx + dy * dy) + wob;
            // The core is solid up to 0.85. Beyond it the chance of a pixel falls with distance,
            // about 0.2 at d = 0.9 and 0.05 at d = 1.05. A pixel that misses this test still
            // reaches the last branch, which gives it a fainter second chance.
            if (d < 0.85f)
                im.set(x, y, d < 0.6f ? rgb(0x040406) : rgb(0x0b0a10));
            else if (d < 1.1f && hash01(x, y, 9101 + std::uint32_t(frame)) < 1.1f - d)
                im.set(x, y, rgb(0x17141f, 200));
            else if (d < 1.25f && hash01(x, y, 9102 + std::uint32_t(frame)) < 0.25f)
                im.set(x, y, rgb(0x17141f, 110));
        }
    // Seen from behind there is no face, so the smoke is the whole picture. The smiler gets
    // neither outline nor ground shadow in any direction.
    if (dir == Dir::Up) return im;
    const int shift = dir == Dir::Right ? 3 : dir == Dir::Left ? -3 : 0;
    const int half = dir == Dir::Down ? 8 : 6;
    const int mx = 12 + shift, ey = 8 + bobOf(frame);
    Image face(n, n);
    const Rgba white = rgb(0xffffff), dim = rgb(0xb8b8c8), gap = rgb(0x3a3a48);
    // Narrow eyes slanting down to the middle, no pupils.
    for (int side : {-1, 1}) {
        // Turned right, the far eye is the left one, and turned left it is the right one. It
        // shrinks to a single dim pixel.
        if (dir != Dir::Down && side == (shift > 0 ? -1 : 1)) {
            face.set(mx + side * 2 - (side < 0 ? 1 : 0), ey + 1, dim);  // the far eye, foreshortened
            continue;
        }
        // The centre line runs between columns mx - 1 and mx, so the left side needs one extra
        // pixel to mirror the right. Facing down, the right eye spans 13 to 16 and the left one 10
        // to 7.
        const int inner = mx + side * 1 - (side < 0 ? 1 : 0), outer = mx + side * 4 - (side < 0 ? 1 : 0);
        face.hline(inner, outer, ey + 1, white);
        face.set(outer, ey, white);
        face.set(outer - side, ey, dim);
    }
    // The grin: a thin crescent nearly as wide as the shape, packed with teeth.
    for (int x = mx - half; x <= mx + half - 1; ++x) {
        const float u = (float(x) + 0.5f - float(mx)) / float(half);
        const int y = ey + 4 + int(std::lround((1.0f - u * u) * 3.0f));
        face.set(x, y, white);
        // Odd columns are dark gaps and even ones are teeth. The upper row stops at a smaller u
        // than the lower one, which thins the grin towards its corners.
        if (std::fabs(u) < 0.8f) face.set(x, y + 1, (x % 2) ? gap : white);
        if (std::fabs(u) < 0.55f) face.set(x, y - 1, (x % 2) ? gap : dim);
        if (std::fabs(u) > 0.85f) face.set(x, y - 1, white);  // corners curl up into the cheeks
    }
    // The glow goes into an image of its own, so the solid test reads the face alone and the glow
    // cannot spread from its own pixels. It is blitted before the face to lie beneath it.
    Image halo(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (face.solid(x, y))
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i) halo.set(x + i, y + j, rgb(0x8a8aa8, 70));
    im.blit(halo, 0, 0);
    im.blit(face, 0, 0);
    return im;
}

// ----------------------------------------------------------------------------------------------------- Hound

const Rgba kHoundSkin = rgb(0xd6d0c2), kHoundShade = rgb(0xa49c8e), kHoundBone = rgb(0x7a7266);
const Rgba kHoundHair = rgb(0x18130f);

// Seen from above and facing right. Shading and outline are left to hound, which adds them after
// turning.
Image houndRight(int frame) {
    const int n = 20;
    Image im(n, n);
    // With a stride of 1, reach is 2: the upper hand moves from x = 17 to 19 and the lower one
    // back to 15. The legs use the opposite signs, so diagonal limbs move together.
    const float s = float(strideOf(frame)), reach = s * 2.0f;
    // Limbs first, the body over them. Arms reach forward in turn, legs push behind.
    const float sy0 = 8.0f, sy1 = 12.0f, hy0 = 8.5f, hy1 = 11.5f;
    // A limb is two segments that meet at the middle point, with one lighter pixel at the tip for
    // the hand or foot.
    auto limb = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
        im.thickLine(x0, y0, x1, y1, 0.75f, kHoundShade);
        im.thickLine(x1, y1, x2, y2, 0.7f, kHoundShade);
        im.set(int(x2), int(y2), kHoundSkin);
    };
    limb(12.5f, sy0, 14.0f + reach * 0.5f, 4.0f, 17.0f + reach, 3.5f);
    limb(12.5f, sy1, 14.0f - reach * 0.5f, 16.0f, 17.0f - reach, 16.5f);
    limb(6.5f, hy0, 5.0f - reach * 0.5f, 4.0f, 2.0f - reach, 5.5f);
    limb(6.5f, hy1, 5.0f + reach * 0.5f, 16.0f, 2.0f + reach, 14.5f);
    // Bony back: hips to shoulders, thin, with the spine showing.
    im.thickLine(6.0f, 10.0f, 13.0f, 10.0f, 1.9f, kHoundSkin);
    im.ellipse(12.5f, 10.0f, 2.0f, 2.6f, kHoundSkin);
    // The spine and ribs are single pixels over the filled body, so they have to follow the thick
    // line and the ellipse.
    im.hline(6, 12, 10, kHoundBone);
    for (int x = 7; x <= 11; x += 2) {
        im.set(x, 8, kHoundShade);
        im.set(x, 11, kHoundShade);
    }
    // Head, mostly lank black hair seen from above, pale brow showing in front.
    im.ellipse(16.0f, 10.0f, 2.6f, 2.4f, kHoundHair);
    im.set(18, 9, kHoundSkin);
    im.set(18, 10, kHoundSkin);
    im.set(18, 11, kHoundShade);
    im.set(13, 9, kHoundHair);  // strands trailing over the shoulders
    im.set(13, 11, kHoundHair);
    im.set(12, 10, kHoundHair);
    return im;
}

// The order matters: turn first, then light, then outline. The shadow comes last so that the
// outline is drawn from the creature's own pixels.
Image hound(Dir dir, int frame) {
    Image im = turned(houndRight(frame), dir);
    bevel(im, 1.15f, 0.8f);
    outline(im, rgb(0x0c0a0a));
    groundShadow(im, 10, 11, 8, 6, 50);
    return im;
}

// ----------------------------------------------------------------------------------------------- Partypooper

const Ramp kYellowSkin = {rgb(0x8a5410), rgb(0xc98a1c), rgb(0xf0bd2a), rgb(0xffe063), rgb(0xfff6b0)};

// Draws a cone row by row from the apex down to baseY. baseY must lie below apexY, because their
// difference is the divisor for t.
void partyHat(Image& im, float apexX, float apexY, float baseY, float half, Rgba a, Rgba b) {
    for (int y = int(apexY); y <= int(baseY); ++y) {
        const float t = (float(y) - apexY) / (baseY - apexY);
        // The half width grows in proportion to the depth. With apex (12, 2), baseY 10.2 and half
        // 4.5, row 6 has t = 0.49 and w = 2.2, which fills columns 9 to 14.
        const float w = half * t, cx = apexX;
        // Stripes are three pixels wide and slide two pixels left per row, which makes them
        // diagonal. At a whole-number apex the top row is empty, and the pompom below covers that
        // spot.
        for (int x = int(std::floor(cx - w)); x <= int(std::ceil(cx + w)) - 1; ++x)
            im.set(x, y, ((x + y * 2) / 3) % 2 ? a : b);
    }
    im.rect(int(apexX) - 1, int(apexY) - 1, 2, 2, rgb(0xfff0a0));
    im.set(int(apexX) - 1, int(apexY) - 1, rgb(0xffffff));
}

Image partypooper(Dir dir, int frame) {
    const int n = 24;
    Image im(n, n);
    const int s = strideOf(frame), b = bobOf(frame);
    // On a stride the body gets wider and flatter. The centre drops by 0.3 and the vertical radius
    // shrinks by 0.3, so the underside stays at 22.3 while the top sinks from 8.7 to 9.3, leaving
    // the bob aside.
    const float squash = s != 0 ? 0.6f : 0.0f;
    const float cx = 12, cy = 15.5f + float(b) + squash * 0.5f, rx = 8.0f + squash, ry = 6.8f - squash * 0.5f;
    // Stubby feet.
    const Rgba foot = rgb(0xc98a1c);
    // On a positive stride the left foot steps outwards and the right one lifts; a negative stride
    // does the reverse. The body is drawn later and hides their tops.
    im.ellipse(8.5f + (s > 0 ? -1.0f : 0.0f), 21.5f - (s < 0 ? 1.0f : 0.0f), 2.2f, 1.4f, foot);
    im.ellipse(15.5f + (s < 0 ? 1.0f : 0.0f), 21.5f - (s > 0 ? 1.0f : 0.0f), 2.2f, 1.4f, foot);
    const Rgba mask = rgb(0xff00ff);
    // The body is first filled with a marker colour that sphereShade then replaces, so the feet
    // are not shaded along with it.
    im.ellipse(cx, cy, rx, ry, mask);
    // Moving the shading centre one pixel up and left shifts the highlight that way. The larger
    // radii keep the far rim within the ball.
    sphereShade(im, cx - 1, cy - 1, rx + 1, ry + 1, kYellowSkin, mask);
    const int shift = dir == Dir::Right ? 3 : dir == Dir::Left ? -3 : 0;
    const int fx = 12 + shift, ey = int(cy) - 2;
    if (dir != Dir::Up) {
        const Rgba ink = rgb(0x1a0e04);
        for (int side : {-1, 1}) {
            const int ex = fx + side * 3 - (side < 0 ? 1 : 0);
            if (dir != Dir::Down && side == (shift > 0 ? -1 : 1)) continue;  // far eye hidden
            im.rect(ex, ey, 2, 3, ink);
            im.set(ex, ey, rgb(0xffffff));
        }
        // Stands in for the eye skipped in the loop: one column in place of two, at x = 13 when
        // turned right and x = 10 when turned left.
        if (dir != Dir::Down) im.rect(fx - (shift > 0 ? 2 : -1), ey, 1, 3, ink);  // far eye, foreshortened
        // A too-wide smile with a row of teeth.
        const int half = dir == Dir::Down ? 5 : 4;
        for (int x = fx - half; x < fx + half; ++x) {
            const float u = (float(x) + 0.5f - float(fx)) / float(half);
            // Same parabola as the smiler's grin but flatter: the middle lies two rows below the
            // ends.
            const int y = ey + 4 + int(std::lround((1.0f - u * u) * 2.0f));
            im.set(x, y - 1, ink);
            im.set(x, y, std::fabs(u) < 0.8f ? rgb(0xfff8e8) : ink);
            if (std::fabs(u) < 0.7f) im.set(x, y + 1, rgb(0x6a1410));
        }
        im.set(fx - half - 1, ey + 3, ink);
        im.set(fx + half, ey + 3, ink);
        im.set(fx - half - 2 + (shift > 0 ? 1 : 0), ey + 2, rgb(0xff7a6a));  // blush
        im.set(fx + half + 1 - (shift < 0 ? 1 : 0), ey + 2, rgb(0xff7a6a));
    }
    const float tilt = dir == Dir::Right ? 1.5f : dir == Dir::Left ? -1.5f : 0.0f;
    // The brim is tied to the top of the body and reaches 1.5 pixels into it, so no gap opens when
    // the body squashes. The hat comes after the face and covers whatever it overlaps.
    partyHat(im, 12 + tilt, 2.0f + float(b), cy - ry + 1.5f, 4.5f, rgb(0xff3f8e), rgb(0x3fd7ff));
    outline(im, rgb(0x241406));
    groundShadow(im, 12, 22, 8, 1.6f, 70);
    return im;
}

// ------------------------------------------------------------------------------------------------ Party-goer

struct Balloon {
    // Shades from dark to light, used for the ball; the knot takes the second one.
    Ramp ramp;
    // One of the two stripe colours of the hat. The other is fixed in partygoer.
    Rgba hat;
};

const Balloon kGuest = {{rgb(0x7a1044), rgb(0xc02a74), rgb(0xf04f9a), rgb(0xff8cc2), rgb(0xffd0e8)},
                        rgb(0x3fd7ff)};

Image partygoer(Dir dir, int frame) {
    const int n = 20;
    Image im(n, n);
    const int s = strideOf(frame), b = bobOf(frame);
    const Rgba string = rgb(0xe8e0f0);
    // String limbs that wobble as it walks.
    im.line(9, 16 + b, 7 - s, 19, string);
    im.line(10, 16 + b, 12 + s, 19, string);
    im.line(4, 10 + b, 2, 12 + b + s, string);
    im.line(15, 10 + b, 17, 12 + b - s, string);
    const Rgba mask = rgb(0xff00ff);
    const float cx = 9.5f, cy = 9.0f + float(b);
    im.ellipse(cx, cy, 6.2f, 6.8f, mask);
    // The centre of the light sits 1.5 pixels up and left of the ball's own, with larger radii to
    // make up for it, so the lower right falls into shade.
    sphereShade(im, cx - 1.5f, cy - 1.5f, 7.5f, 8.0f, kGuest.ramp, mask);
    // The ball ends at 15.8 when cy is 9, so row 16 is the first one beneath it, the same row from
    // which the leg strings start.
    im.set(9, int(cy) + 7, kGuest.ramp[1]);  // knot
    im.set(10, int(cy) + 7, kGuest.ramp[1]);
    im.set(6, int(cy) - 4, rgb(0xffffff));  // shine
    im.set(6, int(cy) - 3, rgb(0xffffff));
    im.set(7, int(cy) - 5, rgb(0xffffff));
    if (dir != Dir::Up) {
        // A painted-on face, a little smudged.
        const int shift = dir == Dir::Right ? 2 : dir == Dir::Left ? -2 : 0, fx = 9 + shift, ey = int(cy);
        const Rgba ink = rgb(0x2a0a1a);
        im.set(fx - 2, ey - 1, ink);
        im.set(fx + 2, ey - 1, ink);
        im.hline(fx - 2, fx + 2, ey + 2, ink);
        im.set(fx - 3, ey + 1, ink);
        im.set(fx + 3, ey + 1, ink);
    }
    const float tilt = dir == Dir::Right ? 1.0f : dir == Dir::Left ? -1.0f : 0.0f;
    // The hat is three rows taller than its apex row: its base is cy - 5 and its apex one row
    // below the bob, so both move together with the balloon.
    partyHat(im, 10 + tilt, 0.0f + float(b) + 1.0f, cy - 5.0f, 2.5f, kGuest.hat, rgb(0xffd23f));
    outline(im, rgb(0x2a0a20));
    groundShadow(im, 10, 19, 5, 1.0f, 60);
    return im;
}

// ------------------------------------------------------------------------------------------------ Paper mask

Image papermask(Dir dir, int frame) {
    const int n = 24;
    Image im(n, n);
    const int s = strideOf(frame), b = bobOf(frame);
    const Rgba robe = rgb(0x1a1620), robeHi = rgb(0x2e2838), robeDark = rgb(0x0c0a10);
    const Rgba hand = rgb(0x6e6670), paper = rgb(0xeee8d8), paperShade = rgb(0xc4baa6), ink = rgb(0x0c0808);
    // Feet under the hem, stepping.
    im.rect(9 + (s > 0 ? -1 : 0), 21 + (s < 0 ? -1 : 0), 2, 2, robeDark);
    im.rect(13 + (s < 0 ? 1 : 0), 21 + (s > 0 ? -1 : 0), 2, 2, robeDark);
    // Long robe, widening to a hem that sways.
    for (int y = 9 + b; y <= 21; ++y) {
        const float t = float(y - 9 - b) / 12.0f;
        const float half = 3.5f + t * 2.5f;
        // The sway is scaled by t, so it is zero at the shoulders and largest at the hem. Standing
        // still, the hem has a half width of 6 and fills columns 6 to 17.
        const float sway = float(s) * t * 0.8f;
        const int x0 = int(std::lround(12 - half + sway)), x1 = int(std::lround(12 + half + sway)) - 1;
        for (int x = x0; x <= x1; ++x) {
            Rgba c = robe;
            // Later tests win: the dark right edge goes over the base colour, and below row 13
            // every third column becomes a fold. The first fold is at x0 + 2, just past the two
            // light columns.
            if (x <= x0 + 1) c = robeHi;
            if (x >= x1 - 1) c = robeDark;
            if ((x - x0) % 3 == 2 && y > 13) c = robeDark;  // folds
            im.set(x, y, c);
        }
    }
    // Arms too long for it, hanging to the knees with grey hands.
    for (int side : {-1, 1}) {
        // In profile one arm is drawn, at the centre of the body. The front and back views put the
        // arms at columns 5 and 18, just outside the resting hem.
        if (dir == Dir::Right && side < 0) continue;
        if (dir == Dir::Left && side > 0) continue;
        const int ax = dir == Dir::Down || dir == Dir::Up ? 12 + side * 6 - (side < 0 ? 1 : 0) : 12;
        // In profile a positive stride swings the hand forwards whichever way the figure faces. In
        // the front and back views both hands move inwards or outwards together.
        const int swing = (dir == Dir::Right || dir == Dir::Left) ? s * side : -s * side;
        // The upper arm stays in place and the rows below 14 + b shift by the swing, which bends
        // the arm at the elbow.
        for (int y = 10 + b; y <= 17 + b; ++y)
            im.set(ax + (y > 14 + b ? swing : 0), y, side < 0 ? robeHi : robeDark);
        im.set(ax + swing, 18 + b, hand);
        im.set(ax + swing, 19 + b, hand);
        im.set(ax + swing + (side < 0 ? -1 : 1), 19 + b, hand);
    }
    // Head: a hood with the mask tied on.
    im.ellipse(12, 5.5f + float(b), 4.2f, 4.5f, robeDark);
    if (dir == Dir::Up) {
        im.hline(8, 15, 5 + b, paperShade);  // the mask's string across the back
        im.set(11, 6 + b, paperShade);
        im.set(12, 6 + b, paperShade);
    } else {
        const int shift = dir == Dir::Right ? 2 : dir == Dir::Left ? -2 : 0;
        const float mx = 12.0f + float(shift);
        im.ellipse(mx, 5.5f + float(b), dir == Dir::Down ? 3.6f : 2.8f, 4.0f, paper);
        // Shades the last paper pixel of a row, which is the right edge in each view that shows
        // the mask. Going from left to right matters: in the other direction a freshly shaded
        // pixel would count as an edge, and the shade would creep inwards.
        for (int y = 2 + b; y <= 9 + b; ++y)  // shade the far side of the paper
            for (int x = int(mx) + 1; x < int(mx) + 4; ++x)
                if (im.get(x, y) == paper && !(im.get(x + 1, y) == paper)) im.set(x, y, paperShade);
        const int fx = int(mx);
        if (dir == Dir::Down) {
            im.set(fx - 2, 4 + b, ink);
            im.set(fx + 1, 4 + b, ink);
            im.set(fx - 2, 5 + b, ink);
            im.set(fx + 1, 5 + b, ink);
        } else {
            // One eye is visible in profile, at x = 14 turned right and x = 9 turned left, which
            // mirror each other across the 24 pixel sprite.
            im.set(fx + (shift > 0 ? 0 : -1), 4 + b, ink);
            im.set(fx + (shift > 0 ? 0 : -1), 5 + b, ink);
        }
        // In profile the mouth loses one pixel on the far side, and its raised corner moves in
        // with it.
        im.hline(fx - 2 + (shift > 0 ? 1 : 0), fx + 1 - (shift < 0 ? 1 : 0), 7 + b, ink);  // a drawn smile
        im.set(fx - 3 + (shift > 0 ? 1 : 0), 6 + b, ink);
        im.set(fx + 2 - (shift < 0 ? 1 : 0), 6 + b, ink);
    }
    outline(im, rgb(0x050406));
    groundShadow(im, 12, 22, 6, 1.4f, 80);
    return im;
}

// ---------------------------------------------------------------------------------------------- Skin stealer

Image skinstealer(Dir dir, int frame) {
    // Left is the finished right view mirrored, with its outline, shadow and highlights. Changes
    // to the profile below therefore show in both directions.
    if (dir == Dir::Left) return skinstealer(Dir::Right, frame).flipX();
    const int n = 24;
    Image im(n, n);
    const int s = strideOf(frame), b = bobOf(frame);
    const Rgba skin = rgb(0x8e8e88), hi = rgb(0xb4b4ac), shade = rgb(0x62625e), deep = rgb(0x3a3a38);
    const Rgba eye = rgb(0x050505), pupil = rgb(0xd8dcc8);
    if (dir == Dir::Right) {
        // Hunched profile: long legs in stride, one arm reaching ahead.
        im.thickLine(11.5f, 15.0f + b, 11.5f + s * 2.0f, 18.5f, 0.7f, shade);
        im.thickLine(11.5f + s * 2.0f, 18.5f, 11.5f + s * 1.5f, 22.0f, 0.6f, shade);
        im.thickLine(11.5f, 15.0f + b, 11.5f - s * 2.0f, 18.5f, 0.7f, skin);
        im.thickLine(11.5f - s * 2.0f, 18.5f, 11.5f - s * 2.5f, 22.0f, 0.6f, skin);
        im.thickLine(10.5f, 9.0f + b, 11.5f, 15.5f + b, 1.6f, skin);  // torso, bent forward
        im.vline(10, 10 + b, 14 + b, hi);
        for (int y = 10; y <= 13; y += 2) im.set(12, y + b, shade);  // ribs
        // The shoulder stays put while the elbow, hand and fingers all rise or fall by the stride,
        // which keeps the hand attached to the arm.
        im.thickLine(12.0f, 10.0f + b, 15.0f, 13.0f + b - s, 0.6f, hi);
        im.thickLine(15.0f, 13.0f + b - s, 18.5f, 12.0f + b - s, 0.6f, hi);
        im.line(19, 11 + b - s, 20, 11 + b - s, shade);  // fingers
        im.line(19, 12 + b - s, 21, 13 + b - s, shade);
        // Long head pushed forward, a jaw hanging low.
        im.ellipse(13.0f, 5.0f + b, 2.8f, 3.6f, skin);
        im.rect(13, 6 + b, 3, 3, skin);
        im.set(14, 4 + b, eye);
        im.set(15, 4 + b, eye);
        // Overwrites the front one of the two dark eye pixels, so the order of these three lines
        // matters.
        im.set(15, 4 + b, pupil);
        im.vline(15, 6 + b, 8 + b, deep);
        im.set(11, 3 + b, hi);
        im.set(12, 2 + b, hi);
    } else {
        const bool front = dir == Dir::Down;
        // Thin legs, far apart.
        im.thickLine(11.0f, 15.5f + b, 9.5f, 22.0f - (s < 0 ? 1 : 0), 0.55f, shade);
        im.thickLine(13.0f, 15.5f + b, 14.5f, 22.0f - (s > 0 ? 1 : 0), 0.55f, shade);
        // Arms held off the body, hanging past the knees.
        for (int side : {-1, 1}) {
            // The sign changes for the back view because an arm seen on the left from the front is
            // on the right from behind. The same arm thus leads in both views.
            const float sx = 12.0f + float(side) * 3.5f, swing = float(s * side) * (front ? 1.0f : -1.0f);
            const Rgba c = side < 0 ? hi : shade;
            im.thickLine(sx, 9.5f + b, sx + float(side) * 2.0f, 14.5f + b, 0.55f, c);
            im.thickLine(sx + float(side) * 2.0f, 14.5f + b, sx + float(side) * 2.5f, 19.0f + b + swing, 0.5f,
                         c);
            // The hands end at columns 6 and 18. The second finger is one column further in and
            // one pixel shorter.
            const int hx = int(sx + float(side) * 2.5f);
            im.vline(hx, 19 + b + int(swing), 21 + b + int(swing), deep);  // long fingers
            im.vline(hx - side, 19 + b + int(swing), 20 + b + int(swing), deep);
        }
        // Bony shoulders, a narrow chest, a pinched waist.
        im.hline(9, 14, 9 + b, skin);
        for (int y = 10 + b; y <= 15 + b; ++y) {
            // Four columns wide above row 13 + b and two below it. The first column is lit and the
            // last one shaded.
            const int x0 = y < 13 + b ? 10 : 11, x1 = y < 13 + b ? 13 : 12;
            for (int x = x0; x <= x1; ++x) im.set(x, y, x == x0 ? hi : x == x1 ? shade : skin);
        }
        if (front) {
            im.set(11, 11 + b, shade);  // ribs
            im.set(12, 12 + b, shade);
        } else {
            im.vline(12, 10 + b, 14 + b, shade);  // spine
        }
        // Joins the head to the shoulder line on row 9 + b. The head is drawn over it afterwards.
        im.rect(11, 8 + b, 2, 1, shade);  // neck
        // Head: long and narrow.
        im.ellipse(12.0f, 4.5f + b, 2.7f, 4.0f, skin);
        // This light edge shares column 10 with an eye and its brow, so the face has to be drawn
        // after it.
        im.vline(10, 2 + b, 6 + b, hi);
        if (front) {
            im.set(10, 4 + b, eye);
            im.set(11, 4 + b, eye);
            im.set(13, 4 + b, eye);
            im.set(14, 4 + b, eye);
            im.set(10, 3 + b, deep);
            im.set(14, 3 + b, deep);
            im.vline(12, 6 + b, 8 + b, deep);  // a mouth stretched long
        } else {
            im.vline(13, 2 + b, 6 + b, shade);
        }
    }
    outline(im, rgb(0x101010));
    groundShadow(im, 12, 22.5f, 5, 1.2f, 70);
    return im;
}

// ----------------------------------------------------------------------------------------------------- Clump

const Ramp kFlesh = {rgb(0x2a0608), rgb(0x4a0c10), rgb(0x6e1418), rgb(0x92221f), rgb(0xb4403a)};

// Drawn from above, facing right. clump turns the result before adding light and outline.
Image clumpRight(int frame) {
    const int n = 24;
    Image im(n, n);
    // A quarter of a full cycle per frame, so frame 3 leads back into frame 0 without a jump.
    const float ph = float(frame) * kPi * 0.5f;
    const float cx = 11.0f, cy = 12.0f;
    // Arms sprout all round and paw forward, each on its own beat.
    const int arms = 9;
    for (int i = 0; i < arms; ++i) {
        // Nine directions 40 degrees apart, starting at -160 degrees; i = 4 points straight ahead.
        const float base = -kPi + 2.0f * kPi * (float(i) + 0.5f) / float(arms);
        const float forward = std::cos(base);  // 1 points ahead
        const float a = base + std::sin(ph + float(i) * 1.7f) * 0.18f;
        // Arms that point ahead are longer: 10 pixels for i = 4 and about 5.2 for i = 0, before a
        // beat of up to 1.5 either way. The factors on i shift the beats so that the arms do not
        // move in step.
        const float len = 7.5f + forward * 2.5f + std::sin(ph + float(i) * 2.3f) * 1.5f;
        const float ex = cx + std::cos(a) * len, ey = cy + std::sin(a) * len;
        // The elbow lies at 55 percent of the length, turned back by 0.25 radians, which gives the
        // arm its bend.
        const float mxp = cx + std::cos(a - 0.25f) * len * 0.55f,
                    myp = cy + std::sin(a - 0.25f) * len * 0.55f;
        im.thickLine(cx, cy, mxp, myp, 1.2f, kFlesh[2]);
        im.thickLine(mxp, myp, ex, ey, 0.9f, kFlesh[1]);
        im.disc(ex, ey, 1.3f, kFlesh[3]);  // a hand
        const float fa = a + 0.6f;
        im.set(int(ex + std::cos(fa) * 1.8f), int(ey + std::sin(fa) * 1.8f), kFlesh[2]);
    }
    // The mass itself, lumpy.
    const Rgba mask = rgb(0xff00ff);
    // The mass comes after the arms, so it hides where they meet. Its noise seed depends on frame
    // % 2, so two outlines alternate and the loop closes.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f - cx) / 6.5f, dy = (float(y) + 0.5f - cy) / 6.0f;
            const float wob =
                (fbm(float(x) * 0.5f, float(y) * 0.5f, 0, 2, 9700 + std::uint32_t(frame % 2)) - 0.5f) * 0.5f;
            if (std::sqrt(dx * dx + dy * dy) + wob < 1.0f) im.set(x, y, mask);
        }
    // The radii are half a pixel larger than those of the mass, because the noise lets lumps stick
    // out past it. The arms are not in the marker colour and keep their flat shades.
    sphereShade(im, cx, cy, 7.0f, 6.5f, kFlesh, mask);
    // Folds between fused bodies, and a few eyes that do not blink together.
    im.line(8, 9, 11, 13, kFlesh[0]);
    im.line(12, 15, 15, 12, kFlesh[0]);
    const Rgba eye = rgb(0xe8dca0);
    im.set(14, 10, eye);
    // Frame 2 closes one eye and frame 1 another, while the eye at (14, 10) stays open in all four
    // frames.
    if (frame != 2) im.set(9, 14, eye);
    if (frame != 1) im.set(13, 14, eye);
    im.set(15, 12, rgb(0x120204));  // mouth
    im.set(16, 12, rgb(0x120204));
    return im;
}

// Light, outline and shadow follow the turn, as with the hound, so the same shadow fits all four
// directions.
Image clump(Dir dir, int frame) {
    Image im = turned(clumpRight(frame), dir);
    bevel(im, 1.15f, 0.85f);
    outline(im, rgb(0x140204));
    groundShadow(im, 12, 13, 9, 7, 50);
    return im;
}

}  // namespace

// The painters share one signature, a direction and a frame in and a finished image out, which is
// what addWalkSet is given. The sizes in the texts are written by hand and have to be kept in step
// with n in each painter.
void addMonsters(Atlas& atlas) {
    addWalkSet(atlas, "monsters", "smiler", "smiler: black smoke shape with a glowing grin (24x24)", smiler);
    addWalkSet(atlas, "monsters", "hound", "hound: pale thin crawler (20x20)", hound);
    addWalkSet(atlas, "monsters", "partypooper",
               "partypooper: yellow smiling creature in a party hat (24x24)", partypooper);
    addWalkSet(atlas, "monsters", "partygoer", "party-goer: balloon decoy guest (20x20)", partygoer);
    addWalkSet(atlas, "monsters", "papermask", "paper mask: tall dark figure in a white paper mask (24x24)",
               papermask);
    addWalkSet(atlas, "monsters", "skinstealer", "skin stealer: grey elongated figure (24x24)", skinstealer);
    addWalkSet(atlas, "monsters", "clump", "clump: dark red mass of limbs (24x24)", clump);
}

}  // namespace artgen

// Props and pick-ups: the exit lift, the guide arrow, items, notes, the terminal, the gate and obstacles.
#include <cmath>

#include "atlas.hpp"
#include "figure.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

constexpr float kTau = 6.2831853f;
const Ramp kSteel = {rgb(0x2a2f35), rgb(0x3e454d), rgb(0x566069), rgb(0x707b86),
                     rgb(0x8e99a4), rgb(0xb2bcc6), rgb(0xd4dce2)};

// Brushed steel: streaks along x.
float brushed(int x, int y, std::uint32_t seed) {
    // One value per row, up to 0.04 either way, makes the long streaks; a second one shared by six
    // neighbouring pixels, up to 0.025, breaks them up. x / 6 is integer division, so x = 12 to 17
    // read the same cell.
    return (hash01(y, 0, seed) - 0.5f) * 0.08f + (hash01(x / 6, y, seed + 1) - 0.5f) * 0.05f;
}

// -------------------------------------------------------------------------------------------------------
// Lift

// The lift seen from above: steel walls on three sides, the doors along the bottom edge (the side the player
// walks in from), the call light on the frame beside them.
Image lift(bool open) {
    const int n = 128;
    Image im(n, n);
    // Cabin floor: ribbed rubber, lit by the cabin lamp.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) - 64) / 60, dy = (float(y) - 58) / 60;
            // Brightness falls in a straight line from 1 at (64, 58) to 0 at 60 pixels out, where
            // min stops it going negative. Open doors raise the peak from 0.5 to 0.75 and leave
            // the far corners at 0.2.
            const float lamp = 1.0f - std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            float v = 0.2f + lamp * (open ? 0.55f : 0.3f);
            if (y % 6 == 0) v -= 0.12f;
            if (y % 6 == 1) v += 0.06f;
            v += (hash01(x, y, 21001) - 0.5f) * 0.06f;
            im.set(x, y,
                   pick({rgb(0x16181c), rgb(0x22252a), rgb(0x30343a), rgb(0x42464c), rgb(0x5a5e64),
                         rgb(0x74787c)},
                        v, x, y));
        }
    // Walls: 12 px thick, lit top edge, rivets.
    auto wall = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                float v = 0.55f + brushed(x, y, 21002);
                // ex and ey are the distances to the nearest side and to the nearest top or
                // bottom, so 0 in either marks the outer ring. The tests below run in order: where
                // a lit top or left line meets a shaded bottom or right one, the lit line wins.
                const int ex = std::min(x - x0, x0 + w - 1 - x), ey = std::min(y - y0, y0 + h - 1 - y);
                if (ey == 0 || ex == 0)
                    v = 0.05f;
                else if (y == y0 + 1 || x == x0 + 1)
                    v = 0.9f;
                else if (y == y0 + h - 2 || x == x0 + w - 2)
                    v = 0.3f;
                im.set(x, y, pick(kSteel, v, x, y, 0.25f));
            }
    };
    wall(0, 0, n, 12);
    wall(0, 0, 12, 116);
    wall(116, 0, 12, 116);
    for (int k = 20; k < 116; k += 24) {
        im.set(k, 5, rgb(0xe0e6ea));
        im.set(5, k, rgb(0xe0e6ea));
        im.set(122, k, rgb(0xe0e6ea));
    }
    // Handrail along the back wall.
    im.hline(24, 103, 15, rgb(0xb8c0c8));
    im.hline(24, 103, 16, rgb(0x4a5058));
    im.rect(24, 12, 2, 4, rgb(0x8e99a4));
    im.rect(102, 12, 2, 4, rgb(0x8e99a4));
    // Front frame pillars and the door track.
    wall(0, 112, 20, 16);
    wall(108, 112, 20, 16);
    im.rect(20, 124, 88, 2, rgb(0x101214));
    // Door leaves: closed they meet in the middle; open they have slid behind the pillars.
    const int leafW = open ? 6 : 44;
    auto leaf = [&](int x0, bool left) {
        for (int y = 113; y < 124; ++y)
            for (int x = x0; x < x0 + leafW; ++x) {
                const int lx = left ? x - x0 : x0 + leafW - 1 - x;  // 0 at the pillar
                float v = 0.72f + brushed(x, y, 21003) - float(y - 113) / 11.0f * 0.18f;
                if (lx % 11 == 5) v -= 0.22f;  // panel grooves
                // From here on the later assignments win, so their order is part of the look: the
                // seam cuts through the bright top row and the dark bottom row, and an open leaf's
                // only groove, at lx = 5, is replaced by its seam.
                if (y == 113) v = 1.0f;
                if (y == 123) v = 0.25f;
                if (lx == leafW - 1) v = 0.0f;  // the seam where the leaves meet
                if (lx == leafW - 2) v = 0.95f;
                im.set(x, y, pick(kSteel, v, x, y, 0.25f));
            }
    };
    leaf(20, true);
    leaf(108 - leafW, false);
    // The light's alpha drops from 70 on row 112 to 4 on row 127. It is blended after the floor
    // and the track so that both show through it.
    if (open) {
        // Light spills out over the threshold.
        for (int y = 112; y < 128; ++y)
            for (int x = 26; x < 102; ++x)
                im.blend(x, y, rgb(0xfff0c0, int(70 * (1.0f - float(y - 112) / 16.0f))));
    }
    // Call panel on the left pillar: a lit up arrow.
    im.rect(5, 114, 11, 11, rgb(0x0a0b0c));
    im.frame(4, 113, 13, 13, rgb(0x8e99a4));
    const Rgba lit = open ? rgb(0x7dff8a) : rgb(0xffb040), halo = open ? rgb(0x7dff8a) : rgb(0xffb040);
    // The halo goes down before the arrow, so the arrow keeps its flat colour. Its centre is the
    // middle of the 13 pixel frame, and a radius of 9 carries it past the frame onto the pillar.
    glow(im, 10.5f, 119.5f, 9, halo, 70);
    polygon(im, {{10.5f, 115}, {15, 120}, {6, 120}}, lit);
    im.rect(9, 120, 3, 4, lit);
    im.set(10, 116, rgb(0xffffff));
    // A floor display on the right pillar: one red digit.
    im.rect(112, 115, 12, 9, rgb(0x0a0b0c));
    stamp(im, 116, 117, {"###", "..#", "###", "#..", "###"}, {{'#', rgb(0xff5030)}});
    return im;
}

Image liftWall() {
    Image im(128, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x) {
            float v = 0.58f + brushed(x, y, 21010);
            // Joints repeat every 32 pixels and the strip is four panels long, so copies laid end
            // to end keep the rhythm. Rivets sit 4 pixels either side of a joint: x = 28 and x =
            // 36 around the one at 32.
            if (x % 32 == 0) v = 0.2f;
            if (x % 32 == 1) v += 0.2f;
            if ((x % 32 == 4 || x % 32 == 28) && (y == 4 || y == 11)) v = 1.0f;
            // The row tests come last and mostly assign, so the long edges run unbroken across the
            // joints; row 2 adds instead, and the joints still show through it.
            if (y == 1) v = 0.95f;
            if (y == 2) v += 0.15f;
            if (y == 13) v = 0.3f;
            if (y == 14) v = 0.2f;
            if (y == 0 || y == 15) v = 0.0f;
            im.set(x, y, pick(kSteel, v, x, y, 0.4f));
        }
    return im;
}

// ------------------------------------------------------------------------------------------------ Guide
// arrow

Image arrow() {
    Image im(32, 32);
    const Rgba body = rgb(0xffd83a), hi = rgb(0xfff6b8), shade = rgb(0xd88a10);
    polygon(im, {{4, 12}, {17, 12}, {17, 5}, {29, 16}, {17, 27}, {17, 20}, {4, 20}}, body);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Only solidity is read and only colour is changed, so recolouring in place does not
            // upset the tests for later pixels. A pixel on both a lit and a shaded edge takes the
            // lit colour.
            if (!im.solid(x, y)) continue;
            if (!im.solid(x, y - 1) || !im.solid(x - 1, y))
                im.set(x, y, hi);
            else if (!im.solid(x, y + 1) || !im.solid(x + 1, y))
                im.set(x, y, shade);
            else if (y >= 17 && x < 17)
                im.set(x, y, mix(body, shade, 0.35f));
        }
    outline(im, rgb(0x2a1600), true);
    outline(im, rgb(0xffffff, 90));
    return im;
}

// ------------------------------------------------------------------------------------------------------
// Items

Image almondWater() {
    Image im(16, 16);
    const Rgba glass = rgb(0xd8eef4, 150), liquid = rgb(0xf2ead0), liquidShade = rgb(0xcfc4a2);
    const Rgba cap = rgb(0x2c6ad0), capHi = rgb(0x7aa8f0), label = rgb(0xf8f8f4), labelInk = rgb(0x3a6a3a);
    im.rect(7, 1, 3, 2, cap);
    im.set(7, 1, capHi);
    im.rect(7, 3, 3, 1, glass);  // neck
    im.rect(6, 4, 5, 1, glass);
    im.rect(5, 5, 7, 10, liquid);
    im.vline(11, 5, 14, liquidShade);
    im.vline(10, 6, 14, liquidShade);
    im.hline(5, 11, 5, glass);  // air above the liquid
    // Label with a leaf-green almond mark.
    im.rect(5, 8, 7, 4, label);
    im.rect(7, 9, 3, 2, labelInk);
    im.set(8, 9, rgb(0xa0d080));
    im.hline(5, 11, 11, rgb(0xd0d0c8));
    // Glass shine.
    im.vline(6, 6, 7, rgb(0xffffff));
    im.set(6, 13, rgb(0xffffff));
    outline(im, rgb(0x1c2a36));
    // The shadow comes after the outline, so the outline follows the bottle alone.
    groundShadow(im, 8.5f, 15, 4, 1, 70);
    return im;
}

Image note(bool outlined) {
    Image im(12, 12);
    const Rgba paper = rgb(0xe8e0c8), shade = rgb(0xbfb498), fold = rgb(0xa89c80), ink = rgb(0x3a3050);
    im.rect(2, 2, 8, 8, paper);
    // Folded corner.
    im.set(9, 2, Rgba{});
    im.set(8, 2, fold);
    im.set(9, 3, fold);
    im.set(8, 3, shade);
    for (int y = 4; y <= 8; y += 2) im.hline(3, y == 8 ? 6 : 8, y, ink);
    im.vline(9, 4, 9, shade);
    im.hline(2, 9, 9, shade);
    im.set(3, 8, rgb(0x8a2020));  // a red number mark
    if (outlined) {
        outline(im, rgb(0xfff27a), true);
        // The halo needs its own layer because it must lie under the note: a glow drawn on im
        // would tint the paper. With a radius of 7.5 around (6, 6), the four corner pixels, about
        // 7.8 away, stay clear.
        Image glowLayer(12, 12);
        glow(glowLayer, 6, 6, 7.5f, rgb(0xfff27a), 90);
        glowLayer.blit(im, 0, 0);
        return glowLayer;
    }
    outline(im, rgb(0x2a2418));
    return im;
}

// ---------------------------------------------------------------------------------------------------
// Terminal

Image computer(bool highlight) {
    Image im(32, 32);
    const Ramp wood = {rgb(0x2a1a0e), rgb(0x3e2816), rgb(0x54381e), rgb(0x6a4828)};
    // Desk top, kept two pixels inside the canvas so the highlight outline fits.
    for (int y = 5; y < 29; ++y)
        for (int x = 2; x < 30; ++x) {
            // The inner sine bends the rows of the outer one, which repeat about every 3.7 pixels,
            // into wavy grain. With the noise added, v stays between 0.3 and 0.8, clear of the
            // edge values 0.95 and 0.1.
            float v = 0.55f + std::sin(float(y) * 1.7f + std::sin(float(x) * 0.3f)) * 0.15f +
                      (hash01(x, y, 22001) - 0.5f) * 0.2f;
            if (y == 5) v = 0.95f;
            if (y == 28 || x == 29) v = 0.1f;
            im.set(x, y, pick(wood, v, x, y, 0.6f));
        }
    // CRT: beige case seen from above, screen facing the player at the bottom.
    const Rgba beige = rgb(0xc8bc9c), beigeHi = rgb(0xe4dac0), beigeShade = rgb(0x8e8468),
               dark = rgb(0x1a1810);
    im.rect(9, 3, 14, 12, beige);
    im.hline(9, 22, 3, beigeHi);
    im.vline(9, 3, 14, beigeHi);
    im.vline(22, 3, 14, beigeShade);
    for (int x = 11; x <= 20; x += 2) im.vline(x, 5, 8, beigeShade);  // vents
    im.rect(8, 14, 16, 8, beigeShade);
    im.rect(9, 14, 14, 7, beige);
    im.rect(10, 15, 12, 5, rgb(0x062a10));
    for (int y = 16; y <= 18; y += 2)
        for (int x = 11; x < 11 + (y == 16 ? 7 : 9); ++x) im.set(x, y, rgb(0x3cff78));
    im.set(19, 16, rgb(0xa0ffb8));  // cursor
    im.set(10, 15, rgb(0x2a8a48));
    im.set(21, 20, rgb(0x40ff40));  // power light
    // Keyboard.
    im.rect(9, 23, 14, 4, beigeShade);
    im.rect(9, 23, 14, 3, beige);
    for (int y = 23; y <= 24; ++y)
        for (int x = 10; x < 22; x += 2) im.set(x, y, beigeShade);
    // Loose papers and a mug.
    im.rect(24, 7, 5, 6, rgb(0xd8d0b8));
    im.hline(25, 27, 9, rgb(0x8a8070));
    im.hline(25, 27, 11, rgb(0x8a8070));
    im.disc(5.5f, 22.5f, 2.2f, rgb(0x8a2020));
    im.set(5, 22, rgb(0x2a1006));
    outline(im, dark);
    // Screen glow on the desk in front.
    for (int y = 21; y < 29; ++y)
        for (int x = 6; x < 26; ++x) {
            // A triangle of light: t loses a tenth per pixel sideways and a ninth per row down. At
            // x = 15 and y = 21 it is 0.95, alpha 47; at y = 28 it is 0.17, alpha 8.
            const float t = 1.0f - std::fabs(float(x) - 15.5f) / 10.0f - float(y - 21) / 9.0f;
            if (t > 0 && im.solid(x, y)) im.blend(x, y, rgb(0x3cff78, int(t * 50)));
        }
    if (highlight) {
        outline(im, rgb(0xfff27a));
        // The halo is gathered on a second layer, so the scan over im never meets pixels it has
        // just added; written into im, they could count as solid and spread along the scan. The
        // finished terminal then goes on top.
        Image g(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!im.solid(x, y) &&
                    (im.solid(x - 1, y) || im.solid(x + 1, y) || im.solid(x, y - 1) || im.solid(x, y + 1)))
                    g.set(x, y, rgb(0xfff27a, 110));
        g.blit(im, 0, 0);
        return g;
    }
    return im;
}

// ------------------------------------------------------------------------------------------------------ Gate

Image gate(bool closed) {
    Image im(128, 16);
    // Rail in the floor between the two housings.
    for (int x = 10; x < 118; ++x) {
        im.set(x, 6, rgb(0x0c0d0e));
        im.set(x, 7, rgb(0x2a2e32));
        im.set(x, 8, rgb(0x1a1c1e));
        im.set(x, 9, rgb(0x0c0d0e));
    }
    auto housing = [&](int x0) {
        for (int y = 1; y < 15; ++y)
            for (int x = x0; x < x0 + 12; ++x) {
                float v = 0.5f + brushed(x, y, 23001);
                if (y == 1 || x == x0) v = 0.9f;
                if (y == 14 || x == x0 + 11) v = 0.25f;
                im.set(x, y, pick(kSteel, v, x, y, 0.4f));
            }
        for (int y = 3; y < 13; ++y)
            for (int x = x0 + 2; x < x0 + 10; ++x)
                im.set(x, y, ((x + y) / 2) % 2 ? rgb(0x16161a) : rgb(0xe2b21c));
        im.rect(x0 + 4, 6, 4, 4, rgb(0x101214));
        im.rect(x0 + 5, 7, 2, 2, closed ? rgb(0x7adcff) : rgb(0xff3030));  // status lamp
        im.frame(x0, 1, 12, 14, rgb(0x0a0b0c));
    };
    if (closed) {
        // Posts across the gap with arcs crackling between them.
        Rng rng(23002);
        for (int px = 16; px < 112; px += 8) {
            int y = 7 + rng.range(-1, 1);
            for (int x = px + 2; x < px + 8; ++x) {
                // A random walk of up to two rows per column. The clamp keeps it on rows 3 to 12,
                // the height of the posts, so the tint on y + 1 reaches row 13 at most.
                y = std::clamp(y + rng.range(-2, 2), 3, 12);
                glow(im, float(x) + 0.5f, float(y) + 0.5f, 4.0f, rgb(0x3aa8ff), 45);
                im.set(x, y, rgb(0xf0fbff));
                im.blend(x, y + 1, rgb(0x7adcff, 200));
            }
        }
        // Posts go on after the arcs and hide their right-hand ends: the first arc spans x = 18 to
        // 23, and the next post, with its dark edge, covers 21 to 24.
        for (int px = 14; px <= 112; px += 8) {
            im.rect(px - 1, 3, 4, 10, rgb(0x0c0d0e));
            im.rect(px, 3, 2, 9, rgb(0x8e99a4));
            im.vline(px, 3, 11, rgb(0xc4ccd4));
            im.set(px, 3, rgb(0xffffff));
            im.set(px + 1, 11, rgb(0x3e454d));
        }
    } else {
        for (int px = 14; px <= 112; px += 8) {
            im.rect(px - 1, 6, 4, 4, rgb(0x0c0d0e));  // empty post sockets
            im.rect(px, 7, 2, 2, rgb(0x3e454d));
        }
    }
    // Drawn last so that the housings cover the two pixels of rail that run under each of them.
    housing(0);
    housing(116);
    return im;
}

// --------------------------------------------------------------------------------------------------
// Obstacles

Image crate() {
    Image im(16, 16);
    const Ramp wood = {rgb(0x5a3a1c), rgb(0x7a5228), rgb(0x9a6c36), rgb(0xb88a48)};
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) {
            float v = 0.6f + (hash01(x, y / 2, 24001) - 0.5f) * 0.2f;
            if ((y - 1) % 5 == 0) v = 0.25f;  // plank gaps
            im.set(x, y, pick(wood, v, x, y, 0.4f));
        }
    // Frame and a diagonal brace.
    for (int i = 1; i < 15; ++i) {
        // Two nested rings, at 1 and 14 and at 2 and 13, are lit at the top and left and dark at
        // the bottom and right. The colours are indexed directly, so the frame stays free of
        // dither.
        im.set(i, 1, wood[3]);
        im.set(1, i, wood[3]);
        im.set(i, 14, wood[0]);
        im.set(14, i, wood[0]);
        im.set(i, 2, wood[2]);
        im.set(2, i, wood[2]);
        im.set(i, 13, wood[1]);
        im.set(13, i, wood[1]);
    }
    for (int i = 3; i <= 12; ++i) {
        im.set(i, 15 - i, wood[3]);
        im.set(i + 1, 15 - i, wood[1]);
    }
    for (const auto& [x, y] : {std::pair{2, 2}, {13, 2}, {2, 13}, {13, 13}}) im.set(x, y, rgb(0x303030));
    outline(im, rgb(0x1e1208));
    im.frame(0, 0, 16, 16, rgb(0x1e1208));
    return im;
}

Image chair() {
    Image im(16, 16);
    const Rgba leg = rgb(0x2a2a2e), wheel = rgb(0x101012);
    const Rgba seat = rgb(0x3a4658), seatHi = rgb(0x5a6a84), seatShade = rgb(0x27303e);
    // Five-star base: the casters show round the seat.
    for (int k = 0; k < 5; ++k) {
        // The quarter turn makes k = 0 point straight down, since y grows downwards: that caster
        // is at y = 15.5 and lands on row 15, the last one.
        const float a = kTau * float(k) / 5.0f + kTau / 4.0f;
        const float ex = 8 + std::cos(a) * 7.0f, ey = 9.5f + std::sin(a) * 6.0f;
        im.thickLine(8, 9.5f, ex, ey, 0.55f, leg);
        im.set(int(ex), int(ey), wheel);
    }
    // Seat cushion with a seam, lit from the top left.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = (float(x) + 0.5f - 8) / 5.0f, dy = (float(y) + 0.5f - 10) / 4.2f;
            const float d = dx * dx + dy * dy;
            if (d > 1) continue;
            Rgba c = seat;
            if (-dx - dy > 0.9f) c = seatHi;
            if (dx + dy > 0.9f) c = seatShade;
            if (std::fabs(d - 0.45f) < 0.08f) c = seatShade;
            im.set(x, y, c);
        }
    // Backrest: a curved pad on a post, and the armrests.
    im.rect(7, 5, 2, 2, leg);
    im.rect(3, 2, 10, 3, seat);
    im.hline(4, 11, 1, seatHi);
    im.hline(3, 12, 2, seatHi);
    im.hline(3, 12, 4, seatShade);
    // Empty pixels round off the pad's lower corners. They cut through earlier drawing too: the
    // casters for k = 2 and k = 3 fall on these two pixels.
    im.set(3, 4, Rgba{});
    im.set(12, 4, Rgba{});
    im.rect(2, 8, 1, 4, rgb(0x1c1c20));
    im.rect(13, 8, 1, 4, rgb(0x1c1c20));
    im.set(2, 8, rgb(0x55555c));
    im.set(13, 8, rgb(0x55555c));
    outline(im, rgb(0x0c0c0e));
    return im;
}

Image barrel() {
    Image im(16, 16);
    const Ramp metal = {rgb(0x1a2a44), rgb(0x24406a), rgb(0x30568c), rgb(0x4a78b0)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = float(x) + 0.5f - 8, dy = float(y) + 0.5f - 8, r = std::sqrt(dx * dx + dy * dy);
            if (r > 7.2f) continue;
            // Light from the top left: 0.6 in the middle, about 0.89 at dx = dy = -5 and 0.31 at
            // +5. Rim and groove then shift it, and pick clamps what leaves 0 to 1.
            float v = 0.6f - (dx + dy) / 14.0f * 0.4f;
            if (std::fabs(r - 6.4f) < 0.6f) v += 0.25f;  // rim
            if (std::fabs(r - 4.2f) < 0.5f) v -= 0.25f;  // lid groove
            Rgba c = pick(metal, v, x, y, 0.5f);
            // The hash is spread evenly over [0, 1), so about 12% of the inner pixels rust and
            // about 27% of those beyond radius 5.5, the same ones on each run.
            if (hash01(x, y, 24101) < 0.12f + (r > 5.5f ? 0.15f : 0.0f)) c = rgb(0x7a4a22);  // rust
            im.set(x, y, c);
        }
    im.disc(10.5f, 6.5f, 1.3f, rgb(0x101820));  // bung
    im.set(10, 6, rgb(0x8aa0c0));
    outline(im, rgb(0x0a0e16));
    return im;
}

Image desk() {
    Image im(32, 16);
    const Ramp top = {rgb(0x4a4a48), rgb(0x5e5e5a), rgb(0x72726c), rgb(0x86867e)};
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 31; ++x) {
            float v = 0.55f + (hash01(x, y, 24201) - 0.5f) * 0.15f;
            if (y == 1 || x == 1) v = 0.95f;
            if (y == 14 || x == 30) v = 0.15f;
            im.set(x, y, pick(top, v, x, y, 0.4f));
        }
    // Papers, a keyboard and a coffee ring.
    im.rect(4, 3, 7, 9, rgb(0xd8d6cc));
    im.rect(6, 5, 7, 8, rgb(0xeae8e0));
    for (int y = 7; y <= 11; y += 2) im.hline(7, 11, y, rgb(0x8a8a90));
    im.rect(16, 9, 10, 3, rgb(0x2a2a2e));
    for (int x = 17; x < 25; x += 2) im.set(x, 10, rgb(0x55555c));
    im.ring(24.5f, 5.5f, 1.5f, 2.5f, rgb(0x4a3018));
    im.set(14, 4, rgb(0x2a4aa0));
    im.set(15, 4, rgb(0x2a4aa0));
    im.set(16, 5, rgb(0x2a4aa0));
    outline(im, rgb(0x141414));
    im.frame(0, 0, 32, 16, rgb(0x141414));
    return im;
}

Image balloon(int i) {
    const Ramp ramps[3] = {
        {rgb(0x6a0a1a), rgb(0xb01c32), rgb(0xe8344e), rgb(0xff7a8a)},
        {rgb(0x0a2a6a), rgb(0x1c4ab0), rgb(0x3a7ae8), rgb(0x8ab8ff)},
        {rgb(0x6a5a0a), rgb(0xb09a1c), rgb(0xe8cc34), rgb(0xfff08a)},
    };
    // i is not checked and must be 0, 1 or 2.
    const Ramp& r = ramps[i];
    Image im(12, 16);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const float dx = (float(x) + 0.5f - 6) / 4.8f, dy = (float(y) + 0.5f - 5.5f) / 5.3f;
            const float d = dx * dx + dy * dy;
            if (d > 1) continue;
            // Treats the balloon as half a ball: nz is the height of its surface towards the
            // viewer, and the skip above keeps the root's argument from going negative. v is 0.6
            // in the middle and drops below 0 near the lower right rim, where pick clamps it.
            const float nz = std::sqrt(1 - d);
            im.set(x, y, pick(r, -0.5f * dx - 0.5f * dy + 0.6f * nz, x, y, 0.6f));
        }
    im.set(4, 2, rgb(0xffffff));
    im.set(3, 3, rgb(0xffffff));
    im.set(4, 3, r[3]);
    im.set(5, 11, r[1]);  // knot
    im.set(6, 11, r[1]);
    im.set(6, 12, r[0]);
    outline(im, scaled(r[0], 0.5f));
    // Added after the outline so the string stays a bare line; y % 2 makes it zigzag through x =
    // 7, 6, 7 on rows 13 to 15.
    for (int y = 13; y < 16; ++y) im.set(6 + (y % 2), y, rgb(0xe0e0e8));  // string
    return im;
}

Image lightFixture() {
    Image im(16, 16);
    im.rect(1, 1, 14, 14, rgb(0x8a8e94));
    im.frame(1, 1, 14, 14, rgb(0x3a3e44));
    im.hline(2, 13, 2, rgb(0xc8ccd2));
    // Two tubes behind a grid diffuser.
    im.rect(3, 4, 10, 3, rgb(0xf4fbff));
    im.rect(3, 9, 10, 3, rgb(0xf4fbff));
    im.hline(3, 12, 4, rgb(0xffffff));
    im.hline(3, 12, 9, rgb(0xffffff));
    im.hline(3, 12, 6, rgb(0xc8e4f0));
    im.hline(3, 12, 11, rgb(0xc8e4f0));
    for (int x = 5; x < 13; x += 3) {
        im.vline(x, 3, 12, rgb(0xa8b0b8));
    }
    im.set(3, 10, rgb(0xe0c890));  // one tube end gone yellow
    outline(im, rgb(0x202226));
    return im;
}

Image bookshelf() {
    Image im(128, 16);
    const Ramp wood = {rgb(0x1e1008), rgb(0x301a0c), rgb(0x4a2a14), rgb(0x6a4020)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x)
            im.set(x, y, pick(wood, 0.5f + (hash01(x / 3, y, 25001) - 0.5f) * 0.2f, x, y));
    // Books standing in a row, their tops seen from above; the spines face the front (bottom) edge.
    const Rgba colours[] = {rgb(0x6a1a1a), rgb(0x1a3a5a), rgb(0x2a4a22), rgb(0x5a4a1a),
                            rgb(0x3a2a4a), rgb(0x7a5a3a), rgb(0x1a1a1a), rgb(0x8a7a5a)};
    // Width, depth, colour and gap come from one stream in that order, so an extra draw in the
    // loop, or a changed range, alters the rest of the row.
    Rng rng(25002);
    int x = 1;
    while (x < 127) {
        // Only a book that would start on a divider's first column is moved on; one that starts
        // earlier may run across it, and the dividers drawn after the loop cover that part.
        if (x % 32 == 0) {  // upright dividers
            x += 2;
            continue;
        }
        // The cap keeps the last book off the right-hand column: at x = 125 it is at most 2 wide.
        // The loop condition leaves at least 1.
        const int w = std::min(rng.range(2, 5), 127 - x);
        const int depth = rng.range(8, 12);
        const Rgba c = colours[rng.range(0, 7)];
        for (int j = 0; j < depth; ++j)
            for (int i = 0; i < w; ++i) {
                const int y = 14 - j;
                Rgba p = c;
                if (i == 0) p = scaled(c, 1.3f);
                // Later lines win: a book one pixel wide takes the dark edge, the page tint mixes
                // with whichever shade is there, and the gilt band needs a width of 3 or more.
                if (i == w - 1) p = scaled(c, 0.65f);
                if (j == depth - 1) p = mix(p, rgb(0xd8cca8), 0.55f);  // page edges at the back
                if (j == 1 && i > 0 && i < w - 1) p = rgb(0xc8a850);   // gilt band on the spine
                im.set(x + i, y, p);
            }
        x += w + (rng.chance(0.12f) ? 2 : 0);
    }
    for (int k = 0; k < 128; k += 32) {
        im.vline(k, 1, 14, wood[3]);
        im.vline(k + 1, 1, 14, wood[1]);
    }
    for (int k = 0; k < 128; ++k) {
        im.set(k, 0, rgb(0x0a0604));
        im.set(k, 1, wood[3]);
        im.set(k, 15, rgb(0x0a0604));
    }
    return im;
}

}  // namespace

// Paints each object and hands it to the atlas with its file name, anchor and description. Where
// an object has two states, both pictures come from one function and share a canvas size, so a
// change to the common drawing code shows up in both.
void addObjects(Atlas& atlas) {
    atlas.add("objects/door.png", lift(false), "centre; doors on the bottom edge",
              "exit lift from above, doors closed, amber up-arrow light");
    atlas.add("objects/door_open.png", lift(true), "centre; doors on the bottom edge",
              "exit lift, doors open, lit cabin, green up-arrow light");
    atlas.add("objects/lift_wall.png", liftWall(), "centre", "steel lift wall strip");
    atlas.add("objects/arrow.png", arrow(), "centre; points right (+x)", "exit guide arrow");
    atlas.add("objects/almond_water.png", almondWater(), "centre", "Almond Water bottle item");
    atlas.add("objects/note.png", note(false), "centre", "folded code note");
    atlas.add("objects/note_outline.png", note(true), "centre",
              "code note with a glowing outline (player near)");
    // The anchor texts count y upwards, so the screen at the bottom of the picture faces -y,
    // although y grows downwards in the drawing code.
    atlas.add("objects/computer.png", computer(false), "centre; screen faces down (-y)",
              "CRT terminal on a desk");
    atlas.add("objects/computer_highlight.png", computer(true), "centre; screen faces down (-y)",
              "terminal with a glowing outline (player near)");
    atlas.add("objects/gate_closed.png", gate(true), "centre", "electrical gate, bars out and live");
    atlas.add("objects/gate_open.png", gate(false), "centre", "electrical gate, bars retracted");
    atlas.add("objects/crate.png", crate(), "centre", "wooden crate, pushable obstacle");
    atlas.add("objects/chair.png", chair(), "centre; backrest at the top", "office chair, pushable obstacle");
    atlas.add("objects/barrel.png", barrel(), "centre", "rusty steel drum, pushable obstacle");
    atlas.add("objects/desk.png", desk(), "centre", "office desk with papers and a keyboard");
    // The count, the three ramps in balloon and the colour names here go together: a fourth
    // balloon needs all of them changed.
    for (int i = 0; i < 3; ++i)
        atlas.add("objects/balloon_" + std::to_string(i) + ".png", balloon(i), "centre; string at the bottom",
                  std::string("party balloon, ") + (i == 0   ? "red"
                                                    : i == 1 ? "blue"
                                                             : "yellow"));
    atlas.add("objects/light_fixture.png", lightFixture(), "centre", "fluorescent ceiling panel");
    atlas.add("objects/bookshelf.png", bookshelf(), "centre; spines along the bottom edge",
              "library bookshelf strip for overhang walls");
}

}  // namespace artgen

// Floors, walls and corner pieces for every level, and the pool water.
//
// Floors are 128 px (one 8-unit maze tile) and tile seamlessly: every noise is periodic over the tile and
// every decoration that crosses an edge wraps around. The alternative floors keep their feature away from the
// edges, so they sit among the plain floors without a seam. Walls are 128x16 strips, lit along the top edge,
// that repeat end to end.
#include <cmath>
#include <string>

#include "atlas.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

// Builds each level's tile set from code: a floor, an alternative floor, a wall strip and a corner
// post, plus three water frames for the pool. A level's add function picks a seed, paints a base
// image from a field or a per-pixel loop, draws decorations over it and adds the result to the
// atlas. Walls and corners go through makeWall and makeCorner, which take the level's WallStyle
// and a texture field. The alternative floor starts from the same builder and seed as the plain
// one, so the two agree wherever no decoration is drawn. Levels share helpers and constants but no
// mutable state except the atlas.
constexpr int T = 128;  // tile size in pixels
constexpr float kTau = 6.2831853f;

// Wall and corner look of one level.
struct WallStyle {
    Rgba outline;    // the dark line along both long sides
    Rgba highlight;  // the lit top edge
    // Needs at least one colour, because makeWall and makeCorner read back() as the lightest body
    // tone.
    Ramp body;       // dark to light
    Rgba shade;      // the lower, shadowed edge
};

// The field is sampled only for rows 3 to 12; the other rows come from the style alone. A texture
// can therefore place details by absolute row, and anything it returns outside that range is never
// seen on a wall.
Image makeWall(const WallStyle& s, const Field& tex) {
    // Rows: outline, lit cap, a crease where the cap meets the face, the textured face, the shadowed foot.
    Image im(T, 16);
    for (int x = 0; x < T; ++x) {
        for (int y = 3; y <= 12; ++y) im.set(x, y, pick(s.body, tex(x, y), x, y, 0.6f));
        im.set(x, 0, s.outline);
        im.set(x, 1, s.highlight);
        im.set(x, 2, mix(s.highlight, s.body.back(), 0.55f));
        // Reads back the face pixel written just above, so the face loop has to run first.
        // Darkening this row makes the cap seem to cast a shadow on the face.
        im.set(x, 3, mix(im.get(x, 3), s.shade, 0.45f));
        im.set(x, 13, s.shade);
        im.set(x, 14, scaled(s.shade, 0.7f));
        im.set(x, 15, s.outline);
    }
    return im;
}

Image makeCorner(const WallStyle& s, const Field& tex) {
    Image im(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) im.set(x, y, pick(s.body, tex(x, y), x, y));
    // Later steps win where the bevel lines meet. Pixel (14, 1) turns dark at i = 1 but is lit
    // again at i = 14, and (1, 14) likewise, so both bright edges run their full length while (14,
    // 14) stays dark.
    for (int i = 1; i < 15; ++i) {
        im.set(i, 1, s.highlight);
        im.set(1, i, s.highlight);
        im.set(i, 14, scaled(s.shade, 0.75f));
        im.set(14, i, scaled(s.shade, 0.75f));
        im.set(i, 13, s.shade);
        im.set(13, i, i == 1 ? s.highlight : s.shade);
    }
    im.set(2, 2, mix(s.highlight, s.body.back(), 0.5f));
    // Drawn last so that the outline covers whatever the field left in the outermost ring.
    im.frame(0, 0, 16, 16, s.outline);
    return im;
}

// ---------------------------------------------------------------------------------------------- Yellow Halls

float carpetFibre(int x, int y, std::uint32_t seed) {
    // Tufted pile: fine per-pixel noise plus a faint diagonal twill.
    const float fibre = hash01(x, y, seed) - 0.5f;
    // Both patterns repeat every 4 pixels, which divides 128, so the twill continues across tile
    // edges. The mask keeps the second test valid where x < y: -3 & 3 is 1, while -3 % 4 would be
    // -3.
    const float twill = ((x + y) % 4 == 0) ? -0.06f : (((x - y) & 3) == 1 ? 0.03f : 0.0f);
    return fibre * 0.22f + twill;
}

// The seed is captured by value, so the returned field stays usable after this call. Each layer
// adds its own offset to the seed, which keeps grit, fibre and damp from following the same
// pattern.
Field yellowCarpet(std::uint32_t seed) {
    return [seed](int x, int y) {
        float v = 0.6f + (tileNoise(x, y, T, 4, 3, seed) - 0.5f) * 0.35f + carpetFibre(x, y, seed + 1);
        // Damp patches: darker, with a tide mark at their rim.
        const float damp = tileNoise(x, y, T, 4, 4, seed + 7);
        v -= smoothstep(0.6f, 0.75f, damp) * 0.3f;
        // The rim sits where the patch darkening has barely begun: at damp = 0.60 the patch takes
        // off nothing and the rim 0.12, while at 0.62 the patch takes off only about 0.015. That
        // leaves a visible line around a soft stain.
        if (damp > 0.585f && damp < 0.61f) v -= 0.12f;
        if (hash01(x, y, seed + 3) < 0.006f) v -= 0.35f;  // grit
        return v;
    };
}

const Ramp kYellowCarpet = {rgb(0x57440f), rgb(0x745c16), rgb(0x93771d),
                            rgb(0xad9026), rgb(0xc4a832), rgb(0xd6bc45)};
const WallStyle kYellowWall = {rgb(0x2a200a),
                               rgb(0xfbeaa0),
                               {rgb(0x8a7220), rgb(0xa88c2c), rgb(0xc4a83a), rgb(0xd8be52), rgb(0xe8d26c)},
                               rgb(0x5e4c16)};

Field yellowWallpaper(std::uint32_t seed) {
    return [seed](int x, int y) {
        // Broad pale and dark stripes split by a thin line, with a dotted motif on the pale ones.
        const int lx = x % 8;
        float v = lx < 4 ? 0.78f : 0.55f;
        if (lx == 0) v = 0.3f;
        if (lx == 2 && y % 3 == 1) v = 0.98f;
        v += (tileNoise(x, y, T, 8, 2, seed) - 0.5f) * 0.2f;
        v -= smoothstep(0.6f, 0.78f, tileNoise(x, y, T, 4, 3, seed + 9)) * 0.4f;  // water damage
        // On a wall strip this takes 0.08, 0.16 and 0.24 off rows 10, 11 and 12. A corner post
        // samples further down, to row 15, but its bevel and outline cover rows 13 to 15.
        if (y >= 10) v -= float(y - 9) * 0.08f;                                   // damp creeping up
        return v;
    };
}

void addYellowHalls(Atlas& atlas) {
    const std::uint32_t seed = 1100;
    atlas.add("tiles/yellowhalls/floor.png", paint(T, T, kYellowCarpet, yellowCarpet(seed)), "centre",
              "damp mono-yellow carpet, seamless");
    // The same seed as the plain floor gives the same carpet, so the stain only subtracts from it
    // and the surroundings match exactly.
    auto base = yellowCarpet(seed);
    Image alt = paint(T, T, kYellowCarpet, [&](int x, int y) {
        float v = base(x, y);
        const float inside = blob(x, y, 62, 66, 38, 10, 26, seed + 20);
        v -= inside * 0.32f;
        // Picks the fading rim of the mask, neither the dry carpet near 0 nor the soaked middle
        // near 1, so the edge is darker than its immediate surroundings.
        if (inside > 0.15f && inside < 0.45f) v -= 0.18f;  // tide mark
        v -= blob(x, y, 84, 50, 12, 5, 10, seed + 21) * 0.2f;
        return v;
    });
    Rng rng(seed + 30);
    for (int i = 0; i < 26; ++i) {  // mould specks in the wettest part
        // A radius drawn evenly, without a square root, crowds the specks towards the centre of
        // the stain. With r up to 26 the speck and its optional right neighbour stay well inside
        // the tile.
        const float a = rng.range(0.0f, kTau), r = rng.range(0.0f, 26.0f);
        const int x = int(62 + std::cos(a) * r), y = int(66 + std::sin(a) * r);
        alt.set(x, y, rgb(0x3b3a14));
        if (rng.chance(0.4f)) alt.set(x + 1, y, rgb(0x4c4a1a));
    }
    atlas.add("tiles/yellowhalls/floor_alt.png", alt, "centre", "carpet with a large damp stain and mould");
    atlas.add("tiles/yellowhalls/wall.png", makeWall(kYellowWall, yellowWallpaper(seed + 40)), "centre",
              "yellow wallpaper wall strip, lit top edge");
    atlas.add("tiles/yellowhalls/corner.png", makeCorner(kYellowWall, yellowWallpaper(seed + 41)), "centre",
              "yellow wall corner post");
}

// ------------------------------------------------------------------------------------------------- Dark Hall

const Ramp kDarkConcrete = {rgb(0x060607), rgb(0x0c0c0f), rgb(0x131317),
                            rgb(0x1a1a1f), rgb(0x222228), rgb(0x2b2b32)};
const WallStyle kDarkWall = {rgb(0x020203),
                             rgb(0x3a3a44),
                             {rgb(0x111115), rgb(0x18181d), rgb(0x202026), rgb(0x28282f)},
                             rgb(0x0a0a0c)};

Image darkFloor(std::uint32_t seed) {
    Image im = paint(T, T, kDarkConcrete, [seed](int x, int y) {
        float v =
            0.42f + (tileNoise(x, y, T, 8, 4, seed) - 0.5f) * 0.5f + (hash01(x, y, seed + 1) - 0.5f) * 0.2f;
        v -= smoothstep(0.62f, 0.8f, tileNoise(x, y, T, 4, 3, seed + 2)) * 0.25f;
        // Expansion joints every half tile, with a chipped light lip below.
        if (x % 64 == 0 || y % 64 == 0)
            v = 0.0f;
        else if (y % 64 == 1 || x % 64 == 1)
            v += 0.12f;
        return v;
    });
    // Cracks are drawn over the finished concrete, so they also run across the joints. The
    // generator has its own seed, which keeps their placement independent of the noise layers.
    Rng rng(seed + 3);
    for (int i = 0; i < 5; ++i)
        crack(im, rng, rng.range(0.0f, 128.0f), rng.range(0.0f, 128.0f), rng.range(12, 30), rgb(0x030304),
              rgb(0x2e2e36, 70));
    return im;
}

void addDarkHall(Atlas& atlas) {
    const std::uint32_t seed = 2200;
    atlas.add("tiles/darkhall/floor.png", darkFloor(seed), "centre", "near-black cracked concrete, seamless");
    Image alt = darkFloor(seed);
    // A puddle of black water around a rusted drain.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // The mask is used as two steps, not as a blend: above 0.5 the floor becomes water,
            // and between 0.25 and 0.5 the concrete is kept at 60% brightness as a wet rim.
            const float p = blob(x, y, 66, 62, 30, 6, 22, seed + 10);
            if (p > 0.5f) {
                Rgba c = pick({rgb(0x040406), rgb(0x08080c), rgb(0x0e0e14)}, tileNoise(x, y, T, 16, 2, seed),
                              x, y);
                if (hash01(x, y, seed + 11) < 0.012f) c = rgb(0x3c3c4c);  // glints
                alt.set(x, y, c);
            } else if (p > 0.25f) {
                alt.set(x, y, scaled(alt.get(x, y), 0.6f));
            }
        }
    // Each smaller disc covers the middle of the one before and leaves a ring: a dark edge from 12
    // to 13, a rim from 10.5 to 12, then the grate. The slots and the rust ring go on top of that.
    alt.disc(64, 64, 13, rgb(0x050505));
    alt.disc(64, 64, 12, rgb(0x2a2420));
    alt.disc(64, 64, 10.5f, rgb(0x1a1614));
    // Five slots, each two pixels wide, starting at columns 55, 59, 63, 67 and 71 and running from
    // row 56 to 72.
    for (int i = -8; i <= 8; i += 4) alt.rect(64 + i - 1, 56, 2, 17, rgb(0x020202));
    alt.ring(64, 64, 11.5f, 12.5f, rgb(0x3e2e22));
    alt.set(58, 55, rgb(0x4a3a2c));
    alt.set(59, 55, rgb(0x4a3a2c));
    atlas.add("tiles/darkhall/floor_alt.png", alt, "centre",
              "concrete with a black puddle round a floor drain");
    auto tex = [seed](int x, int y) {
        float v = 0.5f + (tileNoise(x, y, T, 16, 2, seed + 20) - 0.5f) * 0.5f;
        if (x % 32 == 0) v -= 0.45f;  // block joints
        if (x % 32 == 1) v += 0.2f;
        return v + (hash01(x, y, seed + 21) - 0.5f) * 0.25f;
    };
    atlas.add("tiles/darkhall/wall.png", makeWall(kDarkWall, tex), "centre",
              "dark concrete block wall strip");
    // The post samples columns 0 to 15 only, so the block joint at column 0 lands under the
    // outline and its light neighbour under the bevel; the post shows plain concrete without a
    // joint.
    atlas.add("tiles/darkhall/corner.png", makeCorner(kDarkWall, tex), "centre", "dark concrete corner post");
}

// ------------------------------------------------------------------------------------------------- Poolrooms

const Ramp kTileWhite = {rgb(0xb7c9ce), rgb(0xcddbde), rgb(0xdfe9eb), rgb(0xeef5f6), rgb(0xfbfeff)};
const Rgba kGrout = rgb(0x93a9b0);

// White ceramic tiles of `cell` pixels with one pixel of grout.
Image ceramic(int w, int h, int cell, std::uint32_t seed) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // lx and ly locate the pixel inside its ceramic tile, tx and ty number the tile. The
            // cell size has to divide 128 for the grout to repeat evenly over the edge; the
            // callers pass 16 and 8.
            const int lx = x % cell, ly = y % cell, tx = x / cell, ty = y / cell;
            if (lx == 0 || ly == 0) {
                const float dirt = tileNoise(x, y, T, 8, 2, seed + 5);
                im.set(x, y, dirt > 0.62f ? rgb(0x7f949a) : kGrout);
                continue;
            }
            // Hashing the tile number, not the pixel, gives the whole ceramic tile one tone, up to
            // 0.09 lighter or darker than its neighbours' average.
            float v = 0.62f + (hash01(tx, ty, seed) - 0.5f) * 0.18f;
            // Slopes from the top left to the bottom right of each tile. With 16-pixel cells it
            // adds about -0.003 at (1, 1) and -0.112 at (15, 15), so it only ever darkens; the
            // edge lines below supply the bright side.
            v += (float(cell - lx) + float(cell - ly)) / float(4 * cell) * 0.25f -
                 0.12f;  // glaze catches the light
            if (lx == 1 || ly == 1) v += 0.25f;
            if (lx == cell - 1 || ly == cell - 1) v -= 0.22f;
            // The streak scales with the tile: columns 3 to 8 in a 16-pixel cell, but just columns
            // 3 and 4 in an 8-pixel one.
            if (ly == 3 && lx >= 3 && lx <= cell / 2) v += 0.4f;  // specular streak
            v -= smoothstep(0.65f, 0.85f, tileNoise(x, y, T, 4, 3, seed + 9)) * 0.25f;
            im.set(x, y, pick(kTileWhite, v, x, y, 0.6f));
        }
    return im;
}

// The last value of each colour is its alpha: 178 of 255 is about 70%, and the bright caustic
// colours are more opaque, up to 205 or about 80%.
const Ramp kWater = {rgb(0x4fa9c4, 178), rgb(0x6cc0d6, 178), rgb(0x8fd5e4, 180), rgb(0xb5e8f0, 188),
                     rgb(0xe4fbff, 205)};

Image water(int frame) {
    // Frames 0, 1 and 2 start at 0, a third and two thirds of a turn. The next step would be a
    // full turn, which equals frame 0, so adding a frame means changing the divisor too.
    const float phase = kTau * float(frame) / 3.0f;
    Image im(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // Sines with whole wave counts over the tile stay seamless; the static warp breaks their
            // regularity and the phase steps by a third, so three frames loop.
            const float wx = float(x) + (tileNoise(x, y, T, 4, 3, 3301) - 0.5f) * 28.0f;
            const float wy = float(y) + (tileNoise(x, y, T, 4, 3, 3302) - 0.5f) * 28.0f;
            const float u = kTau * wx / float(T), v = kTau * wy / float(T);
            // The third wave takes the phase with the opposite sign and so travels against the
            // other two; the pattern changes shape instead of just sliding along.
            const float s = std::sin(2 * u + 3 * v + phase) + std::sin(-3 * u + 2 * v + phase) * 0.8f +
                            std::sin(5 * u - 1 * v - phase) * 0.5f;
            // Bright lines appear where the waves cancel: s = 0 gives 1, s = 0.6 gives 0.5 cubed =
            // 0.125, and from 1.2 on it is 0. The inner minimum keeps the base of the power from
            // going negative.
            const float caustic = std::pow(1.0f - std::min(1.0f, std::fabs(s) / 1.2f), 3.0f);
            const float depth = tileNoise(x, y, T, 2, 2, 3303);
            im.set(x, y, pick(kWater, 0.3f + depth * 0.25f + caustic * 0.6f, x, y, 0.8f));
        }
    return im;
}

void addPoolrooms(Atlas& atlas) {
    const std::uint32_t seed = 3300;
    atlas.add("tiles/poolrooms/floor.png", ceramic(T, T, 16, seed), "centre",
              "white ceramic tiles, grey grout");
    Image alt = ceramic(T, T, 16, seed);
    // Standing water and a square drain where four tiles meet.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const float p = blob(x, y, 64, 64, 30, 8, 20, seed + 12);
            if (p > 0) alt.blend(x, y, withAlpha(rgb(0x7cc8dc), int(p * 90)));
            const float rust = blob(x, y, 72, 76, 10, 8, 10, seed + 13);
            // Grout lies on the multiples of 16, so the two remainder tests keep the rust on the
            // ceramic and leave the joints their own colour.
            if (rust > 0.2f && (x % 16) && (y % 16))
                alt.blend(x, y, withAlpha(rgb(0xa0704a), int(rust * 60)));
        }
    // Three nested squares, each one pixel smaller on every side, make the drain's border and rim.
    // Odd sizes let them centre exactly on pixel 64, from 52 to 76.
    alt.rect(52, 52, 25, 25, rgb(0x56666c));
    alt.rect(53, 53, 23, 23, rgb(0xaebcc2));
    alt.rect(54, 54, 21, 21, rgb(0x8a9aa0));
    for (int i = 0; i < 5; ++i) alt.rect(56, 56 + i * 4, 17, 2, rgb(0x182024));
    alt.hline(53, 75, 53, rgb(0xdbe6ea));
    alt.vline(53, 53, 75, rgb(0xdbe6ea));
    atlas.add("tiles/poolrooms/floor_alt.png", alt, "centre", "tiles with a square drain and standing water");
    const WallStyle style = {rgb(0x5e7880), rgb(0xffffff), kTileWhite, rgb(0x9ab0b6)};
    Image wall = makeWall(style, [](int, int) { return 0.6f; });
    // Eleven rows placed at row 2 replace rows 2 to 12, so of the wall built above only the
    // outline, the cap highlight and the shaded foot remain. That is why a flat field was enough
    // there.
    Image wallTiles = ceramic(T, 11, 8, seed + 40);
    wall.copy(wallTiles, 0, 2);
    // The strip begins with a grout row, which would lie directly under the cap; this line paints
    // over it. The next grout row, 8 in the strip, stays visible at wall row 10.
    wall.hline(0, T - 1, 2, rgb(0xe8f2f4));
    atlas.add("tiles/poolrooms/wall.png", wall, "centre", "white tiled pool wall strip");
    Image corner = makeCorner(style, [](int x, int y) { return 0.6f + ((x + y) % 8 == 0 ? -0.2f : 0.0f); });
    atlas.add("tiles/poolrooms/corner.png", corner, "centre", "tiled corner post");
    atlas.add("tiles/poolrooms/water.png", water(0), "centre",
              "pale blue pool water, ~70% alpha, frame 0 of 3");
    atlas.add("tiles/poolrooms/water_1.png", water(1), "centre", "pool water, frame 1 of 3");
    atlas.add("tiles/poolrooms/water_2.png", water(2), "centre", "pool water, frame 2 of 3");
}

// ------------------------------------------------------------------------------------------------- Level Fun

const Ramp kPartyBase = {rgb(0x150c22), rgb(0x1e1231), rgb(0x28183f)};
// Both partyCarpet and confettiPiece pick an entry with range(0, 5), so the length of this table
// and those two calls must change together.
const Rgba kNeon[] = {rgb(0xff4f8b), rgb(0xffd23f), rgb(0x3fd7ff),
                      rgb(0x7dff5a), rgb(0xb05bff), rgb(0xff8a3d)};

Image partyCarpet(std::uint32_t seed) {
    Image im = paint(T, T, kPartyBase, [seed](int x, int y) {
        return 0.5f + (tileNoise(x, y, T, 8, 2, seed) - 0.5f) * 0.4f + (hash01(x, y, seed + 1) - 0.5f) * 0.5f;
    });
    Rng rng(seed + 2);
    // Motif centres may lie anywhere on the tile, so every motif pixel goes through the wrapping
    // setter; a shape cut off at one edge continues at the opposite one.
    auto dot = [&](int x, int y, Rgba c) { im.setWrap(x, y, c); };
    for (int i = 0; i < 46; ++i) {
        const int cx = rng.range(0, T - 1), cy = rng.range(0, T - 1);
        const Rgba c = kNeon[rng.range(0, 5)];
        switch (rng.range(0, 4)) {
            case 0: {  // ring
                const float r = rng.range(2.5f, 4.5f);
                // The largest ring, radius 4.5, has a circumference of about 28 pixels, so 48
                // steps leave no gaps after rounding. Points that round to the same pixel just
                // repeat the colour.
                for (int a = 0; a < 48; ++a) {
                    const float t = kTau * float(a) / 48.0f;
                    dot(cx + int(std::lround(std::cos(t) * r)), cy + int(std::lround(std::sin(t) * r)), c);
                }
                break;
            }
            case 1: {  // squiggle
                const int len = rng.range(10, 18);
                const float ph = rng.range(0.0f, kTau);
                const bool vertical = rng.chance(0.5f);
                for (int k = 0; k < len; ++k) {
                    // Swings two pixels to either side with a wavelength of about 9 pixels, so a
                    // squiggle of 10 to 18 pixels shows one to two waves.
                    const int o = int(std::lround(std::sin(float(k) * 0.7f + ph) * 2.0f));
                    if (vertical)
                        dot(cx + o, cy + k, c);
                    else
                        dot(cx + k, cy + o, c);
                }
                break;
            }
            case 2: {  // triangle
                const int s = rng.range(3, 5);
                // Row r is 2r + 1 pixels wide: with s = 3 the rows measure 1, 3 and 5 pixels,
                // point upwards.
                for (int r = 0; r < s; ++r)
                    for (int k = -r; k <= r; ++k) dot(cx + k, cy + r, c);
                break;
            }
            case 3:  // plus
                for (int k = -2; k <= 2; ++k) {
                    dot(cx + k, cy, c);
                    dot(cx, cy + k, c);
                }
                break;
            default:  // dot pair
                dot(cx, cy, c);
                dot(cx + 1, cy, c);
                dot(cx, cy + 1, c);
                dot(cx + 1, cy + 1, c);
                dot(cx + 4, cy + 2, c);
        }
    }
    // Worn pile dulls the print too.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (hash01(x, y, seed + 5) < 0.22f) im.set(x, y, scaled(im.get(x, y), 0.72f));
    return im;
}

// Takes one draw for the colour and one for the orientation, so each call moves the caller's
// generator on and the following position depends on it. A piece is two pixels of full colour with
// a darker one diagonally beside the first.
Image confettiPiece(Rng& rng) {
    const Rgba c = kNeon[rng.range(0, 5)];
    Image p(3, 3);
    if (rng.chance(0.5f)) {
        p.rect(0, 0, 2, 1, c);
        p.set(1, 1, scaled(c, 0.7f));
    } else {
        p.rect(0, 0, 1, 2, c);
        p.set(1, 1, scaled(c, 0.7f));
    }
    return p;
}

void addLevelFun(Atlas& atlas) {
    const std::uint32_t seed = 4400;
    atlas.add("tiles/levelfun/floor.png", partyCarpet(seed), "centre", "dark party carpet with neon print");
    Image alt = partyCarpet(seed);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {  // spilt fizzy drink
            const float p = blob(x, y, 58, 70, 24, 5, 18, seed + 10);
            if (p > 0) alt.blend(x, y, withAlpha(rgb(0xd0306a), int(p * 120)));
        }
    Rng rng(seed + 11);
    for (int i = 0; i < 70; ++i) {
        // The square root spreads the pieces evenly over the disc's area: a draw of 0.25 lands at
        // radius 20, so a quarter of them fall in the inner half, which has a quarter of the area.
        // The 0.8 below flattens the disc to an ellipse.
        const float a = rng.range(0.0f, kTau), r = std::sqrt(rng.unit()) * 40.0f;
        alt.blit(confettiPiece(rng), int(64 + std::cos(a) * r), int(64 + std::sin(a) * r * 0.8f));
    }
    // A burst balloon: a rubber scrap and its string.
    const Rgba rubber = rgb(0xe8344e), rubberDark = rgb(0x8e1a2e);
    alt.rect(76, 44, 5, 3, rubber);
    alt.rect(78, 47, 3, 2, rubber);
    alt.set(77, 47, rubberDark);
    alt.hline(76, 80, 49, rubberDark);
    alt.set(75, 45, rubberDark);
    // The string drops one row per step and moves right one column every two steps; the extra
    // pixel at k = 0, 5, 10 and 15 gives it kinks.
    for (int k = 0; k < 16; ++k) alt.set(80 + k / 2 + (k % 5 == 0 ? 1 : 0), 50 + k, rgb(0xd8d8e0));
    atlas.add("tiles/levelfun/floor_alt.png", alt, "centre",
              "party carpet with spilt drink, confetti, burst balloon");
    // Light grey and white so the run-time tint shows the party colours.
    const WallStyle style = {rgb(0x55555f),
                             rgb(0xffffff),
                             {rgb(0xa8a8b2), rgb(0xc2c2ca), rgb(0xd8d8de), rgb(0xeaeaee), rgb(0xf8f8fa)},
                             rgb(0x8c8c96)};
    auto tex = [](int x, int y) {
        float v = 0.75f;
        // Every second band of four rows is shifted by 4, half the dot spacing: y = 3 adds 0, y =
        // 4 adds 4, and y = 8 adds 8, which is 0 again modulo 8.
        const int dx = (x + (y / 4) * 4) % 8, dy = y % 4;  // staggered polka dots
        // The comparison counts as 0 or 1, so a dot is two pixels on a diagonal: column 0 in row 1
        // of the band and column 1 in row 2.
        if (dx < 2 && dy == 1 + (dx == 1)) v = 0.3f;
        if ((x + 2) % 16 == 0) v -= 0.15f;
        return v;
    };
    atlas.add("tiles/levelfun/wall.png", makeWall(style, tex), "centre",
              "light grey polka-dot wall strip, tinted by the game");
    atlas.add("tiles/levelfun/corner.png", makeCorner(style, [](int, int) { return 0.8f; }), "centre",
              "light grey corner post, tinted by the game");
}

// ---------------------------------------------------------------------------------------- Electrical Station

const Ramp kSteel = {rgb(0x2c3137), rgb(0x3d444c), rgb(0x515a64),
                     rgb(0x68727e), rgb(0x848f9a), rgb(0xa3adb6)};

// Under the grating: dark void with cables.
Rgba underGrating(int x, int y, std::uint32_t seed) {
    const float n = tileNoise(x, y, T, 8, 2, seed);
    Rgba c = mix(rgb(0x06080a), rgb(0x10141a), n);
    // One whole wave over the tile for this cable and two for the next make both leave at the
    // right edge at the height where they enter on the left. They keep to rows 30 to 50 and 90 to
    // 102, so they never cross.
    const int cableA = int(40 + std::lround(std::sin(kTau * float(x) / float(T)) * 10.0));
    const int cableB = int(96 + std::lround(std::sin(kTau * 2.0f * float(x) / float(T) + 1.0f) * 6.0));
    // Five pixels thick, with the outermost pixel on each side darker so that the cable looks
    // round.
    if (std::abs(y - cableA) <= 2) c = std::abs(y - cableA) == 2 ? rgb(0x14100a) : rgb(0x3a2410);
    if (std::abs(y - cableB) <= 1) c = rgb(0x1c2a1c);
    return c;
}

// Bar grating: thin bearing bars close together, cross bars every 16 pixels, frames every 64.
Image grating(std::uint32_t seed) {
    Image im(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const int lx = x % 4, ly = y % 16, fx = x % 64, fy = y % 64;
            float v;
            // The branches go from top to bottom layer: frame, cross bar, bearing bar, then the
            // gap. A pixel belongs to the first that matches, which makes the frames cover the
            // bars.
            if (fx < 3 || fy < 3) {
                v = 0.55f;
                if (fx == 0 || fy == 0) v = 0.8f;
                // The shadow on the inner side starts only where the two frame lines meet, so it
                // does not cut through the lit edge and body of a crossing frame.
                if ((fx == 2 && fy >= 2) || (fy == 2 && fx >= 2)) v = 0.2f;
            } else if (ly < 2) {
                v = ly == 0 ? 0.62f : 0.36f;
                if (lx == 0) v += 0.1f;
            } else if (lx == 0) {
                v = 0.5f;
            } else if (lx == 1) {
                v = 0.22f;
            } else {
                // Two of every four columns are open. They take the finished void colour and skip
                // the steel noise and rust below.
                im.set(x, y, underGrating(x, y, seed));
                continue;
            }
            v +=
                (hash01(x, y, seed + 1) - 0.5f) * 0.12f + (tileNoise(x, y, T, 4, 2, seed + 3) - 0.5f) * 0.25f;
            Rgba c = pick(kSteel, v, x, y, 0.4f);
            const float rust = smoothstep(0.58f, 0.78f, tileNoise(x, y, T, 8, 3, seed + 2));
            if (rust > 0) c = mix(c, rgb(0x5e3a22), rust * 0.75f);
            im.set(x, y, c);
        }
    // The fixed 1 and 65 are the middle lines of the three-pixel frames that begin at 0 and 64.
    // With by and k this gives four bolts on each frame section between crossings, 32 in total.
    for (int by = 0; by < T; by += 64)  // bolts along the frames
        for (int k = 8; k < 64; k += 16) {
            im.set(by + k, 1, rgb(0xc8d0d8));
            im.set(1, by + k, rgb(0xc8d0d8));
            im.set(by + k, 65, rgb(0xc8d0d8));
            im.set(65, by + k, rgb(0xc8d0d8));
        }
    return im;
}

// Stripes are 4 pixels wide and follow the image's own coordinates, not the rectangle's corner.
// The pattern repeats every 8 pixels, so the full-width band on the wall strip continues over its
// ends. Coordinates must not be negative, because division rounds towards zero there and would
// widen a stripe.
void hazardStripes(Image& im, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) im.set(x, y, ((x + y) / 4) % 2 ? rgb(0x16161a) : rgb(0xe2b21c));
}

void addElectrical(Atlas& atlas) {
    const std::uint32_t seed = 5500;
    atlas.add("tiles/electrical/floor.png", grating(seed), "centre", "steel floor grating over cables");
    Image alt = grating(seed);
    // A hazard-marked access hatch.
    hazardStripes(alt, 36, 36, 56, 56);
    alt.frame(35, 35, 58, 58, rgb(0x0a0a0c));
    for (int y = 41; y < 87; ++y)
        for (int x = 41; x < 87; ++x) {
            float v = 0.45f + (hash01(x, y, seed + 9) - 0.5f) * 0.1f;
            // Adding 6 before the second remainder keeps the result between 0 and 5 where x < y: x
            // = 41, y = 44 gives -3, then 3.
            const int d = ((x - y) % 6 + 6) % 6, e = ((x + y) % 6 + 6) % 6;
            // Bands three columns wide take turns showing the falling and the rising diagonal,
            // which breaks the lines into short crossed ridges.
            if ((d == 0 && (x / 3) % 2 == 0) || (e == 0 && (x / 3) % 2 == 1)) v += 0.3f;  // tread plate
            alt.set(x, y, pick(kSteel, v, x, y, 0.4f));
        }
    alt.frame(40, 40, 48, 48, rgb(0x1a1e22));
    alt.hline(41, 86, 41, rgb(0x9aa4ae));
    alt.vline(41, 41, 86, rgb(0x9aa4ae));
    // The first element names std::pair so that the plain braces after it can take the same type.
    for (const auto& [bx, by] : {std::pair{44, 44}, {83, 44}, {44, 83}, {83, 83}}) {
        alt.rect(bx - 1, by - 1, 3, 3, rgb(0x2a2e32));
        alt.set(bx - 1, by - 1, rgb(0xc8d0d8));
    }
    // Warning sign: yellow triangle with a bolt.
    polygon(alt, {{64, 50}, {77, 74}, {51, 74}}, rgb(0x16161a));
    polygon(alt, {{64, 53}, {74.5f, 72.5f}, {53.5f, 72.5f}}, rgb(0xf0c020));
    polygon(alt, {{66, 57}, {60, 65}, {64, 65}, {61, 71}, {68, 62}, {64, 62}}, rgb(0x16161a));
    atlas.add("tiles/electrical/floor_alt.png", alt, "centre", "grating with a hazard-striped access hatch");
    const WallStyle style = {rgb(0x101316), rgb(0xb8c2cc), kSteel, rgb(0x262b30)};
    auto tex = [seed](int x, int y) {
        float v = 0.5f + (hash01(x / 3, y, seed + 20) - 0.5f) * 0.12f;  // brushed along the strip
        if (x % 32 == 0) v -= 0.4f;
        if (x % 32 == 1) v += 0.2f;
        // Each 32-pixel plate gets rivets near both ends in rows 4 and 10. The next line darkens
        // the pixel diagonally below right of each, as its shadow.
        if ((x % 32 == 4 || x % 32 == 28) && (y == 4 || y == 10)) v += 0.5f;  // rivets
        if ((x % 32 == 5 || x % 32 == 29) && (y == 5 || y == 11)) v -= 0.35f;
        return v;
    };
    Image wall = makeWall(style, tex);
    // Has to follow makeWall, which fills the face; rows 7 and 8 lie between the two rivet rows
    // and their shadows.
    hazardStripes(wall, 0, 7, T, 2);
    atlas.add("tiles/electrical/wall.png", wall, "centre", "riveted steel wall strip with a hazard band");
    Image corner = makeCorner(style, [](int, int) { return 0.5f; });
    hazardStripes(corner, 4, 4, 8, 8);
    corner.frame(3, 3, 10, 10, rgb(0x101316));
    atlas.add("tiles/electrical/corner.png", corner, "centre", "steel post with hazard cap");
}

// ------------------------------------------------------------------------------------------------------ RFYL

const Ramp kRfylA = {rgb(0x5e5a4c), rgb(0x74705e), rgb(0x8a8570), rgb(0x9e9880)};
const Ramp kRfylB = {rgb(0x3a423c), rgb(0x4a544c), rgb(0x5a665c), rgb(0x6a766a)};

Image rfylFloor(std::uint32_t seed) {
    Image im(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const int lx = x % 32, ly = y % 32;
            const float dirt = tileNoise(x, y, T, 8, 3, seed);
            if (lx == 0 || ly == 0) {
                im.set(x, y, dirt > 0.55f ? rgb(0x1c1a16) : rgb(0x2e2c26));
                continue;
            }
            float v = 0.55f + (dirt - 0.5f) * 0.6f + (hash01(x, y, seed + 1) - 0.5f) * 0.25f;
            if (lx == 1 || ly == 1) v += 0.18f;
            if (lx == 31 || ly == 31) v -= 0.2f;
            if (lx < 4 || ly < 4 || lx > 28 || ly > 28) v -= 0.08f;  // grime creeps in at the grout
            // Four slabs per side is an even number, so the checker pattern carries on across the
            // tile edge: slab 3 is dark in row 0 and slab 0 of the next tile is light.
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            im.set(x, y, pick(light ? kRfylA : kRfylB, v, x, y));
        }
    Rng rng(seed + 2);
    for (int i = 0; i < 14; ++i) {  // shoe scuffs and drag marks
        const float x = rng.range(0.0f, 128.0f), y = rng.range(0.0f, 128.0f);
        // Marks run within 0.4 radians, about 23 degrees, of horizontal or, after a quarter turn
        // of 1.57, of vertical. They are blended with wrap-around, so one that leaves the tile
        // returns on the other side.
        const float a = rng.range(-0.4f, 0.4f) + (rng.chance(0.5f) ? 0.0f : 1.57f);
        const int len = rng.range(4, 12);
        for (int k = 0; k < len; ++k)
            im.blendWrap(int(x + std::cos(a) * float(k)), int(y + std::sin(a) * float(k)), rgb(0x15130f, 90));
    }
    for (int i = 0; i < 3; ++i)
        crack(im, rng, rng.range(0.0f, 128.0f), rng.range(0.0f, 128.0f), rng.range(8, 18), rgb(0x1a1814),
              rgb(0xb0aa90, 50));
    return im;
}

void addRfyl(Atlas& atlas) {
    const std::uint32_t seed = 6600;
    atlas.add("tiles/rfyl/floor.png", rfylFloor(seed), "centre", "grimy checkered floor tiles");
    Image alt = rfylFloor(seed);
    // Smashed tiles: a hole down to rough concrete, cracks fanning out and loose chips.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const float hole = blob(x, y, 66, 62, 15, 2, 14, seed + 10);
            // Above 0.5 lies rough concrete; the fading zone from 0.2 to 0.5 becomes one flat dark
            // colour, which reads as the broken edge.
            if (hole > 0.5f)
                alt.set(x, y,
                        pick({rgb(0x1e1d1a), rgb(0x2c2a25), rgb(0x3a3831)},
                             hash01(x, y, seed + 11) * 0.7f + tileNoise(x, y, T, 32, 1, seed) * 0.3f, x, y));
            else if (hole > 0.2f)
                alt.set(x, y, rgb(0x12110e));
        }
    Rng rng(seed + 12);
    for (int i = 0; i < 7; ++i) {
        // Seven directions about 51 degrees apart, each turned by up to 17 degrees, so the cracks
        // fan out all round without looking regular. They begin 14 pixels from the centre, near
        // the rim of the hole.
        const float a = kTau * float(i) / 7.0f + rng.range(-0.3f, 0.3f);
        float x = 66 + std::cos(a) * 14, y = 62 + std::sin(a) * 14;
        // The length is drawn once, when the loop starts. Each step moves one pixel outwards plus
        // a jitter of up to 0.7 on each axis, so the crack wavers but keeps its general direction.
        for (int k = 0, n = rng.range(8, 20); k < n; ++k) {
            x += std::cos(a) + rng.range(-0.7f, 0.7f);
            y += std::sin(a) + rng.range(-0.7f, 0.7f);
            alt.set(int(x), int(y), rgb(0x14120f));
        }
    }
    for (int i = 0; i < 24; ++i) {
        // Starting at 16 keeps the chips outside the hole's nominal radius of 15. Each has a dark
        // pixel below it as a shadow, and half of them are two pixels wide.
        const float a = rng.range(0.0f, kTau), r = rng.range(16.0f, 34.0f);
        const int x = int(66 + std::cos(a) * r), y = int(62 + std::sin(a) * r);
        const Rgba c = rng.chance(0.5f) ? rgb(0x9e9880) : rgb(0x6a766a);
        alt.set(x, y, c);
        if (rng.chance(0.5f)) alt.set(x + 1, y, scaled(c, 0.8f));
        alt.set(x, y + 1, rgb(0x15130f));
    }
    atlas.add("tiles/rfyl/floor_alt.png", alt, "centre", "checkered tiles smashed open, chips around");
    const WallStyle style = {rgb(0x1a0c0a),
                             rgb(0xc07a5e),
                             {rgb(0x4a1e16), rgb(0x5e271c), rgb(0x723224), rgb(0x86402e)},
                             rgb(0x2e120e)};
    auto brick = [seed](int x, int y) {
        // A course is four rows of brick and one of mortar, counted from row 2, and odd courses
        // shift by half a brick. On the wall this puts mortar on rows 6 and 11. Rows above 2 would
        // give negative remainders; the callers do not ask for them.
        const int course = (y - 2) / 5, ly = (y - 2) % 5, off = course % 2 ? 8 : 0, lx = (x + off) % 16;
        if (ly == 4 || lx == 0) return -1.0f;  // mortar, mapped below
        float v = 0.5f + (hash01((x + off) / 16, course, seed) - 0.5f) * 0.5f +
                  (hash01(x, y, seed + 1) - 0.5f) * 0.3f;
        if (ly == 0) v += 0.25f;
        return v;
    };
    // Mortar needs a colour outside the brick ramp. The -1 marker is raised to 0 here so that it
    // never reaches the ramp lookup, and the loop below asks brick again and paints those pixels.
    // It starts at row 2, so the upright joints also cut into the crease under the cap.
    Image wall = makeWall(style, [&](int x, int y) { return std::max(0.0f, brick(x, y)); });
    for (int y = 2; y <= 12; ++y)
        for (int x = 0; x < T; ++x)
            if (brick(x, y) < 0) wall.set(x, y, rgb(0x5a544c));
    atlas.add("tiles/rfyl/wall.png", wall, "centre", "dark red brick wall strip");
    atlas.add("tiles/rfyl/corner.png",
              makeCorner(style,
                         [&](int x, int y) {
                             return (x + y) % 5 == 0 ? 0.2f : 0.55f + (hash01(x, y, seed) - 0.5f) * 0.3f;
                         }),
              "centre", "brick corner post");
}

// ---------------------------------------------------------------------------------------------- Abandoned
// Office

const Ramp kOfficeCarpet = {rgb(0x2e3440), rgb(0x3a424f), rgb(0x465060), rgb(0x525d6e), rgb(0x5f6b7d)};

Image officeCarpet(std::uint32_t seed) {
    Image im = paint(T, T, kOfficeCarpet, [seed](int x, int y) {
        const int lx = x % 32, ly = y % 32;
        // Even squares get light and dark rows, odd ones light and dark columns. Both the
        // two-pixel pile and the four squares per side repeat evenly over the tile.
        const bool across = ((x / 32) + (y / 32)) % 2 == 0;  // carpet squares laid with alternating pile
        float v =
            0.5f + (tileNoise(x, y, T, 8, 3, seed) - 0.5f) * 0.3f + (hash01(x, y, seed + 1) - 0.5f) * 0.25f;
        v += across ? (y % 2 ? 0.07f : -0.07f) : (x % 2 ? 0.07f : -0.07f);
        // Hashes the number of the carpet square, so all its pixels shift together by up to 0.075.
        v += (hash01(x / 32, y / 32, seed + 2) - 0.5f) * 0.15f;
        if (lx == 0 || ly == 0) v -= 0.22f;
        v += smoothstep(0.62f, 0.78f, tileNoise(x, y, T, 4, 3, seed + 3)) * 0.2f;  // worn tracks
        return v;
    });
    return im;
}

void coffeeRing(Image& im, float cx, float cy, float r, std::uint32_t seed) {
    for (int y = int(cy - r - 3); y <= int(cy + r + 3); ++y)
        for (int x = int(cx - r - 3); x <= int(cx + r + 3); ++x) {
            const float p = blob(x, y, cx, cy, r, 2.5f, 3, seed);
            if (p <= 0) continue;
            // The mask is high in the middle and falls off at the rim, so values below 0.7 mark
            // the rim, drawn at alpha 150. The inside gets 28 to 47, with grain from the hash.
            const int a = p < 0.7f ? 150 : int(28 + hash01(x, y, seed) * 20);  // dried rim, faint middle
            im.blend(x, y, withAlpha(rgb(0x3a2410), a));
        }
}

void paper(Image& im, int x, int y, int w, int h, bool writing) {
    // Drawn first and one pixel down and right, so that the sheet covers all of the shadow but a
    // strip along its right and bottom edges.
    im.blendRect(x + 1, y + 1, w, h, rgb(0x000000, 90));
    im.rect(x, y, w, h, rgb(0xd8d6cc));
    im.hline(x, x + w - 1, y, rgb(0xf0eee6));
    im.vline(x, y, y + h - 1, rgb(0xe8e6dc));
    if (writing)
        for (int j = y + 3; j < y + h - 2; j += 2)
            for (int i = x + 2; i < x + w - 2 - ((j * 7) % 5); ++i)
                if ((i * 13 + j * 7) % 9) im.set(i, j, rgb(0x8a8a90));
}

void addOffice(Atlas& atlas) {
    const std::uint32_t seed = 7700;
    atlas.add("tiles/office/floor.png", officeCarpet(seed), "centre", "blue-grey office carpet squares");
    Image alt = officeCarpet(seed);
    coffeeRing(alt, 50, 76, 12, seed + 10);
    coffeeRing(alt, 60, 84, 5, seed + 11);
    paper(alt, 66, 40, 16, 20, true);
    // Overlaps the lower right of the sheet before it, so this order puts the second sheet, with
    // its shadow, on top.
    paper(alt, 76, 52, 16, 20, true);
    paper(alt, 40, 44, 14, 18, false);
    alt.set(90, 46, rgb(0x2a4aa0));  // a dropped pen
    for (int k = 0; k < 8; ++k) alt.set(88 + k, 34 + k / 2, rgb(0x2a3a8a));
    atlas.add("tiles/office/floor_alt.png", alt, "centre",
              "office carpet with coffee stains and dropped papers");
    const WallStyle style = {rgb(0x1e1e22),
                             rgb(0xd4d4cc),
                             {rgb(0x6a6a66), rgb(0x7c7c76), rgb(0x8e8e88), rgb(0x9e9e98), rgb(0xacaca4)},
                             rgb(0x3c3c40)};
    auto tex = [seed](int x, int y) {
        float v = 0.6f + (tileNoise(x, y, T, 16, 2, seed + 20) - 0.5f) * 0.3f;
        // Replaces the value instead of adjusting it, so rows 11 and 12 lose the wall noise. The
        // seam below leaves those rows out, and the baseboard runs on unbroken.
        if (y >= 11) v = 0.1f;  // baseboard
        if (x % 64 == 0 && y < 11) v -= 0.25f;
        v -= smoothstep(0.68f, 0.8f, tileNoise(x, y, T, 8, 2, seed + 21)) * 0.3f;  // scuffs
        return v;
    };
    atlas.add("tiles/office/wall.png", makeWall(style, tex), "centre", "grey drywall strip with baseboard");
    atlas.add("tiles/office/corner.png", makeCorner(style, [](int, int) { return 0.55f; }), "centre",
              "grey office corner post");
}

// -------------------------------------------------------------------------------------------------- The End

const Ramp kWood = {rgb(0x24160c), rgb(0x382212), rgb(0x4c2f1a), rgb(0x623f23), rgb(0x77502d), rgb(0x8c6238)};

Image woodFloor(std::uint32_t seed) {
    Image im(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const int row = y / 8, ly = y % 8;
            // Narrow boards, two of unequal length per row, joints staggered from row to row.
            const int seamA = (row * 53 + 11) % T, lenA = 40 + (row * 29) % 48;
            // Distance to the right of the seam, wrapped round the tile, so a board can cross the
            // edge. In row 0, x = 5 gives -6, then 122, which is pixel 82 of the second board.
            const int relA = ((x - seamA) % T + T) % T;
            const int board = relA < lenA ? 0 : 1;
            const int rel = board == 0 ? relA : relA - lenA, len = board == 0 ? lenA : T - lenA;
            if (ly == 0) {
                im.set(x, y, rgb(0x140b05));
                continue;
            }
            if (rel == 0) {
                im.set(x, y, rgb(0x1e1108));
                continue;
            }
            // Depends on row and board only, so a plank keeps one tone over its whole length, also
            // where it crosses the tile edge.
            const float tone = (hash01(row, board, seed) - 0.5f) * 0.22f;
            // Shifts the grain lines by up to a few units of phase along the board so that they
            // bend; row is added to the phase below so that neighbouring boards do not repeat the
            // same lines.
            const float warp = tileNoise(x, y, T, 8, 2, seed + 1) * 6.0f;
            const float grain = std::fabs(std::sin((float(y) * 0.9f + warp + float(row)) * 1.6f));
            float v = 0.5f + tone + (grain - 0.5f) * 0.2f + (hash01(x / 3, y, seed + 2) - 0.5f) * 0.1f;
            v -= smoothstep(0.6f, 0.8f, tileNoise(x, y, T, 4, 3, seed + 3)) * 0.15f;  // worn, darker traffic
            if (ly == 1) v += 0.12f;
            if (ly == 7) v -= 0.12f;
            // One nail two pixels from each end of the board, at mid height. It sets the value
            // outright, so grain and wear do not show through.
            if ((rel == 2 || rel == len - 2) && ly == 4) v = 0.05f;  // nails
            im.set(x, y, pick(kWood, v, x, y, 0.6f));
        }
    return im;
}

void rug(Image& im, int x0, int y0, int w, int h, std::uint32_t seed) {
    const Rgba red = rgb(0x5e1418), redDark = rgb(0x400c10), gold = rgb(0xb08a3a), goldDark = rgb(0x7a5c22);
    const Rgba blue = rgb(0x1c2440), cream = rgb(0xd8ccae);
    im.blendRect(x0 + 2, y0 + 2, w, h, rgb(0x000000, 110));
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // e is the distance to the nearest edge, 0 on the outermost pixels. It alone selects
            // the border band: 0 to 1 dark gold, 2 to 3 gold, 4 to 6 checks, 7 gold, and from 8
            // the red field.
            const int lx = x - x0, ly = y - y0,
                      e = std::min(std::min(lx, ly), std::min(w - 1 - lx, h - 1 - ly));
            Rgba c = hash01(x, y, seed) < 0.5f ? red : redDark;
            if (e < 2)
                c = goldDark;
            else if (e < 4)
                c = gold;
            else if (e < 7)
                c = ((lx + ly) % 4 < 2) ? blue : goldDark;
            else if (e == 7)
                c = gold;
            // A diamond medallion in the middle.
            const int dx = std::abs(lx - w / 2), dy = std::abs(ly - h / 2);
            // The sum of the two distances makes diamonds. 12 and 13 form the gold outline, 5 to
            // 11 the patterned inside, and the next line fills the middle with red.
            if (dx + dy < 14) c = dx + dy > 11 ? gold : ((dx + dy) % 4 == 0 ? goldDark : blue);
            if (dx + dy < 5) c = red;
            // Continues the diamond outwards as faint lines at 24, 36 and so on; the test on e
            // keeps them off the border.
            if (e >= 8 && (dx + dy) % 12 == 0 && dx + dy >= 14) c = redDark;
            if (hash01(x, y, seed + 1) < 0.08f) c = scaled(c, 0.8f);  // wear
            im.set(x, y, c);
        }
    // The fringes lie outside the given rectangle, so the caller must leave three free rows above
    // and below it. They come last because the lower ones cover part of the shadow.
    for (int x = x0 + 1; x < x0 + w - 1; x += 2) {  // fringes on the short ends
        im.vline(x, y0 - 3, y0 - 1, cream);
        im.vline(x, y0 + h, y0 + h + 2, cream);
    }
}

void addTheEnd(Atlas& atlas) {
    const std::uint32_t seed = 8800;
    atlas.add("tiles/theend/floor.png", woodFloor(seed), "centre", "dark wooden library floorboards");
    Image alt = woodFloor(seed);
    rug(alt, 28, 30, 72, 68, seed + 10);
    atlas.add("tiles/theend/floor_alt.png", alt, "centre", "floorboards with a worn red library rug");
    const WallStyle style = {rgb(0x0c0604), rgb(0xa07248), kWood, rgb(0x1a0e06)};
    auto tex = [seed](int x, int y) {
        float v =
            0.45f + std::fabs(std::sin((float(x) * 0.15f + tileNoise(x, y, T, 8, 2, seed) * 4.0f))) * 0.2f;
        // Sets the groove outright so that it is equally dark in every panel; the following column
        // is raised by 0.25 as the lit edge. Later row adjustments still apply to both.
        if (x % 16 == 0) v = 0.05f;  // panel grooves
        if (x % 16 == 1) v += 0.25f;
        if (y == 3 || y == 11) v -= 0.15f;
        return v;
    };
    atlas.add("tiles/theend/wall.png", makeWall(style, tex), "centre", "dark wood-panelled wall strip");
    atlas.add("tiles/theend/corner.png",
              makeCorner(style, [](int x, int) { return 0.45f + (x % 4 == 0 ? -0.1f : 0.0f); }), "centre",
              "carved wooden corner post");
}

}  // namespace

// The eight calls do not depend on each other; their order only sets the order in which images
// reach the atlas. Level seeds lie 1100 apart and the offsets added to them stay below 50, so no
// two levels use the same seed.
void addTiles(Atlas& atlas) {
    addYellowHalls(atlas);
    addDarkHall(atlas);
    addPoolrooms(atlas);
    addLevelFun(atlas);
    addElectrical(atlas);
    addRfyl(atlas);
    addOffice(atlas);
    addTheEnd(atlas);
}

}  // namespace artgen

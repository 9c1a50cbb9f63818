// The player: a small person in a dark jacket carrying a flashlight, 16x16, in a top-down 3/4 view.
#include <cmath>

#include "figure.hpp"
#include "paint.hpp"

namespace artgen {

namespace {

const Rgba kOutline = rgb(0x110e15);
const Rgba kHair = rgb(0x3a261a), kHairHi = rgb(0x5e4030), kHairDark = rgb(0x24170f);
const Rgba kSkin = rgb(0xe2b48c), kSkinShade = rgb(0xb8825e), kEye = rgb(0x20140e);
const Rgba kJacket = rgb(0x2c3244), kJacketHi = rgb(0x444e68), kJacketShade = rgb(0x1b1f2c);
const Rgba kShirt = rgb(0xb8b2a0), kZip = rgb(0x12141c);
const Rgba kJeans = rgb(0x3c4c6c), kJeansShade = rgb(0x28344c), kShoe = rgb(0x18161a);
const Rgba kTorch = rgb(0x8c929c), kTorchDark = rgb(0x50545c), kLens = rgb(0xfff3a8);

const std::map<char, Rgba> kHeadKey = {{'H', kHair}, {'h', kHairHi},    {'d', kHairDark},
                                       {'S', kSkin}, {'s', kSkinShade}, {'E', kEye}};

// A leg two pixels wide from the hip row down to its shoe at `bottom`.
void leg(Image& im, int x, int top, int bottom, bool shadeRight) {
    for (int y = top; y < bottom; ++y) {
        im.set(x, y, shadeRight ? kJeans : kJeansShade);
        im.set(x + 1, y, shadeRight ? kJeansShade : kJeans);
    }
    im.set(x, bottom, kShoe);
    im.set(x + 1, bottom, kShoe);
}

void torsoFront(Image& im, int y, bool back) {
    for (int j = 0; j < 4; ++j)
        for (int x = 5; x <= 10; ++x) {
            Rgba c = kJacket;
            if (x == 5) c = kJacketHi;
            if (x == 10 || j == 3) c = kJacketShade;
            im.set(x, y + j, c);
        }
    if (!back) {
        im.set(7, y, kShirt);
        im.set(8, y, kShirt);
        im.set(7, y + 1, kZip);
        im.set(7, y + 2, kZip);
        im.set(8, y + 1, kJacketHi);
    } else {
        im.hline(6, 9, y, kJacketHi);  // hood folded on the shoulders
        im.vline(7, y + 1, y + 2, kJacketShade);
    }
}

Image player(Dir dir, int frame) {
    if (dir == Dir::Left) return player(Dir::Right, frame).flipX();
    Image im(16, 16);
    const int s = strideOf(frame), b = bobOf(frame);
    if (dir == Dir::Down || dir == Dir::Up) {
        // Legs: the stepping leg reaches a pixel lower, the other lifts.
        const int legL = 14 - (s < 0 ? 1 : 0), legR = 14 - (s > 0 ? 1 : 0);
        leg(im, 6, 12 + b, legL, true);
        leg(im, 8, 12 + b, legR, false);
        torsoFront(im, 8 + b, dir == Dir::Up);
        // Arms swing against the legs.
        const int armL = 8 + b + (s > 0 ? 1 : s < 0 ? -1 : 0), armR = 8 + b + (s < 0 ? 1 : s > 0 ? -1 : 0);
        im.vline(4, armL, armL + 2, kJacketHi);
        im.set(4, armL + 3, kSkin);
        im.vline(11, armR, armR + 2, kJacketShade);
        im.set(11, armR + 3, kSkinShade);
        if (dir == Dir::Down) {
            // Flashlight in the right hand (screen left), pointing ahead.
            im.set(4, armL + 4, kTorch);
            im.set(3, armL + 4, kTorchDark);
            im.set(4, armL + 5, kLens);
            stamp(im, 4, 1 + b,
                  {"..HHHH..", ".HHhhHH.", "HHhHHHHH", "HHSSSSHH", "HSESSESH", "HSSSSSSH", ".sSSSSs."},
                  kHeadKey);
        } else {
            im.set(11, armR + 1, kTorchDark);
            im.set(12, armR + 1, kTorch);
            im.set(12, armR, kLens);
            stamp(im, 4, 1 + b,
                  {"..HHHH..", ".HHhhHH.", "HHhhHHHH", "HHhHHHHH", "HHHHHHHd", "dHHHHHHd", ".ddHHdd."},
                  kHeadKey);
        }
    } else {
        // Profile facing right; the left view mirrors it.
        if (s == 0) {
            leg(im, 7, 12 + b, 14, true);
        } else {
            // Back leg first so the front one overlaps it.
            const bool frontIsDark = s < 0;
            im.set(7, 12 + b, frontIsDark ? kJeans : kJeansShade);
            im.set(6, 13, frontIsDark ? kJeans : kJeansShade);
            im.set(5, 14, kShoe);
            im.set(6, 14, kShoe);
            im.set(8, 12 + b, frontIsDark ? kJeansShade : kJeans);
            im.set(9, 13, frontIsDark ? kJeansShade : kJeans);
            im.set(9, 14, kShoe);
            im.set(10, 14, kShoe);
            im.set(8, 13, kJeansShade);
        }
        for (int j = 0; j < 4; ++j)
            for (int x = 6; x <= 9; ++x) {
                Rgba c = x == 6 ? kJacketHi : kJacket;
                if (j == 3 || x == 9) c = kJacketShade;
                im.set(x, 8 + b + j, c);
            }
        im.set(9, 8 + b, kShirt);
        // Arm held out with the flashlight; it bobs a little with the stride.
        const int ay = 9 + b + (s != 0 ? 1 : 0);
        im.hline(8, 10, ay, kJacketHi);
        im.set(11, ay, kSkin);
        im.set(12, ay, kTorch);
        im.set(12, ay + 1, kTorchDark);
        im.set(13, ay, kLens);
        stamp(im, 4, 1 + b,
              {"..HHHH..", ".HHhhHH.", "HHhHHHHH", "HHHHSSSS", "HHHSSSES", "HHdSSSSS", ".HdsSSs."}, kHeadKey);
    }
    outline(im, kOutline);
    groundShadow(im, 8, 15, 4.5f, 1.2f, 70);
    // The lit lens spills a little light past the outline.
    if (dir == Dir::Right) im.blend(14, 9 + b + (s != 0 ? 1 : 0), rgb(0xfff3a8, 120));
    if (dir == Dir::Down) im.blend(4, 14 + b + (s > 0 ? 1 : s < 0 ? -1 : 0), rgb(0xfff3a8, 110));
    return im;
}

}  // namespace

void addCharacters(Atlas& atlas) {
    addWalkSet(atlas, "characters", "player", "player in a dark jacket with a flashlight", player);
}

}  // namespace artgen

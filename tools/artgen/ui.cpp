// On-screen controls and menu pieces. Panels and buttons keep their border within 8 px of the edge so the
// game can stretch them as 9-slices with 8 px insets.
#include <cmath>

#include "atlas.hpp"
#include "figure.hpp"
#include "paint.hpp"

namespace artgen {
namespace {

// Measures from the centre of pixel (x, y) to the point (c, c). The half-pixel offset keeps
// even-sized images symmetric: with c = 64, columns 63 and 64 both lie 0.5 from the middle.
float radius(int x, int y, float c) {
    const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
    return std::sqrt(dx * dx + dy * dy);
}

Image joystickBase() {
    Image im(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float r = radius(x, y, 64);
            // Pixels beyond 62 are not written, which leaves a narrow margin. Inside it alpha
            // steps by radius: 190 for the rim, 110 for its softer inner edge from 56 to 58, and
            // 70 for a thin ring around 45.
            if (r > 62) continue;
            int a = 28;  // faint disc inside
            if (r > 58)
                a = 190;
            else if (r > 56)
                a = 110;
            else if (r > 44 && r < 46)
                a = 70;
            const float lit = (float(64 - x) + float(64 - y)) / 128.0f;  // brighter rim at the top left
            im.set(x, y, withAlpha(mix(rgb(0xb8b8c8), rgb(0xffffff), 0.5f + lit), a));
        }
    // Direction marks.
    const Rgba mark = rgb(0xffffff, 150);
    // Each arrowhead spans 50 to 43 px from the centre, across the thin ring, so the marks have to
    // come after the loop, whose set calls would overwrite them.
    polygon(im, {{64, 14}, {70, 21}, {58, 21}}, mark);
    polygon(im, {{64, 114}, {58, 107}, {70, 107}}, mark);
    polygon(im, {{14, 64}, {21, 58}, {21, 70}}, mark);
    polygon(im, {{114, 64}, {107, 70}, {107, 58}}, mark);
    return im;
}

Image joystickKnob() {
    Image im(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float r = radius(x, y, 32);
            if (r > 29) continue;
            const float dx = (float(x) + 0.5f - 32) / 29, dy = (float(y) + 0.5f - 32) / 29;
            // Light falls from the top left: lit is 0.55 in the middle, 0.9 where dx + dy is -1
            // and 0.2 where it is 1.
            const float lit = std::clamp(0.55f - 0.35f * (dx + dy), 0.0f, 1.0f);
            Rgba c = mix(rgb(0x8a8a9a), rgb(0xffffff), lit);
            int a = 200;
            if (r > 27)
                c = rgb(0x2a2a34), a = 220;
            else if (r > 25.5f)
                c = rgb(0xf0f0ff);
            if (std::fabs(r - 14) < 0.7f) c = scaled(c, 0.85f);  // grip ring
            im.set(x, y, withAlpha(c, a));
        }
    return im;
}

// A bevelled panel: dark outline, lit top-left inner line, shaded bottom-right, fill with alpha.
Image panel(int w, int h, Rgba fill, Rgba light, Rgba dark, bool pressed) {
    Image im(w, h);
    im.rect(1, 1, w - 2, h - 2, fill);
    // Swapping the two edge colours puts the light at the bottom right, so the same drawing reads
    // as pushed in.
    const Rgba top = pressed ? dark : light, bottom = pressed ? light : dark;
    im.hline(2, w - 3, 1, top);
    im.vline(1, 2, h - 3, top);
    im.hline(2, w - 3, h - 2, bottom);
    im.vline(w - 2, 2, h - 3, bottom);
    im.hline(1, w - 2, 0, rgb(0x050508));
    im.hline(1, w - 2, h - 1, rgb(0x050508));
    im.vline(0, 1, h - 2, rgb(0x050508));
    im.vline(w - 1, 1, h - 2, rgb(0x050508));
    // Rivet dots in the corners.
    for (const auto& [x, y] : {std::pair{4, 4}, {w - 5, 4}, {4, h - 5}, {w - 5, h - 5}})
        im.set(x, y, scaled(light, 0.8f));
    return im;
}

// Both states share one size and border, so one can replace the other without a shift. The sheen
// is a single row at y = 3, from x = 3 to 92, and only the raised state has it.
Image button(bool pressed) {
    Image im = panel(96, 32, pressed ? rgb(0x141418, 235) : rgb(0x24242c, 235), rgb(0x9a9aa8), rgb(0x3a3a44),
                     pressed);
    // A soft sheen across the top half when raised.
    if (!pressed)
        for (int x = 3; x < 93; ++x) im.blend(x, 3, rgb(0xffffff, 24));
    return im;
}

Image pauseIcon() {
    Image im(32, 32);
    im.rect(8, 6, 6, 20, rgb(0xf0f0f4));
    im.rect(18, 6, 6, 20, rgb(0xf0f0f4));
    im.vline(13, 6, 25, rgb(0xb8b8c4));
    im.vline(23, 6, 25, rgb(0xb8b8c4));
    outline(im, rgb(0x101014), true);
    outline(im, rgb(0x000000, 80));
    return im;
}

Image sliderTrack() {
    Image im(128, 8);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 127; ++x) im.set(x, y, y < 3 ? rgb(0x08080a, 230) : rgb(0x2a2a32, 220));
    im.hline(1, 126, 6, rgb(0x6a6a78, 220));
    im.frame(0, 0, 128, 8, rgb(0x000000, 200));
    // The frame covers the corners too, so they are reset after it to round the ends.
    im.set(0, 0, Rgba{});
    im.set(127, 0, Rgba{});
    im.set(0, 7, Rgba{});
    im.set(127, 7, Rgba{});
    return im;
}

Image sliderKnob() {
    Image im(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float r = radius(x, y, 8);
            if (r > 6.5f) continue;
            // lit is 0.55 along the diagonal x + y = 15; pixel (4, 4) gets 0.97 and (11, 11) gets
            // 0.13.
            const float lit = 0.55f - 0.06f * (float(x) + float(y) - 15.0f);
            im.set(x, y, mix(rgb(0x6a6a78), rgb(0xffffff), lit));
        }
    im.set(5, 5, rgb(0xffffff));
    outline(im, rgb(0x101014));
    return im;
}

Image digitField(bool selected) {
    Image im(32, 40);
    const Rgba border = selected ? rgb(0x8cffa8) : rgb(0x2a9a4a);
    for (int y = 2; y < 38; ++y)
        for (int x = 2; x < 30; ++x)
            im.set(x, y, y % 2 ? rgb(0x031208, 240) : rgb(0x052010, 240));  // scanlines
    im.frame(1, 1, 30, 38, border);
    im.frame(0, 0, 32, 40, rgb(0x000000, 220));
    im.hline(2, 29, 2, scaled(border, 0.5f));
    if (selected) {
        im.frame(2, 2, 28, 36, rgb(0x3cff78, 90));
        im.rect(10, 32, 12, 2, rgb(0x8cffa8));  // cursor
        // Runs last and stays inside the focus frame, so the faint green tint also falls on the
        // cursor and scanlines but not on the borders.
        for (int y = 3; y < 37; ++y)
            for (int x = 3; x < 29; ++x) im.blend(x, y, rgb(0x3cff78, 14));
    }
    return im;
}

Image advertFrame() {
    Image im = panel(160, 96, rgb(0xf4f0e4, 250), rgb(0xffffff), rgb(0xb0a890), false);
    // Title bar with an "AD" tag and a close box.
    im.rect(2, 2, 156, 12, rgb(0xe8a020));
    im.hline(2, 157, 2, rgb(0xffd070));
    im.hline(2, 157, 13, rgb(0x8a5a10));
    stamp(im, 6, 5, {".#..##.", "#.#.#.#", "###.#.#", "#.#.#.#", "#.#.##."}, {{'#', rgb(0x2a1a04)}});
    im.rect(145, 4, 9, 8, rgb(0x2a1a04));
    stamp(im, 147, 5, {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}, {{'#', rgb(0xffd070)}});
    im.frame(7, 19, 146, 70, rgb(0xc8c0a8));
    return im;
}

Image warningIcon() {
    Image im(32, 32);
    polygon(im, {{16, 2}, {30.5f, 28}, {1.5f, 28}}, rgb(0x1a1206));
    polygon(im, {{16, 5.5f}, {27.5f, 26}, {4.5f, 26}}, rgb(0xffc820));
    polygon(im, {{16, 5.5f}, {17.5f, 8}, {7, 26}, {4.5f, 26}}, rgb(0xffe880));
    im.rect(15, 11, 3, 9, rgb(0x1a1206));
    im.rect(15, 22, 3, 2, rgb(0x1a1206));
    return im;
}

}  // namespace

// Draws each piece and files it under its path with a note on placing it, by its centre or as a
// 9-slice. The insets have to match the drawing code, so a wider border needs a new value here.
void addUi(Atlas& atlas) {
    atlas.add("ui/joystick_base.png", joystickBase(), "centre",
              "translucent joystick ring with direction marks");
    atlas.add("ui/joystick_knob.png", joystickKnob(), "centre", "translucent joystick knob");
    atlas.add("ui/button.png", button(false), "9-slice, 8 px insets", "dark raised button panel");
    atlas.add("ui/button_pressed.png", button(true), "9-slice, 8 px insets", "the button pressed in");
    atlas.add("ui/panel.png", panel(64, 64, rgb(0x0c0c10, 210), rgb(0x4a4a58), rgb(0x1e1e26), false),
              "9-slice, 8 px insets", "dark translucent menu panel");
    atlas.add("ui/pause.png", pauseIcon(), "centre", "pause icon");
    atlas.add("ui/slider_track.png", sliderTrack(), "9-slice, 4 px insets", "slider groove");
    atlas.add("ui/slider_knob.png", sliderKnob(), "centre", "slider knob");
    atlas.add("ui/digit_field.png", digitField(false), "centre", "terminal-green digit field");
    atlas.add("ui/digit_field_selected.png", digitField(true), "centre", "digit field with focus and cursor");
    // The title bar ends at row 13, so an 8 px top inset would cut through it and stretch it; 16
    // px holds it whole.
    atlas.add("ui/advert_frame.png", advertFrame(), "9-slice, 16 px top inset, 8 px others",
              "light panel for the test advert, AD tag and close box in the title bar");
    atlas.add("ui/warning_icon.png", warningIcon(), "centre", "yellow warning triangle");
}

}  // namespace artgen

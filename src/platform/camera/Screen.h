#pragma once
// The output: its size in drawable pixels, its density and the part of it that is safe to put controls in.
//
// Size: the render module updates it every frame from the renderer (a window's drawable, which on a
// high-density screen is larger than the window); without video it keeps the configured size (1280 x 720 by
// default), so cameras and UI layout behave the same headless. Offscreen runs follow it: set a size and the
// next frame is drawn at it.
//
// Density: `pixelRatio` is drawable pixels per density-independent pixel (dp): a CSS pixel in the browser, a
// point on a desktop. 48 dp is about 9 mm on a phone, a comfortable touch target.
//
// Safe area: insets in dp from each edge where notches, rounded corners and home indicators may hide things.
// Nothing tells SDL about them, so the page (or a flag) may set them; until then a default margin is used:
// 16 dp on every side, and on a phone-shaped screen (long side at least 1.9 times the short one, short side
// under 500 dp) 48 dp at both ends of the long axis, where a notch or a home indicator sits in either
// orientation.
#include <optional>

namespace eng {

// Distances from the edges of the screen.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

struct Screen {
    static int width();
    static int height();
    static void SetSize(int w, int h);

    static float pixelRatio();
    static void SetPixelRatio(float drawablePixelsPerDp);
    // Size in dp.
    static float dpWidth() { return float(width()) / pixelRatio(); }
    static float dpHeight() { return float(height()) / pixelRatio(); }
    static bool portrait() { return height() > width(); }

    // The safe area's insets in dp: the ones set, else the default for this size.
    static Insets safeAreaInsetsDp();
    // Sets the insets (dp); nullopt goes back to the default margin.
    static void SetSafeAreaInsetsDp(std::optional<Insets> dp);
    // In drawable pixels; however large the insets set, at least half of each side stays safe.
    static Insets safeAreaInsets();
    // The default margin for a screen of this size in dp.
    static Insets DefaultSafeAreaInsetsDp(float dpW, float dpH);

    // Changes whenever the size, density or safe area changes (layout caches compare it).
    static unsigned shapeStamp();
};

}  // namespace eng

/*
 * Keeps the screen size, pixel ratio and safe-area insets in one state shared through S(). Each
 * setter ignores a call that changes nothing and otherwise raises the stamp, so comparing
 * shapeStamp values tells whether a layout is out of date. Insets set by a caller are stored in
 * dp; safeAreaInsets limits them and converts them to pixels.
 */
#include "platform/camera/Screen.h"

#include <algorithm>

#include "platform/core/ProcessState.h"

namespace eng {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float ratio = 1;
    std::optional<Insets> safeDp;
    unsigned stamp = 1;
    // Back to the start-up shape under a new stamp, so that whatever laid out by the old one lays out again.
    void Reset() {
        // The next stamp is taken before the assignment puts the field back to 1; otherwise a
        // reset could repeat a stamp already seen.
        const unsigned next = stamp + 1;
        *this = ScreenState{};
        stamp = next;
    }
};
ScreenState& S() {
    return ProcessState::Part<ScreenState>();
}

constexpr float kMarginDp = 16;
constexpr float kPhoneEndDp = 48;
constexpr float kPhoneAspect = 1.9f;
constexpr float kPhoneShortDp = 500;
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}

void Screen::SetSize(int w, int h) {
    // A size of zero or less keeps the current value for that side, so neither side can become
    // zero.
    const int nw = w > 0 ? w : S().width, nh = h > 0 ? h : S().height;
    if (nw == S().width && nh == S().height) return;
    S().width = nw;
    S().height = nh;
    ++S().stamp;
}

float Screen::pixelRatio() {
    return S().ratio;
}

void Screen::SetPixelRatio(float r) {
    if (!(r > 0) || r == S().ratio) return;
    S().ratio = r;
    ++S().stamp;
}

Insets Screen::DefaultSafeAreaInsetsDp(float w, float h) {
    Insets in{kMarginDp, kMarginDp, kMarginDp, kMarginDp};
    const float shortSide = std::min(w, h), longSide = std::max(w, h);
    // A screen of 360 by 780 dp passes, since 780 reaches 1.9 times 360, or 684, and gets 48 at
    // both ends; 360 by 640 keeps 16 all round.
    if (shortSide <= 0 || shortSide >= kPhoneShortDp || longSide < kPhoneAspect * shortSide) return in;
    if (h > w)
        in.top = in.bottom = kPhoneEndDp;
    else
        in.left = in.right = kPhoneEndDp;
    return in;
}

Insets Screen::safeAreaInsetsDp() {
    return S().safeDp ? *S().safeDp : DefaultSafeAreaInsetsDp(dpWidth(), dpHeight());
}

void Screen::SetSafeAreaInsetsDp(std::optional<Insets> dp) {
    if (dp) {
        auto clean = [](float v) { return v > 0 ? v : 0.0f; };  // also drops NaN
        dp = Insets{clean(dp->left), clean(dp->top), clean(dp->right), clean(dp->bottom)};
    }
    if (dp == S().safeDp) return;
    S().safeDp = dp;
    ++S().stamp;
}

Insets Screen::safeAreaInsets() {
    const Insets dp = safeAreaInsetsDp();
    const float w = float(S().width), h = float(S().height);
    // However large the insets asked for, half of each side stays usable.
    auto fit = [](float a, float b, float side) {
        const float total = a + b, limit = side * 0.5f;
        return total > limit && total > 0 ? limit / total : 1.0f;
    };
    // Opposite insets shrink by one common factor: 400 and 80 on a 720 dp side exceed the limit of
    // 360, so both are scaled by 0.75, to 300 and 60.
    const float kx = fit(dp.left, dp.right, w / S().ratio), ky = fit(dp.top, dp.bottom, h / S().ratio);
    return {dp.left * kx * S().ratio, dp.top * ky * S().ratio, dp.right * kx * S().ratio,
            dp.bottom * ky * S().ratio};
}

unsigned Screen::shapeStamp() {
    return S().stamp;
}

}  // namespace eng

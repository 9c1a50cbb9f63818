#include "platform/camera/Screen.h"

#include <algorithm>

namespace eng {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gRatio = 1;
std::optional<Insets> gSafeDp;
unsigned gStamp = 1;

constexpr float kMarginDp = 16;
constexpr float kPhoneEndDp = 48;
constexpr float kPhoneAspect = 1.9f;
constexpr float kPhoneShortDp = 500;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int w, int h) {
    const int nw = w > 0 ? w : gWidth, nh = h > 0 ? h : gHeight;
    if (nw == gWidth && nh == gHeight) return;
    gWidth = nw;
    gHeight = nh;
    ++gStamp;
}

float Screen::pixelRatio() { return gRatio; }

void Screen::SetPixelRatio(float r) {
    if (!(r > 0) || r == gRatio) return;
    gRatio = r;
    ++gStamp;
}

Insets Screen::DefaultSafeAreaInsetsDp(float w, float h) {
    Insets in{kMarginDp, kMarginDp, kMarginDp, kMarginDp};
    const float shortSide = std::min(w, h), longSide = std::max(w, h);
    if (shortSide <= 0 || shortSide >= kPhoneShortDp || longSide < kPhoneAspect * shortSide) return in;
    if (h > w) in.top = in.bottom = kPhoneEndDp;
    else in.left = in.right = kPhoneEndDp;
    return in;
}

Insets Screen::safeAreaInsetsDp() { return gSafeDp ? *gSafeDp : DefaultSafeAreaInsetsDp(dpWidth(), dpHeight()); }

void Screen::SetSafeAreaInsetsDp(std::optional<Insets> dp) {
    if (dp) {
        auto clean = [](float v) { return v > 0 ? v : 0.0f; };  // also drops NaN
        dp = Insets{clean(dp->left), clean(dp->top), clean(dp->right), clean(dp->bottom)};
    }
    if (dp == gSafeDp) return;
    gSafeDp = dp;
    ++gStamp;
}

Insets Screen::safeAreaInsets() {
    const Insets dp = safeAreaInsetsDp();
    const float w = float(gWidth), h = float(gHeight);
    // However large the insets asked for, half of each side stays usable.
    auto fit = [](float a, float b, float side) {
        const float total = a + b, limit = side * 0.5f;
        return total > limit && total > 0 ? limit / total : 1.0f;
    };
    const float kx = fit(dp.left, dp.right, w / gRatio), ky = fit(dp.top, dp.bottom, h / gRatio);
    return {dp.left * kx * gRatio, dp.top * ky * gRatio, dp.right * kx * gRatio, dp.bottom * ky * gRatio};
}

unsigned Screen::shapeStamp() { return gStamp; }

}  // namespace eng

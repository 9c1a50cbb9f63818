/*
 * Paints a mock rewarded advert and works out where its parts go on a given screen. SetState
 * stores the unit id and the two times, and DrawOverlay turns them into a countdown and a progress
 * bar; nothing here advances time, so the owner has to keep calling SetState. The layout is
 * computed afresh in every draw, so a resize shows in the next frame. SetVisible switches drawing
 * and pointer blocking together.
 */
#include "platform/ads/TestAdvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/camera/Screen.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiShapes.h"

namespace eng {

namespace {
constexpr Color kBackdrop{0.02f, 0.02f, 0.03f, 0.92f};
constexpr Color kPanel{0.11f, 0.12f, 0.15f, 1};
constexpr Color kTitleBar{0.19f, 0.21f, 0.27f, 1};
constexpr Color kText{0.93f, 0.93f, 0.90f, 1};
constexpr Color kDim{0.62f, 0.64f, 0.70f, 1};
constexpr Color kAccent{0.96f, 0.78f, 0.22f, 1};
constexpr Color kClose{0.72f, 0.20f, 0.20f, 1};
constexpr Color kBarBack{0.05f, 0.05f, 0.07f, 1};
}  // namespace

TestAdvert::Layout TestAdvert::Layout::For(float w, float h) {
    Layout l;
    // Pixels per layout unit. On a 1080 x 1920 screen with pixel ratio 3 the shorter side gives
    // 1.5 but the floor gives 2.25, so the 64-unit close button is 144 pixels wide, which is 48
    // dp.
    const float u = std::max(std::min(w, h) / 720.0f, 0.75f * Screen::pixelRatio());
    const Insets in = Screen::safeAreaInsets();
    const Rect safe{in.left, in.top, std::max(0.0f, w - in.left - in.right),
                    std::max(0.0f, h - in.top - in.bottom)};
    const float margin = 12 * u;
    // The panel stops growing at 900 x 560 units; the outer max keeps a safe area narrower than
    // its two margins from giving a negative size.
    const float pw = std::max(0.0f, std::min(safe.w - 2 * margin, 900 * u));
    const float ph = std::max(0.0f, std::min(safe.h - 2 * margin, 560 * u));
    l.panel = {safe.x + (safe.w - pw) * 0.5f, safe.y + (safe.h - ph) * 0.5f, pw, ph};
    const float bar = 80 * u, pad = 28 * u;
    l.title = {l.panel.x, l.panel.y, pw, bar};
    const float c = 64 * u;
    l.close = {l.panel.x + pw - c - (bar - c) * 0.5f, l.panel.y + (bar - c) * 0.5f, c, c};
    l.closePx = 34 * u;
    l.titlePx = 32 * u;
    l.tag = {l.title.x + pad * 0.6f, l.title.y + bar * 0.25f, 56 * u, bar * 0.5f};
    l.tagPx = 24 * u;
    const float textX = l.tag.x + l.tag.w + pad * 0.5f;
    l.titleText = {textX, l.title.y, std::max(0.0f, l.close.x - textX - pad * 0.3f), bar};
    l.unit = {l.panel.x + pad, l.title.y + bar + 12 * u, pw - 2 * pad, 36 * u};
    l.unitPx = 22 * u;
    l.bar = {l.panel.x + pad, l.panel.y + ph - pad - 16 * u, pw - 2 * pad, 16 * u};
    l.countdown = {l.panel.x + pad, l.bar.y - 12 * u - 44 * u, pw - 2 * pad, 44 * u};
    l.countdownPx = 28 * u;
    const float bodyTop = l.unit.y + l.unit.h + 8 * u;
    // The body gets what is left between the rows stacked from the top and those stacked from the
    // bottom: in a full 560-unit panel it runs from 136 to 452, so 316 units.
    l.body = {l.panel.x + pad, bodyTop, pw - 2 * pad, std::max(0.0f, l.countdown.y - 8 * u - bodyTop)};
    l.bodyPx = 24 * u;
    return l;
}

const char* TestAdvert::BodyText() {
    return "This is a test advert.\nWatch it to the end to get your reward, or close it to go without.";
}

TestAdvert::~TestAdvert() {
    // Takes this object out of both registries before it is gone; does nothing when already
    // hidden.
    SetVisible(false);
}

void TestAdvert::SetVisible(bool visible) {
    // Keeps each Add matched by one Remove, however often the same value is passed.
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) {
        Overlays::Add(this);
        PointerBlockers::Add(this);
    } else {
        Overlays::Remove(this);
        PointerBlockers::Remove(this);
    }
}

void TestAdvert::SetState(const std::string& unitId, float elapsed, float duration) {
    unit_ = unitId;
    elapsed_ = elapsed;
    // The 1 ms floor keeps DrawOverlay from dividing by zero.
    duration_ = std::max(duration, 1e-3f);
}

void TestAdvert::DrawOverlay(OverlayContext& ctx) {
    const float w = float(ctx.ScreenWidth()), h = float(ctx.ScreenHeight());
    const Layout l = Layout::For(w, h);
    ctx.FillRect({0, 0, w, h}, kBackdrop);

    // Rounded panel; the title bar keeps the panel's top corners and is square where it meets the body.
    const float corner = UiPainter::WholeScale(Screen::pixelRatio());
    ctx.DrawSprite9(UiShapes::RoundedBox(), l.panel, UiShapes::kBoxBorder, kPanel, corner);
    ctx.DrawSprite9(UiShapes::RoundedBox(), l.title, UiShapes::kBoxBorder, kTitleBar, corner);
    ctx.FillRect({l.title.x, l.title.y + l.title.h * 0.5f, l.title.w, l.title.h * 0.5f}, kTitleBar);

    ctx.FillRect(l.tag, kAccent);
    ctx.DrawText("AD", l.tag, l.tagPx, kBarBack, TextAlignH::Center, TextAlignV::Middle);
    ctx.DrawText("Test advert", l.titleText, l.titlePx, kText, TextAlignH::Left, TextAlignV::Middle);

    ctx.FillRect(l.close, kClose);
    ctx.DrawText("X", l.close, l.closePx, kText, TextAlignH::Center, TextAlignV::Middle);

    ctx.DrawText("Rewarded unit: " + unit_, l.unit, l.unitPx, kDim, TextAlignH::Left, TextAlignV::Middle,
                 true);
    ctx.DrawText(BodyText(), l.body, l.bodyPx, kText, TextAlignH::Center, TextAlignV::Middle, true);

    const float remaining = std::max(0.0f, duration_ - elapsed_);
    char line[64];
    // Rounds up, so 0.2 s left still reads 1. Taking off 0.0001 first stops a rounding residue
    // such as 3.00005 from reading 4, and at 0 the result is still 0.
    std::snprintf(line, sizeof line, "Reward in %d s", int(std::ceil(remaining - 1e-4f)));
    ctx.DrawText(line, l.countdown, l.countdownPx, kAccent, TextAlignH::Center, TextAlignV::Middle);
    ctx.FillRect(l.bar, kBarBack);
    float f = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    ctx.FillRect({l.bar.x, l.bar.y, l.bar.w * f, l.bar.h}, kAccent);
}

}  // namespace eng

#include "platform/ads/TestAdvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    float pw = std::min(w * 0.86f, h * 1.45f);
    float ph = std::min(h * 0.78f, pw * 0.7f);
    l.panel = {(w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph};
    float bar = ph * 0.16f;
    l.title = {l.panel.x, l.panel.y, pw, bar};
    float c = bar * 0.72f;
    l.close = {l.panel.x + pw - c - (bar - c) * 0.5f, l.panel.y + (bar - c) * 0.5f, c, c};
    float pad = pw * 0.05f;
    l.unit = {l.panel.x + pad, l.panel.y + bar + ph * 0.03f, pw - 2 * pad, ph * 0.08f};
    l.body = {l.panel.x + pad, l.unit.y + l.unit.h, pw - 2 * pad, ph * 0.40f};
    l.bar = {l.panel.x + pad, l.panel.y + ph * 0.80f, pw - 2 * pad, ph * 0.045f};
    l.countdown = {l.panel.x + pad, l.bar.y - ph * 0.10f, pw - 2 * pad, ph * 0.09f};
    return l;
}

TestAdvert::~TestAdvert() { SetVisible(false); }

void TestAdvert::SetVisible(bool visible) {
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
    duration_ = std::max(duration, 1e-3f);
}

void TestAdvert::DrawOverlay(OverlayContext& ctx) {
    const float w = float(ctx.ScreenWidth()), h = float(ctx.ScreenHeight());
    const Layout l = Layout::For(w, h);
    ctx.FillRect({0, 0, w, h}, kBackdrop);

    // Rounded panel; the title bar keeps the panel's top corners and is square where it meets the body.
    ctx.DrawSprite9(UiShapes::RoundedBox(), l.panel, UiShapes::kBoxBorder, kPanel);
    ctx.DrawSprite9(UiShapes::RoundedBox(), l.title, UiShapes::kBoxBorder, kTitleBar);
    ctx.FillRect({l.title.x, l.title.y + l.title.h * 0.5f, l.title.w, l.title.h * 0.5f}, kTitleBar);

    const float titlePx = l.title.h * 0.52f;
    Rect tag{l.title.x + l.title.h * 0.3f, l.title.y + l.title.h * 0.22f, l.title.h * 0.9f, l.title.h * 0.56f};
    ctx.FillRect(tag, kAccent);
    ctx.DrawText("AD", tag, titlePx * 0.75f, kBarBack, TextAlignH::Center, TextAlignV::Middle);
    Rect titleText{tag.x + tag.w + l.title.h * 0.3f, l.title.y, l.title.w * 0.6f, l.title.h};
    ctx.DrawText("Test advert", titleText, titlePx, kText, TextAlignH::Left, TextAlignV::Middle);

    ctx.FillRect(l.close, kClose);
    ctx.DrawText("X", l.close, l.close.h * 0.6f, kText, TextAlignH::Center, TextAlignV::Middle);

    ctx.DrawText("Rewarded unit: " + unit_, l.unit, l.unit.h * 0.6f, kDim, TextAlignH::Left, TextAlignV::Middle);
    ctx.DrawText("This is a test advert.\nWatch it to the end to get your reward, or close it to go without.",
                 l.body, std::max(12.0f, l.body.h * 0.14f), kText, TextAlignH::Center, TextAlignV::Middle, true);

    const float remaining = std::max(0.0f, duration_ - elapsed_);
    char line[64];
    std::snprintf(line, sizeof line, "Reward in %d s", int(std::ceil(remaining - 1e-4f)));
    ctx.DrawText(line, l.countdown, l.countdown.h * 0.7f, kAccent, TextAlignH::Center, TextAlignV::Middle);
    ctx.FillRect(l.bar, kBarBack);
    float f = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    ctx.FillRect({l.bar.x, l.bar.y, l.bar.w * f, l.bar.h}, kAccent);
}

}  // namespace eng

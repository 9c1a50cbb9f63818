#pragma once
// What every screen of the game must hold to on every shape, checked on what is on screen now:
// - every UI element of the enabled canvases lies inside the window, and inside the safe area unless it
//   covers the whole window (backgrounds, dims, fades);
// - every text fits its box at the size it is drawn at (no line or word runs past it, no line below it) and
//   is at least kMinTextDp tall;
// - every control is at least kMinTouchDp on each side;
// - the joystick's base, when it shows, lies inside the safe area.
// The test advert is drawn in code; AuditAdvert checks its layout the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/TestAdvert.h"
#include "platform/camera/Screen.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace layouttest {

inline constexpr float kMinTouchDp = 48;
inline constexpr float kMinTextDp = 12;
inline constexpr float kSlackPx = 0.5f;  // rounding of rect edges

struct Audit {
    std::string where;  // "390x844@3 pause menu"
    std::vector<std::string> problems;
    int elements = 0, texts = 0, controls = 0;

    void Problem(const std::string& what) { problems.push_back(where + ": " + what); }

    static bool Inside(const eng::Rect& r, const eng::Rect& box) {
        return r.x >= box.x - kSlackPx && r.y >= box.y - kSlackPx && r.x + r.w <= box.x + box.w + kSlackPx &&
               r.y + r.h <= box.y + box.h + kSlackPx;
    }
    // The safe area in input pixels (bottom-left origin, y up).
    static eng::Rect SafeRect() {
        const eng::Insets in = eng::Screen::safeAreaInsets();
        return {in.left, in.bottom, float(eng::Screen::width()) - in.left - in.right,
                float(eng::Screen::height()) - in.top - in.bottom};
    }
    static eng::Rect Window() { return {0, 0, float(eng::Screen::width()), float(eng::Screen::height())}; }
    static std::string Str(const eng::Rect& r) {
        char b[96];
        std::snprintf(b, sizeof b, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.w, r.h);
        return b;
    }

    void CheckRect(const std::string& name, const eng::Rect& r, bool mayFillWindow) {
        ++elements;
        const eng::Rect win = Window();
        const bool fills =
            std::abs(r.x) < 1 && std::abs(r.y) < 1 && std::abs(r.w - win.w) < 1 && std::abs(r.h - win.h) < 1;
        if (!Inside(r, win))
            Problem(name + " " + Str(r) + " leaves the window " + Str(win));
        else if (!(fills && mayFillWindow) && !Inside(r, SafeRect()))
            Problem(name + " " + Str(r) + " leaves the safe area " + Str(SafeRect()));
    }
    void CheckTouch(const std::string& name, const eng::Rect& r) {
        ++controls;
        const float ratio = eng::Screen::pixelRatio();
        if (r.w / ratio < kMinTouchDp - 0.01f || r.h / ratio < kMinTouchDp - 0.01f)
            Problem(name + " is a " + std::to_string(int(r.w / ratio)) + " x " +
                    std::to_string(int(r.h / ratio)) + " dp touch target, under " +
                    std::to_string(int(kMinTouchDp)));
    }
    void CheckText(const std::string& name, const eng::Text& t, const eng::Rect& box, float scale) {
        if (t.text.empty()) return;
        ++texts;
        const float px = t.FittedPixelHeight({box.w, box.h}, scale);
        if (!t.FitsAt({box.w, box.h}, px)) {
            const eng::Vec2 size = eng::Overlays::MeasureText(t.text, px, t.wrap ? box.w : 0);
            Problem(name + " overflows its box " + Str(box) + ": " + std::to_string(int(size.x)) + " x " +
                    std::to_string(int(size.y)) + " at " + std::to_string(int(px)) + " px");
        }
        if (px / eng::Screen::pixelRatio() < kMinTextDp - 0.01f)
            Problem(name + " is " + std::to_string(px / eng::Screen::pixelRatio()) + " dp tall, under " +
                    std::to_string(int(kMinTextDp)));
    }

    // Every enabled canvas, element by element.
    void Canvases() {
        for (eng::Canvas* c : eng::Canvas::Enabled()) Walk(c->gameObject(), c->ScaleFactor(), true);
    }
    void Walk(const eng::SceneObject* o, float scale, bool root) {
        if (!o->activeInHierarchy()) return;
        if (!root && o->GetComponent<eng::Canvas>()) return;  // audited as a canvas of its own
        const std::string name = o->name;
        bool element = false;
        for (auto& comp : o->Components()) {
            if (!comp->enabled() || !dynamic_cast<eng::UiElement*>(comp.get())) continue;
            element = true;
            const eng::Rect r = eng::UiLayout::ScreenRectOf(o);
            if (auto* t = dynamic_cast<eng::Text*>(comp.get())) CheckText(name + " (text)", *t, r, scale);
            if (dynamic_cast<eng::Selectable*>(comp.get())) CheckTouch(name, r);
        }
        if (element && !root) CheckRect(name, eng::UiLayout::ScreenRectOf(o), true);
        for (size_t i = 0; i < o->ChildCount(); ++i) Walk(o->GetChild(i), scale, false);
    }

    void Joystick(eng::OnScreenJoystick& j) {
        const eng::Vec2 c = j.BaseCenterPixels();
        const float r = j.RadiusPixels();
        CheckRect("joystick base", {c.x - r, c.y - r, 2 * r, 2 * r}, false);
        CheckTouch("joystick base", {c.x - r, c.y - r, 2 * r, 2 * r});
    }

    // The test advert: rects in overlay pixels (y down) turned to input pixels for the same checks.
    void Advert(const std::string& unitId) {
        const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
        const auto l = eng::TestAdvert::Layout::For(w, h);
        auto up = [h](const eng::Rect& r) { return eng::Rect{r.x, h - r.y - r.h, r.w, r.h}; };
        const std::pair<const char*, eng::Rect> rects[] = {
            {"advert panel", l.panel}, {"advert title", l.title}, {"advert unit", l.unit},
            {"advert body", l.body},   {"advert bar", l.bar},     {"advert countdown", l.countdown},
            {"advert close", l.close}};
        for (auto& [name, r] : rects) CheckRect(name, up(r), false);
        CheckTouch("advert close", l.close);
        auto text = [&](const char* name, const std::string& s, const eng::Rect& box, float px, bool wrap) {
            eng::Text t;
            t.text = s;
            t.wrap = wrap;
            t.fontSize = px;
            CheckText(name, t, box, 1);
        };
        text("advert tag", "AD", l.tag, l.tagPx, false);
        text("advert title text", "Test advert", l.titleText, l.titlePx, false);
        text("advert close text", "X", l.close, l.closePx, false);
        text("advert unit text", "Rewarded unit: " + unitId, l.unit, l.unitPx, true);
        text("advert body text", eng::TestAdvert::BodyText(), l.body, l.bodyPx, true);
        text("advert countdown text", "Reward in 30 s", l.countdown, l.countdownPx, false);
    }

    void Expect() const {
        for (const auto& p : problems) ADD_FAILURE() << p;
    }
};

}  // namespace layouttest

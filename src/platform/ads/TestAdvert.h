#pragma once
// What the advert service shows: a full-screen test advert drawn over everything (a dark panel titled "Test
// advert", the unit id, a progress bar with a countdown and a close button). While it is on screen it takes
// every pointer press, so nothing under it (the joystick, UI controls) reacts.
#include <string>

#include "platform/input/PointerBlockers.h"
#include "platform/render/Overlay.h"

namespace eng {

class TestAdvert final : public OverlayDrawer, public PointerBlocker {
public:
    // Rects in overlay pixels (top-left origin, y down) for a screen of w x h pixels, inside the screen's
    // safe area, and the texts' pixel heights. Sizes follow the UI canvases' rule (the shorter side is 720
    // units, a unit at least 0.75 dp), so the close button is at least 48 dp and no text is under 12 dp.
    struct Layout {
        Rect panel, title, tag, titleText, unit, body, bar, countdown, close;
        float titlePx = 0, tagPx = 0, closePx = 0, unitPx = 0, bodyPx = 0, countdownPx = 0;
        static Layout For(float w, float h);
    };
    // The body text it shows (for measuring).
    static const char* BodyText();

    TestAdvert() = default;
    ~TestAdvert() override;
    TestAdvert(const TestAdvert&) = delete;
    TestAdvert& operator=(const TestAdvert&) = delete;

    // Puts it on screen (registers as overlay and pointer blocker) or takes it off.
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    // What the next frame draws.
    void SetState(const std::string& unitId, float elapsed, float duration);

    int OverlayOrder() const override { return 1 << 20; }  // above every canvas
    void DrawOverlay(OverlayContext& ctx) override;
    bool BlocksPointer(Vec2) const override { return visible_; }
    bool OverCanvases() const override { return true; }

private:
    bool visible_ = false;
    std::string unit_;
    float elapsed_ = 0;
    float duration_ = 1;
};

}  // namespace eng

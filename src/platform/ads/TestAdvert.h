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
    // Rects in overlay pixels (top-left origin, y down) for a screen of w x h pixels.
    struct Layout {
        Rect panel, title, unit, body, bar, countdown, close;
        static Layout For(float w, float h);
    };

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

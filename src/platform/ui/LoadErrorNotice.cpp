/*
 * Scene manager events drive the notice: a failed load fills lines_ and adds the drawer to the
 * overlays, and a successful single load empties and removes it. Whether lines_ is empty is the
 * only record of being shown, so Show and Hide must test it before changing it. DrawOverlay lays
 * the lines out afresh on each call.
 */
#include "platform/ui/LoadErrorNotice.h"

#include <algorithm>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace eng {

namespace {
constexpr Color kBand{0.35f, 0.02f, 0.02f, 0.92f};
constexpr Color kTitle{1, 0.85f, 0.85f, 1};
constexpr Color kText{1, 1, 1, 1};
}  // namespace

// Both handlers capture this, so the ids are kept for the destructor to unsubscribe. The world
// must outlive the notice. Additive loads leave the message up.
LoadErrorNotice::LoadErrorNotice(World& world) : world_(world) {
    failedId_ = world.Scenes().sceneLoadFailed.Subscribe([this](const SceneLoadFailure& f) { Show(f); });
    loadedId_ = world.Scenes().sceneLoaded.Subscribe([this](Scene*, LoadSceneMode mode) {
        if (mode == LoadSceneMode::Single) Hide();
    });
}

LoadErrorNotice::~LoadErrorNotice() {
    Hide();
    world_.Scenes().sceneLoadFailed.Unsubscribe(failedId_);
    world_.Scenes().sceneLoaded.Unsubscribe(loadedId_);
}

void LoadErrorNotice::Show(const SceneLoadFailure& f) {
    // Tested before the clear; afterwards a second failure would add the drawer twice.
    if (!Showing()) Overlays::Add(this);
    lines_.clear();
    lines_.push_back("Scene '" + f.name + "' could not be loaded");
    // The refusal itself is what the first line says already.
    const std::string refusal = "Scene '" + f.name + "' (" + f.path + ") could not be loaded";
    size_t told = 0, reasons = 0;
    for (const std::string& e : f.errors) {
        if (e == refusal) continue;
        ++reasons;
        if (lines_.size() < kMaxLines) lines_.push_back(e), ++told;
    }
    // The title takes one of the four lines, so five reasons show three, and the last ends with
    // "(and 2 more in the log)".
    if (told < reasons) lines_.back() += "  (and " + std::to_string(reasons - told) + " more in the log)";
}

void LoadErrorNotice::Hide() {
    if (Showing()) Overlays::Remove(this);
    lines_.clear();
}

void LoadErrorNotice::DrawOverlay(OverlayContext& ctx) {
    const float w = float(ctx.ScreenWidth()), h = float(ctx.ScreenHeight());
    const float px = std::max(12.0f, h * 0.026f), pad = px * 0.6f;
    // The top-right corner stays clear: the pause button lives there.
    const float bandW = std::max(w * 0.5f, w - h * 0.16f);
    const float textW = bandW - 2 * pad;
    float textH = 0;
    // Measured ahead of drawing because the band goes beneath the text; sizes and wrap width must
    // match the drawing loop below.
    for (size_t i = 0; i < lines_.size(); ++i)
        textH += ctx.MeasureText(lines_[i], i ? px : px * 1.2f, textW).y;
    ctx.FillRect({0, 0, bandW, textH + 2 * pad + px * 0.3f * float(lines_.size())}, kBand);
    float y = pad;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const float size = i ? px : px * 1.2f;
        const float lineH = ctx.MeasureText(lines_[i], size, textW).y;
        ctx.DrawText(lines_[i], {pad, y, textW, lineH}, size, i ? kText : kTitle, TextAlignH::Left,
                     TextAlignV::Top, true);
        y += lineH + px * 0.3f;
    }
}

}  // namespace eng

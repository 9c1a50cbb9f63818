#pragma once
// Tells the player on screen that a scene could not be loaded: a band along the top of the screen (clear of
// the top-right corner, where the pause button is), above every canvas and the test advert, naming the scene
// and the first reasons the loader gave (the full list is in the log). It stays until a later scene replaces
// everything (a single load that works), so a refused next level or a refused companion (the in-game UI)
// never leaves a silent screen.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/render/Overlay.h"

namespace eng {

class World;
struct SceneLoadFailure;

class LoadErrorNotice final : public OverlayDrawer {
public:
    static constexpr size_t kMaxLines = 4;

    explicit LoadErrorNotice(World& world);
    ~LoadErrorNotice() override;
    LoadErrorNotice(const LoadErrorNotice&) = delete;
    LoadErrorNotice& operator=(const LoadErrorNotice&) = delete;

    bool Showing() const { return !lines_.empty(); }
    // What the band says, one entry a line: the refusal first, then its reasons.
    const std::vector<std::string>& Lines() const { return lines_; }

    int OverlayOrder() const override { return (1 << 20) + 1; }
    void DrawOverlay(OverlayContext& ctx) override;

private:
    void Show(const SceneLoadFailure& f);
    void Hide();
    World& world_;
    uint64_t failedId_ = 0, loadedId_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace eng

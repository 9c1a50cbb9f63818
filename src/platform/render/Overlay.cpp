/*
 * Keeps the process-wide list of overlay drawers, as plain pointers it does not own, and measures
 * text through the font cache.
 */
#include "platform/render/Overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/sdl/FontCache.h"

namespace eng {
namespace Overlays {

namespace {
std::vector<OverlayDrawer*>& Registered() {
    // Built on first use, so Add works even during static initialisation.
    static std::vector<OverlayDrawer*> list;
    return list;
}
}  // namespace

const std::vector<OverlayDrawer*>& All() {
    return Registered();
}

void Add(OverlayDrawer* d) {
    // Skipping duplicates keeps a drawer listed once, at its first position.
    if (d && !Contains(d)) Registered().push_back(d);
}
void Remove(OverlayDrawer* d) {
    std::erase(Registered(), d);
}
bool Contains(const OverlayDrawer* d) {
    auto& l = Registered();
    return std::find(l.begin(), l.end(), d) != l.end();
}

Vec2 MeasureText(std::string_view text, float pixelHeight, float wrapWidth) {
    // The wrap width rounds down, 100.9 to 100, so lines are not fitted to more than was asked.
    auto lay = sdl::FontCache::Get().Layout(text, int(std::lround(pixelHeight)), int(std::floor(wrapWidth)));
    return {float(lay.width), float(lay.height)};
}

}  // namespace Overlays
}  // namespace eng

/*
 * Maps layer indices to names and back through one function-local static table that lasts for the
 * process, so names given to SetNames are what the next lookup sees.
 */
#include "platform/core/Types.h"

namespace eng::Layers {
namespace {
std::array<std::string, kMaxLayers>& Table() {
    static std::array<std::string, kMaxLayers> t = {"Default", "TransparentFX", "Ignore Raycast",
                                                    "",        "Water",         "UI"};
    return t;
}
}  // namespace

int NameToLayer(std::string_view name) {
    auto& t = Table();
    for (int i = 0; i < kMaxLayers; ++i)
        if (!t[i].empty() && t[i] == name) return i;
    return -1;
}
std::string LayerToName(int layer) {
    return layer >= 0 && layer < kMaxLayers ? Table()[layer] : std::string();
}
void SetNames(const std::array<std::string, kMaxLayers>& names) {
    Table() = names;
}
const std::array<std::string, kMaxLayers>& Names() {
    return Table();
}
LayerMask DefaultRaycastLayers() {
    int ir = NameToLayer("Ignore Raycast");
    LayerMask m = LayerMask::All();
    // With the initial table "Ignore Raycast" has index 2, so the mask becomes 0xFFFFFFFB; if no
    // layer has that name, all bits stay set.
    if (ir >= 0) m.bits &= ~(1u << ir);
    return m;
}
}  // namespace eng::Layers

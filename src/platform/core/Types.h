#pragma once
// Plain value types that content sets: ranges, scene references, layer masks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct FloatRange {
    float min = 0, max = 0;
};
struct IntRange {
    int min = 0, max = 0;
};

// A scene of the build list, by name and build index (-1 when the scene is not in the build list).
struct SceneRef {
    std::string name;
    int buildIndex = -1;
};

// A set of physics layers, one bit per layer.
struct LayerMask {
    uint32_t bits = 0;
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Only(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Named layers (at most 16 are used), set from content/layers.json. Layer 0 is "Default".
namespace Layers {
constexpr int kMaxLayers = 16;
// Returns -1 for an unknown name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
// Replaces the table; names beyond kMaxLayers are refused by the caller.
void SetNames(const std::array<std::string, kMaxLayers>& names);
const std::array<std::string, kMaxLayers>& Names();
// The layers a query considers when it is given no mask: every layer but "Ignore Raycast".
LayerMask DefaultRaycastLayers();
}  // namespace Layers

}  // namespace eng

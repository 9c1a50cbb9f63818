/*
 * Holds a process-wide table of layer pairs that must not collide, one 32-bit mask per layer, and
 * fills it from the content's layers.json. SetIgnore writes both halves of a pair, so Ignores can
 * answer from a single row; the physics world asks it as its contact filter. A load starts from an
 * empty table, so a missing or malformed file leaves every pair colliding.
 */
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Types.h"
#include "platform/physics/Physics2D.h"

namespace eng::CollisionMatrix {
namespace {

std::array<uint32_t, 32> g_ignored{};  // bit b of row a: layers a and b never touch

bool InRange(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

// Out-of-range layers are dropped silently. SetIgnore(3, 5, true) sets bit 5 of row 3 and bit 3 of
// row 5; with a == b the diagonal bit is set, which keeps a layer from colliding with itself.
void SetIgnore(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) return;
    if (ignore) {
        g_ignored[a] |= 1u << b;
        g_ignored[b] |= 1u << a;
    } else {
        g_ignored[a] &= ~(1u << b);
        g_ignored[b] &= ~(1u << a);
    }
}

bool Ignores(int a, int b) {
    return InRange(a) && InRange(b) && ((g_ignored[a] >> b) & 1u);
}

void Reset() {
    g_ignored.fill(0);
}

void LoadFromContent() {
    Reset();
    std::string text;
    if (!Content::Get().ReadText("layers.json", text)) return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;  // the content loader reports a malformed layers.json
    if (!j.contains("ignoreCollisions")) return;
    const auto& list = j["ignoreCollisions"];
    if (!list.is_array()) {
        Log::Error("layers.json: ignoreCollisions: expected a list of [layer, layer] pairs");
        return;
    }
    // Names come from the same file when it lists them, so the order of loading does not matter.
    auto layerOf = [&](const std::string& name) {
        if (j.contains("layers") && j["layers"].is_array()) {
            const auto& names = j["layers"];
            for (size_t i = 0; i < names.size() && i < size_t(Layers::kMaxLayers); ++i)
                if (names[i].is_string() && names[i].get<std::string>() == name) return int(i);
            // Once the file has a "layers" array, a name absent from it is unknown, even if
            // Layers::NameToLayer would find it.
            return -1;
        }
        return Layers::NameToLayer(name);
    };
    for (size_t i = 0; i < list.size(); ++i) {
        std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
        const auto& e = list[i];
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) {
            Log::Error("layers.json: " + field + ": expected a pair of layer names");
            continue;
        }
        int a = layerOf(e[0].get<std::string>());
        int b = layerOf(e[1].get<std::string>());
        if (a < 0 || b < 0) {
            // When both names are unknown, the message gives the first one.
            Log::Error("layers.json: " + field + ": unknown layer \"" + e[a < 0 ? 0 : 1].get<std::string>() +
                       "\"");
            continue;
        }
        SetIgnore(a, b, true);
    }
}

}  // namespace eng::CollisionMatrix

/*
 * Finds named colours by linear search; the first match is used for reading and writing alike, so
 * a later duplicate is never reached.
 */
#include "platform/render/Material.h"

namespace eng {

// Tells a missing colour from a stored (1, 1, 1, 0), which GetColor cannot.
bool Material::HasColor(const std::string& name) const {
    for (auto& c : colors)
        if (c.name == name) return true;
    return false;
}

Color Material::GetColor(const std::string& name) const {
    for (auto& c : colors)
        if (c.name == name) return c.value;
    return {1, 1, 1, 0};
}

void Material::SetColor(const std::string& name, Color value) {
    for (auto& c : colors)
        if (c.name == name) {
            c.value = value;
            return;
        }
    colors.push_back({name, value});
}

}  // namespace eng

#pragma once
// A material: named colour properties that renderers read. "_SpriteTint" blends a flat colour over a sprite
// by the tint's alpha (0: the sprite as it is, 1: a silhouette of the tint colour). Content: {"type":
// "Material", "colors": [{"name": "_SpriteTint", "value": [1, 1, 1, 0]}]}
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Fields.h"

namespace eng {

class Material : public Asset {
public:
    struct NamedColor {
        std::string name;
        Color value{1, 1, 1, 1};
        void Fields(FieldVisitor& v) {
            v("name", name);
            v("value", value);
        }
    };
    std::vector<NamedColor> colors;

    void Fields(FieldVisitor& v) override { v("colors", colors); }

    bool HasColor(const std::string& name) const;
    // White with alpha 0 when the property is missing.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color c);
};

}  // namespace eng

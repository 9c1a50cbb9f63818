#pragma once
// The darkness over the world: everything below the "Overlay" sorting layer is darkened by `color` (alpha:
// how dark), except where a mesh flagged `cutsDarkness` (the vision cone) or a Light2D opens it. `softEdge`
// is the width, in world units, over which the cone's edge fades back into the dark. The first enabled
// Darkness is used.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class RenderModule;

class Darkness : public Behaviour {
public:
    Color color{0, 0, 0, 0.97f};
    float softEdge = 0.5f;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderModule* module_ = nullptr;  // the module it registered with while enabled
};

}  // namespace eng

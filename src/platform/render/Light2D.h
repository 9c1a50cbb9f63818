#pragma once
// A soft radial light: lifts the darkness around its object, fully within `innerRadius`, fading to nothing at
// `radius` (world units), by `intensity` (0..1). It also lays a faint additive glow of its colour over the
// world (`glow`). `flicker` (0..1) makes the intensity waver smoothly; at 1 it can drop to nothing. With
// reduced flashes (Comfort) it wavers a quarter as deep.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class RenderModule;

class Light2D : public Behaviour {
public:
    Color color{1, 0.95f, 0.8f, 1};
    float intensity = 1;
    float radius = 4;
    float innerRadius = 1;
    float flicker = 0;
    float glow = 0.15f;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;

    // The intensity at a time (flicker applied), in 0..1.
    float CurrentIntensity(double time) const;

private:
    RenderModule* module_ = nullptr;  // the module it registered with while enabled
    uint32_t channel_ = 0;
};

}  // namespace eng

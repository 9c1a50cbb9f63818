/*
 * Checks a light's settings, registers it with the render module while enabled and computes its
 * flickering intensity.
 */
#include "platform/render/Light2D.h"

#include "platform/app/Comfort.h"
#include "platform/camera/Noise.h"
#include "platform/core/World.h"
#include "platform/render/RenderModule.h"

namespace eng {

namespace {
uint32_t gNextChannel = 1000;
}  // namespace

void Light2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("color", color);
    v("intensity", intensity);
    v("radius", radius);
    v("innerRadius", innerRadius);
    v("flicker", flicker);
    v("glow", glow);
}

std::string Light2D::Validate() const {
    if (!(radius > 0)) return "radius: must be greater than 0";
    if (innerRadius < 0 || innerRadius > radius) return "innerRadius: must lie in 0..radius";
    if (flicker < 0 || flicker > 1) return "flicker: must lie in 0..1";
    if (intensity < 0) return "intensity: must not be negative";
    return {};
}

void Light2D::OnEnable() {
    // 0 means no channel yet. It is taken once and kept through later disabling, so the light goes
    // on with its own noise.
    if (channel_ == 0) channel_ = gNextChannel++;
    module_ = RenderModule::Current();
    if (module_) module_->Add(this);
}
void Light2D::OnDisable() {
    if (module_) module_->Remove(this);
    module_ = nullptr;
}

float Light2D::CurrentIntensity(double time) const {
    // An intensity above 1 passes Validate but counts as 1 here.
    float k = math::Clamp01(intensity);
    if (flicker <= 0) return k;
    // A fast wander over a slower one, mapped to 0..1: the light dips rather than swells.
    float n = 0.5f + 0.5f * FractalNoise1D(time * 7.0, channel_);
    // With intensity 0.8, flicker 0.5, a scale of 1 and n = 0.5 this gives 0.8 * 0.75 = 0.6.
    return k * (1.0f - flicker * Comfort().FlickerScale() * math::Clamp01(n));
}

}  // namespace eng

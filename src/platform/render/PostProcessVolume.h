#pragma once
// A full-screen post effect whose strength is `weight` (0..1): a vignette, a colour tint (the tint's alpha is
// its strength), film grain and a chromatic split with a red pulse. Every part scales with the weight; at
// weight 0 the volume costs nothing. Several enabled volumes add up, each clamped to 1. The player's comfort
// options (Comfort) turn the pulse down with reduced flashes, and the grain, tint and split with reduced
// grain.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class RenderModule;

class PostProcessVolume : public Behaviour {
public:
    float weight = 1;
    float vignette = 0.6f;
    Color tint{0.6f, 0.05f, 0.05f, 0.25f};
    float grain = 0.3f;
    float chromatic = 0.5f;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderModule* module_ = nullptr;  // the module it registered with while enabled
};

}  // namespace eng

#pragma once
// A corner trim that dresses wall joints. 0.75 s after start it casts four 0.2-unit rays along its own axes
// (so the test turns with the tile); when none meets a solid collider other than corner trims, it removes
// itself.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Types.h"

namespace game {

class CornerGFXCheck : public eng::Behaviour {
public:
    eng::LayerMask tileMask;  // the layers the rays look at

    static constexpr float kRayLength = 0.2f;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void CheckCorner();
};

}  // namespace game

#pragma once
// A corner trim that dresses wall joints. 0.75 s after start it casts four 0.2-unit rays along its own axes
// (so the test turns with the tile); when none meets a solid collider other than corner trims, it removes
// itself.
//
// A trim that stays leans on the collider its rays met (the keeper), which may not stay: a wall that the
// spawner opens or a dead-end check removes, or the wall of a tile the spawner is still turning into place.
// So the trim watches the keeper's node and tests itself again, in the next frame, once the keeper has moved
// or gone; otherwise a trim would stand alone in an open room. A test that falls due while the trim is
// inactive (its chunk went far away before the first test) is not lost: it runs when the trim is active
// again.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/TransformWatcher.h"
#include "platform/core/Types.h"

namespace game {

class CornerGFXCheck : public eng::Behaviour, private eng::TransformWatcher {
public:
    eng::LayerMask tileMask;  // the layers the rays look at

    static constexpr float kRayLength = 0.2f;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void CheckCorner();

    // Folded with its test (done or due) and its keeper; unfolded, it leans on its keeper again (found anew,
    // without ever removing itself for that, when the keeper was folded too).
    bool Foldable(const eng::Behaviour& source) const override;
    void SaveFolded(eng::FoldWriter& w) const override;
    void RestoreFolded(eng::FoldReader& r) override;

private:
    void TransformChanged(eng::SceneObject* node) override;
    void WatchedDestroyed(eng::SceneObject* node) override;
    void CheckAgain();
    void Lean(eng::SceneObject* keeper);
    // The collider its rays meet first (other than trims), or null.
    eng::SceneObject* FindKeeper() const;

    eng::Ref<eng::SceneObject> keeper_;
    bool due_ = false;         // a test is wanted and has not run yet
    bool findKeeper_ = false;  // unfolded without its keeper: find it again once active
};

}  // namespace game

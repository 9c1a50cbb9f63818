/*
 * Casts short rays around a trim and either destroys the trim's object or ties it to the object
 * the rays met. Start schedules the first test; later ones come from the watcher on the keeper or
 * from OnEnable, and all of them share one named invoke. due_ carries a wanted test across
 * inactive time and folding, while findKeeper_ asks only for a new keeper and cannot destroy the
 * trim.
 */
#include "maze/CornerGFXCheck.h"

#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileGeometry.h"
#include "platform/core/Fold.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

namespace {
const std::string kCheck = "CheckCorner";
const std::string kFindKeeper = "FindKeeper";
}  // namespace

void CornerGFXCheck::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tileMask", tileMask);
}

void CornerGFXCheck::Start() {
    due_ = true;
    Invoke(
        kCheck, [this] { CheckCorner(); }, 0.75f);
}

void CornerGFXCheck::OnEnable() {
    if (due_) {
        // A due test takes precedence over the keeper search, since it finds the keeper as well.
        CheckAgain();
    } else if (findKeeper_) {
        findKeeper_ = false;
        if (!IsInvoking(kFindKeeper))
            Invoke(
                kFindKeeper,
                [this] {
                    // Unlike in CheckCorner, a miss here leaves the trim in place.
                    if (eng::SceneObject* k = FindKeeper()) Lean(k);
                },
                0);
    }
}

eng::SceneObject* CornerGFXCheck::FindKeeper() const {
    eng::SceneObject* self = gameObject();
    // The trigger setting is global; the scope puts it back on every return, including the one
    // inside the loop.
    QueriesHitTriggersScope noTriggers(false);
    eng::Vec2 origin = self->position().xy();
    eng::Vec2 up = self->up().xy(), right = self->right().xy();
    for (eng::Vec2 dir : {up, right, -up, -right})
        for (auto& hit : eng::Physics2D::RaycastAll(origin, dir, kRayLength, tileMask)) {
            if (!hit.collider) continue;
            eng::SceneObject* other = hit.collider->gameObject();
            if (other != self && !other->GetComponent<CornerGFXCheck>()) return other;
        }
    return nullptr;
}

void CornerGFXCheck::CheckCorner() {
    due_ = false;
    eng::SceneObject* keeper = FindKeeper();
    if (!keeper) {
        eng::Destroy(gameObject());
        return;
    }
    Lean(keeper);
}

bool CornerGFXCheck::Foldable(const eng::Behaviour& source) const {
    const auto* s = dynamic_cast<const CornerGFXCheck*>(&source);
    return s && tileMask == s->tileMask;
}

// RestoreFolded must read these values back in the same order.
void CornerGFXCheck::SaveFolded(eng::FoldWriter& w) const {
    w.Put(static_cast<const eng::RefBase&>(keeper_));
    w.Put(due_);
    w.Put(findKeeper_);
    SaveInvoke(kCheck, w);
    SaveInvoke(kFindKeeper, w);
}

void CornerGFXCheck::RestoreFolded(eng::FoldReader& r) {
    const auto keeper = r.Get<eng::RefBase>();
    due_ = r.Get<bool>();
    findKeeper_ = r.Get<bool>();
    RestoreInvoke(
        kCheck, [this] { CheckCorner(); }, r);
    RestoreInvoke(
        kFindKeeper,
        [this] {
            if (eng::SceneObject* k = FindKeeper()) Lean(k);
        },
        r);
    // A tested trim had a keeper; one folded too is found again once the trim is active.
    if (auto* k = static_cast<eng::SceneObject*>(keeper.GetObject()))
        Lean(k);
    else if (!due_ && !IsInvoking(kFindKeeper))
        findKeeper_ = true;
}

void CornerGFXCheck::Lean(eng::SceneObject* keeper) {
    if (keeper_.Get() == keeper) return;
    // The old keeper is let go first, so that a trim watches one node at a time.
    if (eng::SceneObject* old = keeper_.Get()) old->RemoveTransformWatcher(this);
    keeper_ = keeper;
    keeper->AddTransformWatcher(this, this);
}

void CornerGFXCheck::TransformChanged(eng::SceneObject*) {
    CheckAgain();
}

void CornerGFXCheck::WatchedDestroyed(eng::SceneObject*) {
    CheckAgain();
}

void CornerGFXCheck::CheckAgain() {
    // An inactive trim's calls are dropped: OnEnable asks again.
    due_ = true;
    if (IsDestroyPending() || !gameObject()->activeInHierarchy()) return;
    // Several changes of the keeper within one frame share a single pending test.
    if (!IsInvoking(kCheck))
        Invoke(
            kCheck, [this] { CheckCorner(); }, 0);
}

}  // namespace game

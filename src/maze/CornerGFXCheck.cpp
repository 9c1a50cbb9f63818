#include "maze/CornerGFXCheck.h"

#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileGeometry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

namespace {
const std::string kCheck = "CheckCorner";
}

void CornerGFXCheck::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tileMask", tileMask);
}

void CornerGFXCheck::Start() {
    due_.value = true;
    Invoke(kCheck, [this] { CheckCorner(); }, 0.75f);
}

void CornerGFXCheck::OnEnable() {
    if (due_.value) CheckAgain();
}

void CornerGFXCheck::CheckCorner() {
    due_.value = false;
    eng::SceneObject* self = gameObject();
    eng::SceneObject* keeper = nullptr;
    {
        QueriesHitTriggersScope noTriggers(false);
        eng::Vec2 origin = self->position().xy();
        eng::Vec2 up = self->up().xy(), right = self->right().xy();
        for (eng::Vec2 dir : {up, right, -up, -right}) {
            for (auto& hit : eng::Physics2D::RaycastAll(origin, dir, kRayLength, tileMask)) {
                if (!hit.collider) continue;
                eng::SceneObject* other = hit.collider->gameObject();
                if (other != self && !other->GetComponent<CornerGFXCheck>()) {
                    keeper = other;
                    break;
                }
            }
            if (keeper) break;
        }
    }
    if (!keeper) {
        eng::Destroy(self);
        return;
    }
    Lean(keeper);
}

void CornerGFXCheck::Lean(eng::SceneObject* keeper) {
    if (keeper_.value.Get() == keeper) return;
    if (eng::SceneObject* old = keeper_.value.Get()) old->RemoveTransformWatcher(this);
    keeper_.value = keeper;
    keeper->AddTransformWatcher(this, this);
}

void CornerGFXCheck::TransformChanged(eng::SceneObject*) { CheckAgain(); }

void CornerGFXCheck::WatchedDestroyed(eng::SceneObject*) { CheckAgain(); }

void CornerGFXCheck::CheckAgain() {
    // An inactive trim's calls are dropped: OnEnable asks again.
    due_.value = true;
    if (IsDestroyPending() || !gameObject()->activeInHierarchy()) return;
    if (!IsInvoking(kCheck)) Invoke(kCheck, [this] { CheckCorner(); }, 0);
}

}  // namespace game

#include "maze/CornerGFXCheck.h"

#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileGeometry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

void CornerGFXCheck::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tileMask", tileMask);
}

void CornerGFXCheck::Start() { Invoke("CheckCorner", [this] { CheckCorner(); }, 0.75f); }

void CornerGFXCheck::CheckCorner() {
    eng::SceneObject* self = gameObject();
    bool touches = false;
    {
        QueriesHitTriggersScope noTriggers(false);
        eng::Vec2 origin = self->position().xy();
        eng::Vec2 up = self->up().xy(), right = self->right().xy();
        for (eng::Vec2 dir : {up, right, -up, -right}) {
            for (auto& hit : eng::Physics2D::RaycastAll(origin, dir, kRayLength, tileMask)) {
                if (!hit.collider) continue;
                eng::SceneObject* other = hit.collider->gameObject();
                if (other != self && !other->GetComponent<CornerGFXCheck>()) touches = true;
            }
            if (touches) break;
        }
    }
    if (!touches) eng::Destroy(self);
}

}  // namespace game

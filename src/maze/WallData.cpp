#include "maze/WallData.h"

#include "maze/TileGeometry.h"
#include "maze/TilePrefab.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

void WallData::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("wallParentTile", wallParentTile);
    v("isBreakable", isBreakable);
    v("checkForDeadEnd", checkForDeadEnd);
}

void WallData::Awake() { wallParentTile = OwningTile(gameObject()); }

void WallData::Start() { InvokeRepeating("CheckForDeadEnd", [this] { CheckForDeadEnd(); }, 1, 1); }

void WallData::CheckForDeadEnd() {
    // Walls of the first tile and of group area tiles have no reference tile and never act.
    if (!checkForDeadEnd || !wallParentTile || !wallParentTile->referenceTile) return;
    auto* r = wallParentTile->referenceTile->GetComponent<TilePrefab>();
    if (!r) return;
    auto hits = eng::Physics2D::LinecastAll(wallParentTile->gameObject()->position().xy(),
                                            r->gameObject()->position().xy(), eng::LayerMask::Only(gameObject()->layer));
    for (auto& hit : hits) {
        if (!hit.collider) continue;
        auto* wall = hit.collider->gameObject()->GetComponent<WallData>();
        if (wall && wall->isBreakable) eng::Destroy(wall->gameObject());
    }
}

}  // namespace game

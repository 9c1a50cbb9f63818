// Group placement: the branch of a spawn attempt for multi-tile templates. A group is attached by a fitting
// side with an authored offset, needs free room before it is cloned, tolerates one foreign tile or wall in
// its obstruction rectangle, may be turned, and registers its area tiles three per frame.
#include <algorithm>

#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileDataManager.h"
#include "maze/TileSpawner.h"
#include "maze/WallData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

using eng::Ref;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

namespace {
// Whether a collider found in a group's obstruction rectangle counts against it: foreign walls and foreign
// ordinary tiles count; the clone's own parts, group roots and everything else never do.
bool CountsAsObstruction(const eng::Collider2D& c, const SceneObject& clone) {
    SceneObject* go = c.gameObject();
    // A wall is judged by parentage alone, before the tile test. The clone's own parts must be
    // excluded because it already stands in the scene when the query runs.
    if (go->GetComponent<WallData>()) return !go->IsChildOf(&clone);
    auto* tile = go->GetComponent<TilePrefab>();
    if (!tile || tile->isGroupTile) return false;
    return !go->IsChildOf(&clone);
}
}  // namespace

eng::Task TileSpawner::PlaceGroupTile(SceneObject* pointRaw, const TilePrefab* original) {
    Ref<SceneObject> point = pointRaw;
    // Room test before cloning, at the point plus the fitting side's offset.
    Vec2 q = point->position().xy();
    // This first pairing reads the template, since no clone exists yet. A rotatable group without
    // a fitting side goes on with the room test at the bare point; a fixed one gives up.
    FittingSide side = FittingSideFor(*original, SideOfPoint(point));
    // For a point at (10, 0) and an offset of (0, 5), the room test is centred on (10, 5), where
    // the clone will be moved if the owner is an ordinary tile.
    if (side.fits)
        q += side.offset;
    else if (!original->canBeRotated)
        co_return;
    // The box is tested unrotated, and a single collider on tileMask is enough to end the attempt.
    // Nothing has been cloned yet, so there is nothing to remove.
    if (!eng::Physics2D::OverlapBoxAll(q, original->tileSize, 0, tileMask).empty()) co_return;

    SceneObject* go = eng::Instantiate(original->gameObject(), point->position(),
                                       Vec3(0, 0, 90.0f * float(DrawQuarterTurns())));
    tilePrefab = go ? go->GetComponent<TilePrefab>() : nullptr;
    if (!tilePrefab) co_return;
    TilePrefab* owner = OwningTile(point);
    tilePrefab->referenceTile = owner ? owner->gameObject() : nullptr;
    // A group that may not turn loses its random angle here, before its offset is applied and its
    // corner nodes are read.
    if (!tilePrefab->canBeRotated) go->SetEulerAngles(Vec3(0, 0, 0));

    side = FittingSideFor(*tilePrefab, SideOfPoint(point));
    // With neither a fitting side nor special points the group has nothing to attach by. Clearing
    // doWaitTime lets the coroutine start another attempt without the usual wait.
    if (!side.fits && tilePrefab->specialCPs.empty()) {
        eng::Log::Info("Destroyed " + go->name, go);
        eng::Destroy(go);
        doWaitTime = false;
        tilePrefab = nullptr;
        co_return;
    }
    // Only a group attached to an ordinary tile is shifted by the offset. Next to another group,
    // the clone stays on the point and is matched by its special points below.
    if (owner && !owner->isGroupTile && side.fits) {
        Vec3 p = go->position();
        go->SetPosition(Vec3(p.x + side.offset.x, p.y + side.offset.y, 0));
    }

    // Gathered from the clone's children without the root, which is registered separately at the
    // end.
    areaTiles.clear();
    for (TilePrefab* t : go->GetComponentsInChildren<TilePrefab>(false))
        if (t != tilePrefab.Get()) areaTiles.emplace_back(t);

    // Obstruction test over the rectangle between the two corner nodes, triggers included.
    if (tilePrefab->checkForObstructingTilesPointA && tilePrefab->checkForObstructingTilesPointB) {
        // The inner block confines the trigger setting to this one query, so other physics queries
        // are not affected by it.
        std::vector<eng::Collider2D*> found;
        {
            QueriesHitTriggersScope triggers(true);
            found =
                eng::Physics2D::OverlapAreaAll(tilePrefab->checkForObstructingTilesPointA->position().xy(),
                                               tilePrefab->checkForObstructingTilesPointB->position().xy());
        }
        // Colliders are counted, not objects, so one foreign wall with two colliders already gives
        // 2 and removes the group. A count of 1 lets it stay.
        auto counted = std::count_if(found.begin(), found.end(),
                                     [&](eng::Collider2D* c) { return c && CountsAsObstruction(*c, *go); });
        if (counted > 1) {
            eng::Destroy(go);
            tilePrefab = nullptr;
            co_return;
        }
    }

    // The orientation test depends on the owner: against a group, a special point must meet the
    // owner's root; otherwise an ordinary point of an area tile must meet the reference tile.
    // Groups that cannot turn skip the search.
    if (tilePrefab->canBeRotated) {
        if (owner && owner->isGroupTile) {
            spawnedGroupTileReference = owner->gameObject();
            groupTileHasValidRotation = false;
            // As in PlaceTile, the current angle is tested first and the fourth failure drops the
            // clone, so at most three turns are made.
            for (int turns = 0;; ++turns) {
                if (!tilePrefab || !spawnedGroupTileReference) co_return;
                Vec3 target = spawnedGroupTileReference->position();
                for (auto& cp : tilePrefab->specialCPs)
                    if (cp && Vec3::Distance(cp->position(), target) < kCoincide) {
                        groupTileHasValidRotation = true;
                        break;
                    }
                if (groupTileHasValidRotation) break;
                if (turns == 3) {
                    DropUnfittingClone("group");
                    co_return;
                }
                tilePrefab->gameObject()->SetEulerAngles(
                    Vec3(0, 0, tilePrefab->gameObject()->eulerAngles().z + 90));
                co_await eng::NextFrame();
            }
            spawnedGroupTileReference = nullptr;
        } else {
            // The distance is planar here, so a difference in z does not prevent a match, unlike
            // in the branch above. Without a reference tile no orientation can match, and the
            // clone is dropped after the fourth test.
            groupTileHasValidRotation = false;
            for (int turns = 0;; ++turns) {
                if (!tilePrefab) co_return;
                if (SceneObject* ref = tilePrefab->referenceTile.Get()) {
                    Vec3 target = ref->position();
                    for (auto& area : tilePrefab->tileArea) {
                        if (!area) continue;
                        for (auto& cp : area->connectionPoints)
                            if (cp && PlanarDistance(cp->position(), target) < kCoincide) {
                                groupTileHasValidRotation = true;
                                break;
                            }
                        // The break above leaves only the loop over points; this one leaves the
                        // loop over area tiles.
                        if (groupTileHasValidRotation) break;
                    }
                }
                if (groupTileHasValidRotation) break;
                if (turns == 3) {
                    DropUnfittingClone("group");
                    co_return;
                }
                tilePrefab->gameObject()->SetEulerAngles(
                    Vec3(0, 0, tilePrefab->gameObject()->eulerAngles().z + 90));
                co_await eng::NextFrame();
            }
        }
    }

    TilePrefab* group = tilePrefab;
    // Special points go in first because AddTile registers only ordinary ones and then runs
    // CheckConnectionPoints, which should see them all.
    for (auto cp : std::vector<Ref<SceneObject>>(group->specialCPs)) tm->AddConnectionPoint(cp);
    // TileSpawned is raised for the root here and again for each area tile below.
    AddTile(group);
    currentAreaTile = 0;
    // The loop spans several frames, so it walks a local copy and tests each reference before use.
    auto tiles = areaTiles;
    for (auto& area : tiles) {
        if (!area) continue;
        AddTile(area);
        currentAreaTile += 1;
        // Seven area tiles, for instance, are spread over three frames, with waits after the third
        // and the sixth.
        if (currentAreaTile % 3 == 0) co_await eng::NextFrame();
    }
    tilePrefab = nullptr;
}

}  // namespace game

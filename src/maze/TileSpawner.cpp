/*
 * Grows a maze over many frames from one coroutine. SpawnFirstTile seeds the connection points
 * held by tm, and SpawnTilesCoroutine then repeats one attempt at a time: ChoosePoint picks an
 * open point, a template is drawn, and PlaceTile or PlaceGroupTile clones, orients and registers
 * it through AddTile, whose points feed later attempts. The clone in progress lives in member
 * fields that survive the waits, so placements must not overlap; awaiting each one before the next
 * keeps that true. Objects can vanish during a wait, so references are tested again afterwards.
 */
#include "maze/TileSpawner.h"

#include <cmath>
#include <string>

#include "maze/CPData.h"
#include "maze/SpawnReach.h"
#include "maze/TileDataManager.h"
#include "maze/TileRestarter.h"
#include "maze/WallData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

using eng::Ref;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

void TileSpawner::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tm", tm);
    v("tl", tl);
    v("tileCollection", tileCollection);
    v("timeBtwnSpawns", timeBtwnSpawns);
    v("tileMask", tileMask);
    v("wallMask", wallMask);
    v("validCPs", validCPs);
    v("canSpawnTilesEvent", canSpawnTilesEvent);
    v("doWaitTime", doWaitTime);
}

// The comparison is negated rather than written as less-or-equal, so that NaN is rejected along
// with zero and negative values.
std::string TileSpawner::Validate() const {
    // Without a wait every attempt would follow the last in the same frame.
    if (!(timeBtwnSpawns > 0)) return "timeBtwnSpawns: must be greater than 0";
    return {};
}

void TileSpawner::Awake() {
    tm = eng::FindObjectOfType<TileDataManager>();
    tl = eng::FindObjectOfType<SpawnReach>();
    // The enabled state is read only here. ChoosePoint takes a null tl to mean that the whole
    // point list is eligible.
    if (tl && !tl->enabled()) tl = nullptr;
}

void TileSpawner::Start() {
    SpawnFirstTile();
}

// The upper bound is excluded, so the result is 0 to 3 and callers multiply it by 90 to get 0, 90,
// 180 or 270 degrees.
int TileSpawner::DrawQuarterTurns() {
    return eng::Random::Range(0, 4);
}

// Every early return here also leaves the coroutine unstarted, so nothing grows after a failed
// first tile.
void TileSpawner::SpawnFirstTile() {
    if (!tm) {
        eng::Log::Error("TileSpawner: the level has no TileDataManager; no maze is grown", gameObject());
        return;
    }
    if (!tileCollection || !tileCollection->firstTile || !tileCollection->firstTile->tilePrefab) {
        eng::Log::Error("TileSpawner: tileCollection.firstTile.tilePrefab is not set; no maze is grown",
                        gameObject());
        return;
    }
    SceneObject* clone =
        eng::Instantiate(tileCollection->firstTile->tilePrefab->gameObject(), Vec3(0, 0, 0), Vec3(0, 0, 0));
    auto* first = clone ? clone->GetComponent<TilePrefab>() : nullptr;
    if (!first) return;
    if (!first->isGroupTile) {
        tm->AddTile(first);
        for (auto cp : first->connectionPoints) tm->AddConnectionPoint(cp);
    } else {
        // For a group, the area tiles are registered with their own points, and the root
        // contributes only its special points; the root itself is not added to tm here, whereas
        // PlaceGroupTile does add it.
        for (auto area : first->tileArea) {
            if (!area) continue;
            tm->AddTile(area);
            for (auto cp : area->connectionPoints) tm->AddConnectionPoint(cp);
        }
        for (auto cp : first->specialCPs) tm->AddConnectionPoint(cp);
    }
    StartCoroutine(SpawnTilesCoroutine());
}

// Only ordinary points are registered here, so PlaceGroupTile has to add a group's special points
// itself. The points go in before CheckConnectionPoints so that the check covers them, and
// listeners hear of the tile after both steps.
void TileSpawner::AddTile(TilePrefab* tile) {
    tm->AddTile(tile);
    auto points = tile->connectionPoints;  // listeners must not change what gets registered
    for (auto& cp : points) tm->AddConnectionPoint(cp);
    tm->CheckConnectionPoints();
    TileSpawned.Invoke(tile);
    // The flag remembers the last value announced, so CanSpawnTiles fires on a change and not for
    // each tile.
    if (!canSpawnTilesEvent) {
        CanSpawnTiles.Invoke(true);
        canSpawnTilesEvent = true;
    }
}

eng::Task TileSpawner::SpawnTilesCoroutine() {
    int atOnce = 0;  // attempts in a row that started without a wait
    while (true) {
        if (doWaitTime) {
            co_await eng::WaitForSeconds(timeBtwnSpawns);
            atOnce = 0;
        } else {
            // Skipping the wait is good for one attempt only; PlaceGroupTile must clear the flag
            // again to skip another. With the limit at 64, attempts 1 to 63 of such a row start at
            // once and the 64th waits a frame first.
            doWaitTime = true;
            if (++atOnce >= kMaxAttemptsAtOnce) {
                co_await eng::NextFrame();
                atOnce = 0;
            }
        }
        if (!tm) co_return;

        Ref<SceneObject> point;
        bool endTask = false;
        co_await ChoosePoint(point, endTask);
        if (endTask) co_return;
        if (!point) continue;  // destroyed from outside while open: nothing to attach to

        TileCollection* catalogue = tileCollection;
        // A point can override the catalogue, but only through an active, enabled CPData that has
        // a collection set; otherwise the spawner's own is used.
        if (auto* cpd = point->GetComponent<CPData>();
            cpd && cpd->isActiveAndEnabled() && cpd->tileCollection)
            catalogue = cpd->tileCollection;
        TileTemplate* picked = RandomSpawnChanceTile(catalogue);
        // An empty catalogue ends growth for good, while a template without a prefab, below, costs
        // just this attempt.
        if (!picked) co_return;
        const TilePrefab* original = picked->tilePrefab.Get();
        if (!original) {
            eng::Log::Error("TileSpawner: " + picked->path + ": tilePrefab is not set", gameObject());
            continue;
        }
        if (original->isGroupTile)
            co_await PlaceGroupTile(point, original);
        else
            co_await PlaceTile(point, original);
    }
}

// The result comes back through the two references, which must outlive the waits; they are locals
// of the awaiting coroutine. A null out without endTask means that this attempt is skipped.
eng::Task TileSpawner::ChoosePoint(Ref<SceneObject>& out, bool& endTask) {
    if (!tl) {
        if (tm->connectionPoints.empty()) {
            // With no streamer an empty list cannot refill by waiting, so the restarter, if there
            // is one, is told to begin again and this task ends.
            if (auto* restarter = eng::FindObjectOfType<TileRestarter>()) restarter->RestartTileGeneration();
            endTask = true;
            co_return;
        }
        out = tm->connectionPoints[size_t(eng::Random::Range(0, int(tm->connectionPoints.size())))];
        co_return;
    }
    validConnectionPoints.clear();
    while (true) {
        // The nested call finds tl null and so takes the branch without a streamer, which returns
        // without waiting.
        if (!tl) {  // the streamer went away with its object: every point is eligible again
            co_await ChoosePoint(out, endTask);
            co_return;
        }
        for (size_t i = 0; i < tm->connectionPoints.size(); ++i) {
            SceneObject* cp = tm->connectionPoints[i].Get();
            if (!cp) continue;
            if (tl->InReach(cp->position().xy())) validConnectionPoints.emplace_back(cp);
        }
        if (!validConnectionPoints.empty()) break;
        // Announced once per stall, not once per waiting frame. AddTile sets the flag again when a
        // tile is next placed.
        if (canSpawnTilesEvent) {
            CanSpawnTiles.Invoke(false);
            canSpawnTilesEvent = false;
        }
        co_await eng::NextFrame();
    }
    // Copied before the working list is cleared, so validCPs still shows the candidates after the
    // draw.
    validCPs = validConnectionPoints;
    out = validConnectionPoints[size_t(eng::Random::Range(0, int(validConnectionPoints.size())))];
    validConnectionPoints.clear();
}

// Called only before registration, so tm holds nothing of the clone that would need undoing.
void TileSpawner::DropUnfittingClone(const char* what) {
    if (SceneObject* go = tilePrefab ? tilePrefab->gameObject() : nullptr) {
        eng::Log::Error(std::string("TileSpawner: no quarter turn fits ") + what + " " + go->name +
                            "; it is destroyed and growth goes on",
                        go);
        eng::Destroy(go);
    }
    tilePrefab = nullptr;
    spawnedTileReference = nullptr;
    spawnedGroupTileReference = nullptr;
}

void TileSpawner::OpenWalls(TilePrefab& tile, const std::vector<Ref<SceneObject>>& points) {
    Vec2 from = tile.gameObject()->position().xy();
    for (auto& q : points) {
        if (!q) continue;
        // The cast runs from the tile's centre to the point and hits whatever lies on wallMask, so
        // a neighbour's breakable wall on that stretch is removed too.
        for (auto& hit : eng::Physics2D::LinecastAll(from, q->position().xy(), wallMask)) {
            if (!hit.collider) continue;
            auto* wall = hit.collider->gameObject()->GetComponent<WallData>();
            if (wall && wall->isBreakable) eng::Destroy(wall->gameObject());
        }
    }
}

// The raw point is used only before the first wait; after that the code relies on the stored
// references.
eng::Task TileSpawner::PlaceTile(SceneObject* point, const TilePrefab* original) {
    SceneObject* clone = eng::Instantiate(original->gameObject(), point->position(),
                                          Vec3(0, 0, 90.0f * float(DrawQuarterTurns())));
    tilePrefab = clone ? clone->GetComponent<TilePrefab>() : nullptr;
    if (!tilePrefab) co_return;
    TilePrefab* owner = OwningTile(point);
    tilePrefab->referenceTile = owner ? owner->gameObject() : nullptr;
    spawnedTileReference = point->Parent();
    tileHasValidRotation = false;

    // The starting angle is tested before any turn, so three turns cover all four orientations. A
    // clone starting at 270 is tried at 270, 0, 90 and 180, and dropped when the fourth test fails
    // with turns at 3.
    for (int turns = 0;; ++turns) {
        if (!tilePrefab) co_return;  // gone with the level
        if (spawnedTileReference) {
            Vec3 target = spawnedTileReference->position();
            // A tile without ordinary points is placed by its special points, in the search as afterwards.
            const auto& points =
                tilePrefab->connectionPoints.empty() ? tilePrefab->specialCPs : tilePrefab->connectionPoints;
            for (auto& cp : points)
                if (cp && Vec3::Distance(cp->position(), target) < kCoincide) tileHasValidRotation = true;
        }
        if (tileHasValidRotation) break;
        if (turns == 3) {
            DropUnfittingClone("tile");
            co_return;
        }
        SceneObject* go = tilePrefab->gameObject();
        go->SetEulerAngles(Vec3(0, 0, go->eulerAngles().z + 90.0f));
        co_await eng::NextFrame();
    }

    // The point that faces back at the owner is never registered; its node stays where it is.
    auto& list = tilePrefab->connectionPoints.empty() ? tilePrefab->specialCPs : tilePrefab->connectionPoints;
    // Removing this point before OpenWalls and AddTile keeps it out of both. If none lies within
    // 0.1 of the owner, the error is logged but the tile is still registered with its full list.
    bool found = false;
    if (SceneObject* ref = tilePrefab->referenceTile.Get()) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && PlanarDistance((*it)->position(), ref->position()) < 0.1f) {
                list.erase(it);
                found = true;
                break;
            }
    }
    if (!found) eng::Log::Error("Could not find reference CP!", tilePrefab->gameObject());
    OpenWalls(*tilePrefab, list);
    AddTile(tilePrefab);
    tilePrefab = nullptr;
    spawnedTileReference = nullptr;
}

}  // namespace game

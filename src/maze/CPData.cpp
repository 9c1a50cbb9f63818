/*
 * Watches a connection point of a maze tile and closes it once a tile overlaps it. OnEnable starts
 * a coroutine that repeatedly looks for tiles in a box around the point; on a find it decides
 * whether a wall is due and calls DestroyCP, which unlinks the point, builds the wall and destroys
 * the object. emptyLook_ remembers the last look that found nothing, which saves repeating the
 * physics query. The fold methods carry that memory and the two looked-up references across.
 */
#include "maze/CPData.h"

#include <algorithm>
#include <cmath>

#include "maze/TileDataManager.h"
#include "maze/TileGeometry.h"
#include "maze/TilePrefab.h"
#include "platform/core/Fold.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"

namespace game {

namespace {
// The stamped area is a little larger than the box, so that rounding never leaves a found collider outside.
constexpr float kStampMargin = 0.1f;

template <class T>
void EraseFirst(std::vector<eng::Ref<T>>& list, const T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == item) {
            // Erasing invalidates the iterator, so the loop has to end here.
            list.erase(it);
            return;
        }
}
}  // namespace

void CPData::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tm", tm);
    v("thisTilePrefab", thisTilePrefab);
    v("tileCollection", tileCollection);
    v("tileMask", tileMask);
    v("boxSize", boxSize);
    v("wallPrefab", wallPrefab);
    v("collidersCheck", collidersCheck);
}

std::string CPData::Validate() const {
    if (boxSize.x < 0 || boxSize.y < 0) return "boxSize: must not be negative";
    return {};
}

void CPData::Awake() {
    tm = eng::FindObjectOfType<TileDataManager>();
    thisTilePrefab = OwningTile(gameObject());
}

void CPData::OnEnable() {
    StartCoroutine(CheckIfCPIsIllegal());
}

eng::Task CPData::CheckIfCPIsIllegal() {
    // The first look waits a second; later ones follow at intervals of 0.2 seconds.
    co_await eng::WaitForSeconds(1);
    while (true) {
        collidersCheck.Value.clear();
        Look look;
        look.at = position().xy();
        look.size = boxSize;
        look.mask = tileMask;
        look.triggers = eng::Physics2D::queriesHitTriggers;
        // Half the box plus the margin: a 2 by 1 box at (5, 3) gives a reach of (1.1, 0.6), so the
        // stamp covers (3.9, 2.4) to (6.1, 3.6).
        const eng::Vec2 reach = boxSize * 0.5f + eng::Vec2(kStampMargin, kStampMargin);
        look.stamp = eng::Physics2D::AdditionsStamp(look.at - reach, look.at + reach);
        look.done = true;
        // The same place, size, mask, trigger setting and stamp as a look that found nothing would
        // find nothing again, so the query is skipped and the list stays empty. Any new input to
        // the query must also become part of Look, or changes to it would go unnoticed.
        if (!(look == emptyLook_)) {
            for (eng::Collider2D* c : eng::Physics2D::OverlapBoxAll(look.at, boxSize, 0, tileMask))
                if (c && c->gameObject()->GetComponent<TilePrefab>()) collidersCheck.Value.emplace_back(c);
            // After a find a blank Look is stored, so the result is not mistaken for a known empty
            // one.
            emptyLook_ = collidersCheck.Value.empty() ? look : Look{};
        }
        const auto& tiles = collidersCheck.Value;
        bool buildWall = true;
        // Below this count a wall is due in any case. From it on, a single tile whose parent is
        // missing or has another name brings the wall back.
        if (tiles.size() >= kRoomTileCount) {
            // Inside a big room every overlapping tile is an area tile: no wall between them.
            buildWall = false;
            for (auto& c : tiles) {
                const eng::SceneObject* parent = c->gameObject()->Parent();
                if (!parent || parent->name != "-TILE AREA-") buildWall = true;
            }
        }
        // With no tile found the point stays open and is looked at again.
        if (!tiles.empty()) DestroyCP(buildWall);
        co_await eng::WaitForSeconds(0.2f);
    }
}

bool CPData::Foldable(const eng::Behaviour& source) const {
    const auto* s = dynamic_cast<const CPData*>(&source);
    // Both points must agree on the settings that decide what a look finds and which wall is
    // built.
    if (!s || tileCollection != s->tileCollection || !(tileMask == s->tileMask) || !(boxSize == s->boxSize) ||
        wallPrefab.Get() != s->wallPrefab.Get())
        return false;
    const eng::SceneObject* self = gameObject();
    auto listed = [self](const std::vector<eng::Ref<eng::SceneObject>>& list) {
        return std::any_of(list.begin(), list.end(), [self](const auto& r) { return r.Get() == self; });
    };
    // A listed point is referred to as this very object, and DestroyCP finds it in lists by
    // address, so it has to stay an object of its own.
    if (tm && listed(tm->connectionPoints)) return false;
    if (thisTilePrefab && (listed(thisTilePrefab->connectionPoints) || listed(thisTilePrefab->specialCPs)))
        return false;
    return true;
}

void CPData::SaveFolded(eng::FoldWriter& w) const {
    // RestoreFolded reads these three values back in the same order; change both together.
    w.Put(static_cast<const eng::RefBase&>(tm));
    w.Put(static_cast<const eng::RefBase&>(thisTilePrefab));
    w.Put(emptyLook_);
}

void CPData::RestoreFolded(eng::FoldReader& r) {
    const auto registry = r.Get<eng::RefBase>();
    const auto tile = r.Get<eng::RefBase>();
    tm = static_cast<TileDataManager*>(registry.GetObject());
    thisTilePrefab = static_cast<TilePrefab*>(tile.GetObject());
    emptyLook_ = r.Get<Look>();
}

void CPData::DestroyCP(bool buildWall) {
    // The point leaves the lists before it is destroyed, so they keep no reference to a dead
    // object.
    if (tm) EraseFirst(tm->connectionPoints, static_cast<const eng::SceneObject*>(gameObject()));
    if (thisTilePrefab)
        EraseFirst(thisTilePrefab->specialCPs, static_cast<const eng::SceneObject*>(gameObject()));
    // Has to precede Destroy, because BuildWall reads the position, parent and name of this
    // object.
    if (buildWall) BuildWall();
    eng::Destroy(gameObject());
}

void CPData::BuildWall() {
    if (!wallPrefab) {
        eng::Log::Error("CPData: wallPrefab is not set; " + gameObject()->name + " closes without a wall",
                        gameObject());
        return;
    }
    // A point off its parent's origin in x gets a wall turned by 90 degrees; one at local x 0,
    // straight above or below, gets 0.
    float angle = std::abs(gameObject()->localPosition().x) > kCoincide ? 90.0f : 0.0f;
    eng::SceneObject* wall =
        eng::Instantiate(wallPrefab.Get(), position(), eng::Vec3(0, 0, 0), gameObject()->Parent());
    if (!wall) return;
    // Scaling the local position shifts the wall along the line through the parent's origin, which
    // works because the wall was created under the same parent as the point.
    wall->SetLocalPosition(wall->localPosition() * kWallInset);
    wall->SetLocalEulerAngles(eng::Vec3(0, 0, angle));
}

}  // namespace game

/*
 * Keeps the lists of placed tiles and open points, and drops the open points that a tile has come
 * to stand on. A check brings the spatial index up to date, gathers the filled points, and only
 * then erases them and destroys their objects. The index records and the copy in seen_ share entry
 * numbers with tiles, and byNode_ leads from a moved node back to its entries. Moves are merely
 * noted when they happen and are applied at the next indexed check.
 */
#include "maze/TileDataManager.h"

#include <algorithm>
#include <cstring>

#include "maze/TileGeometry.h"
#include "maze/TileRestarter.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

namespace {
// Removes the first match only and keeps the order of the rest, on which the order of filled
// points depends.
template <class T>
bool EraseFirst(std::vector<eng::Ref<T>>& list, const T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == item) {
            list.erase(it);
            return true;
        }
    return false;
}
template <class T>
bool Contains(const std::vector<eng::Ref<T>>& list, const T* item) {
    for (auto& r : list)
        if (r.Get() == item) return true;
    return false;
}
}  // namespace

void TileDataManager::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tiles", tiles);
    v("connectionPoints", connectionPoints);
}

void TileDataManager::AddTile(TilePrefab* tileToAdd) {
    tiles.emplace_back(tileToAdd);
    // The new tile is indexed at once only if all earlier ones are: with 5 records and 6 tiles,
    // entry 5 is read now. Otherwise RefreshIndex catches up later, so the records stay without
    // gaps.
    if (indexed_.size() + 1 == tiles.size()) IndexTile(tiles.size() - 1);
    eng::RunReport::Get().SetSceneValue("tiles", int(tiles.size()));
    TileAdded.Invoke(tileToAdd, int(tiles.size()));
}

void TileDataManager::AddConnectionPoint(eng::SceneObject* connectionPointToAdd) {
    connectionPoints.emplace_back(connectionPointToAdd);
}

void TileDataManager::TransformChanged(eng::SceneObject* node) {
    // Bounds the notes when no check comes to consume them. With 10 tiles, the twelfth move finds
    // 11 notes, drops them and makes the next refresh read every tile again.
    if (moved_.size() > tiles.size()) {
        lostMoves_ = true;
        moved_.clear();
    }
    if (!lostMoves_) moved_.push_back(node);
}

// (Re)reads entry i of `tiles`; a new entry's tile is watched from then on.
void TileDataManager::IndexTile(size_t i) {
    auto& recs = indexed_;
    auto& seen = seen_;
    if (i == recs.size()) {
        recs.emplace_back();
        seen.emplace_back();
    }
    Indexed& rec = recs[i];
    // The hash entry must be removed under the position it was inserted with, so this comes before
    // the record is cleared.
    if (rec.node) index_.Remove(int(i), rec.pos);
    rec = Indexed{};
    seen[i] = tiles[i];
    TilePrefab* t = tiles[i].Get();
    if (!t) return;  // destroyed: the plain scan skips it too
    eng::SceneObject* node = t->gameObject();
    rec = {node->position().xy(), node};
    index_.Insert(int(i), rec.pos);
    auto [from, to] = byNode_.equal_range(node);
    // A tile registered twice has one node and two entries, so the exact pair is looked for, not
    // just the node. Pairs of a replaced tile stay behind, and RefreshIndex skips them by their
    // node.
    if (std::none_of(from, to, [&](auto& e) { return e.second == i; })) byNode_.emplace(node, i);
    node->AddTransformWatcher(this, this);
}

void TileDataManager::RefreshIndex() {
    auto& recs = indexed_;
    auto& seen = seen_;
    // A list shorter than the index has lost entries, so the entry numbers can no longer be relied
    // on. The loop at the end then rebuilds everything.
    if (recs.size() > tiles.size() || lostMoves_) {  // start over
        index_.Clear();
        recs.clear();
        seen.clear();
        byNode_.clear();
        moved_.clear();
        lostMoves_ = false;
    }
    constexpr size_t kRef = sizeof(eng::Ref<TilePrefab>);
    // There are at most as many records as tiles here, so the compare stays within both lists.
    // Entries are compared one by one only after the whole block differs.
    if (!recs.empty() && std::memcmp(tiles.data(), seen.data(), recs.size() * kRef) != 0)
        for (size_t i = 0; i < recs.size(); ++i)
            if (std::memcmp(&tiles[i], &seen[i], kRef) != 0) IndexTile(i);
    // Registered tiles seldom move (the streamer re-parents each once, keeping its world position), but one
    // that moved is read again so that the hash never disagrees with the plain scan.
    std::vector<const eng::SceneObject*> moved;
    moved.swap(moved_);
    std::vector<size_t> entries;
    for (const eng::SceneObject* node : moved) {
        // The entry numbers are copied out first because IndexTile can insert into byNode_, which
        // may invalidate the iterators of this range.
        entries.clear();
        auto [from, to] = byNode_.equal_range(node);
        for (auto it = from; it != to; ++it) entries.push_back(it->second);
        for (size_t i : entries) {
            if (i >= recs.size() || recs[i].node != node) continue;
            TilePrefab* t = tiles[i].Get();
            if (!t || t->gameObject() != node) {
                IndexTile(i);
                continue;
            }
            eng::Vec2 now = node->position().xy();
            if (now == recs[i].pos) continue;
            index_.Remove(int(i), recs[i].pos);
            index_.Insert(int(i), now);
            recs[i].pos = now;
        }
    }
    while (recs.size() < tiles.size()) IndexTile(recs.size());
}

std::vector<eng::SceneObject*> TileDataManager::FilledPointsLinear() const {
    std::vector<eng::SceneObject*> filled;
    for (auto& t : tiles) {
        TilePrefab* tile = t.Get();
        if (!tile) continue;
        eng::Vec3 tp = tile->gameObject()->position();
        for (auto& p : connectionPoints) {
            eng::SceneObject* point = p.Get();
            if (point && DistanceToFlat(point->position(), tp) < kCoincide) filled.push_back(point);
        }
    }
    return filled;
}

std::vector<eng::SceneObject*> TileDataManager::FilledPointsIndexed() {
    RefreshIndex();
    struct Hit {
        int tile, point;
    };
    std::vector<Hit> hits;
    for (size_t j = 0; j < connectionPoints.size(); ++j) {
        eng::SceneObject* point = connectionPoints[j].Get();
        if (!point) continue;
        eng::Vec3 pp = point->position();
        // The hash knows only planar positions, so the full distance is still tested. A point at
        // depth 0.02 right above a tile's centre is a candidate, but 0.02 is not below 0.01 and it
        // stays open.
        index_.ForEachNear(pp.xy(), kCoincide, [&](int i) {
            TilePrefab* tile = tiles[size_t(i)].Get();
            if (tile && DistanceToFlat(pp, tile->gameObject()->position()) < kCoincide)
                hits.push_back({i, int(j)});
        });
    }
    // Hits arrive point by point, while the plain scan goes tile by tile. Point 0 on tile 5 and
    // point 1 on tile 2 are found in that order and sorted to tile 2 first.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.tile != b.tile ? a.tile < b.tile : a.point < b.point;
    });
    std::vector<eng::SceneObject*> filled;
    filled.reserve(hits.size());
    for (auto& h : hits) filled.push_back(connectionPoints[size_t(h.point)].Get());
    return filled;
}

void TileDataManager::CheckConnectionPoints() {
    // All points are gathered before any list changes, because the hits refer to open points by
    // their place in the list.
    std::vector<eng::SceneObject*> filled = useIndex ? FilledPointsIndexed() : FilledPointsLinear();
    for (eng::SceneObject* point : filled) {
        TilePrefab* owner = OwningTile(point);
        if (!owner)
            eng::Log::Info("Could not find impossible connection point parent in " + point->name, point);
        EraseFirst(connectionPoints, static_cast<const eng::SceneObject*>(point));
        if (owner) {
            // The special points are searched only when the ordinary list does not hold the point.
            if (Contains(owner->connectionPoints, static_cast<const eng::SceneObject*>(point)))
                EraseFirst(owner->connectionPoints, static_cast<const eng::SceneObject*>(point));
            else
                EraseFirst(owner->specialCPs, static_cast<const eng::SceneObject*>(point));
        }
        eng::Destroy(point);
    }
    // This looks at the list as it stands, so a check that dropped nothing also asks for a restart
    // when no point is open.
    if (connectionPoints.empty())
        if (auto* restarter = eng::FindObjectOfType<TileRestarter>()) restarter->RestartTileGeneration();
}

}  // namespace game

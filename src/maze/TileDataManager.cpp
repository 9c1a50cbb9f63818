#include "maze/TileDataManager.h"

#include <algorithm>

#include "maze/TileGeometry.h"
#include "maze/TileRestarter.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

namespace {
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
    if (indexed_->size() + 1 == tiles.size()) IndexTile(int(tiles.size()) - 1);
    eng::RunReport::Get().SetSceneValue("tiles", int(tiles.size()));
    TileAdded.Invoke(tileToAdd, int(tiles.size()));
}

void TileDataManager::AddConnectionPoint(eng::SceneObject* connectionPointToAdd) {
    connectionPoints.emplace_back(connectionPointToAdd);
}

void TileDataManager::IndexTile(int i) {
    Indexed rec;
    if (TilePrefab* t = tiles[size_t(i)].Get()) {
        rec.node = t->gameObject();
        rec.pos = rec.node->position().xy();
        rec.version = rec.node->TransformVersion();
        index_->Insert(i, rec.pos);
    }
    indexed_->push_back(rec);
}

// Registered tiles do not move in play (the streamer re-parents them with their world position kept), but a
// tile whose transform changed is re-read so that the index never disagrees with the plain scan.
void TileDataManager::RefreshIndex() {
    if (indexed_->size() > tiles.size()) {  // the list was changed from outside: start over
        index_->Clear();
        indexed_->clear();
    }
    auto& recs = indexed_.value;
    for (size_t i = 0; i < recs.size(); ++i) {
        TilePrefab* t = tiles[i].Get();
        const eng::SceneObject* node = t ? t->gameObject() : nullptr;
        Indexed& rec = recs[i];
        if (node != rec.node) {  // destroyed (the plain scan skips it too) or replaced from outside
            if (rec.node) index_->Remove(int(i), rec.pos);
            rec = Indexed{};
            if (node) {
                rec = {node->position().xy(), node->TransformVersion(), node};
                index_->Insert(int(i), rec.pos);
            }
            continue;
        }
        if (!node || node->TransformVersion() == rec.version) continue;
        rec.version = node->TransformVersion();
        eng::Vec2 now = node->position().xy();
        if (now == rec.pos) continue;
        index_->Remove(int(i), rec.pos);
        index_->Insert(int(i), now);
        rec.pos = now;
    }
    while (recs.size() < tiles.size()) IndexTile(int(recs.size()));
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
        index_->ForEachNear(pp.xy(), kCoincide, [&](int i) {
            TilePrefab* tile = tiles[size_t(i)].Get();
            if (tile && DistanceToFlat(pp, tile->gameObject()->position()) < kCoincide) hits.push_back({i, int(j)});
        });
    }
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.tile != b.tile ? a.tile < b.tile : a.point < b.point; });
    std::vector<eng::SceneObject*> filled;
    filled.reserve(hits.size());
    for (auto& h : hits) filled.push_back(connectionPoints[size_t(h.point)].Get());
    return filled;
}

void TileDataManager::CheckConnectionPoints() {
    std::vector<eng::SceneObject*> filled = useIndex ? FilledPointsIndexed() : FilledPointsLinear();
    for (eng::SceneObject* point : filled) {
        TilePrefab* owner = OwningTile(point);
        if (!owner) eng::Log::Info("Could not find impossible connection point parent in " + point->name, point);
        EraseFirst(connectionPoints, static_cast<const eng::SceneObject*>(point));
        if (owner) {
            if (Contains(owner->connectionPoints, static_cast<const eng::SceneObject*>(point)))
                EraseFirst(owner->connectionPoints, static_cast<const eng::SceneObject*>(point));
            else
                EraseFirst(owner->specialCPs, static_cast<const eng::SceneObject*>(point));
        }
        eng::Destroy(point);
    }
    if (connectionPoints.empty())
        if (auto* restarter = eng::FindObjectOfType<TileRestarter>()) restarter->RestartTileGeneration();
}

}  // namespace game

/*
 * Deactivated puts a chunk in `waiting_`; Plan notes the player's place and sorts what to unfold,
 * and PickFolds chooses the waiting chunks that are far and old enough to fold. Work then takes
 * chunks from the back of both lists, unfolding first, while Unfold serves a chunk needed at once.
 * `pending_[i]` is 1 exactly while i stands in `waiting_`. Plan keeps a pointer to the caller's
 * chunk list, so that list must outlive its use here.
 */
#include "streaming/ChunkFolder.h"

#include <algorithm>

#include "maze/CornerGFXCheck.h"
#include "maze/TilePrefab.h"
#include "maze/WallData.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

using eng::SceneObject;

bool ChunkFolder::IsFolded(size_t index) const {
    return index < records_.size() && records_[index] && !records_[index]->tiles.empty();
}

void ChunkFolder::UnfoldChunk(Chunk& c) {
    eng::World* w = eng::World::Current();
    // A tile destroyed while folded has no node to restore, but it still leaves the count and the
    // record.
    for (Tile& t : c.tiles)
        if (SceneObject* node = t.node.Get()) w->UnfoldChildren(node, t.children);
    foldedTiles_ -= c.tiles.size();
    c.tiles.clear();
    c.tiles.shrink_to_fit();
}

void ChunkFolder::Unfold(size_t index) {
    if (IsFolded(index)) UnfoldChunk(*records_[index]);
}

void ChunkFolder::UnfoldAll() {
    for (auto& r : records_)
        if (r) UnfoldChunk(*r);
    toUnfold_.clear();
    toFold_.clear();
}

void ChunkFolder::Grow(size_t n) {
    if (records_.size() < n) records_.resize(n);
    if (pending_.size() < n) pending_.resize(n, 0);
    if (since_.size() < n) since_.resize(n, 0);
}

void ChunkFolder::Deactivated(size_t index) {
    Grow(index + 1);
    // Already waiting: a second entry in `waiting_` would break its match with `pending_`.
    if (pending_[index]) return;
    pending_[index] = 1;
    since_[index] = eng::Time().time;
    waiting_.push_back(index);
}

void ChunkFolder::Fold(size_t index) {
    SceneObject* chunk = index < chunks_->size() ? (*chunks_)[index].Get() : nullptr;
    // A chunk that is gone or active again is left alone; its next deactivation queues it anew.
    if (!chunk || chunk->activeInHierarchy()) return;
    if (!records_[index]) records_[index] = std::make_unique<Chunk>();
    Chunk& c = *records_[index];
    eng::World* w = eng::World::Current();
    c.partial = false;
    for (TilePrefab* tile : chunk->GetComponentsInChildren<TilePrefab>(true)) {
        SceneObject* node = tile->gameObject();
        // On a retry, tiles folded earlier keep their record, which holds what is needed to
        // restore them.
        auto done =
            std::find_if(c.tiles.begin(), c.tiles.end(), [&](const Tile& t) { return t.node.Get() == node; });
        if (done != c.tiles.end()) continue;
        Tile t;
        t.node = node;
        // Only a tile that gave something up is recorded, so IsFolded stays false for a chunk
        // where nothing folded.
        if (w->FoldChildren(node, t.children) > 0) {
            c.tiles.push_back(std::move(t));
            ++foldedTiles_;
        }
        // What could not fold now may later (a trim or wall whose destruction is pending goes meanwhile).
        for (size_t k = 0; k < node->ChildCount(); ++k) {
            SceneObject* left = node->GetChild(k);
            if (left->GetComponent<CornerGFXCheck>() || left->GetComponent<WallData>()) c.partial = true;
        }
    }
    // Back in the queue, but PickFolds passes it over until `retryAt`, 10 s later by default.
    if (c.partial) {
        c.retryAt = eng::Time().time + retryAfter;
        Deactivated(index);
    }
}

void ChunkFolder::Plan(const std::vector<eng::Ref<SceneObject>>& chunks, eng::Vec2 playerChunk, float radius,
                       const std::vector<size_t>& near) {
    chunks_ = &chunks;
    Grow(chunks.size());
    std::vector<std::pair<float, size_t>> unfold, fold;
    for (size_t i : near)
        if (IsFolded(i))
            if (SceneObject* c = chunks[i].Get())
                unfold.push_back({eng::Vec2::Distance(c->position().xy(), playerChunk), i});
    // The next to do last: the nearest to unfold.
    auto later = [](auto& a, auto& b) {
        // Work pops from the back, so larger distances sort first; at equal distance the lower
        // index is unfolded first.
        return a.first > b.first || (a.first == b.first && a.second > b.second);
    };
    std::sort(unfold.begin(), unfold.end(), later);
    toUnfold_.clear();
    for (auto& [d, i] : unfold) toUnfold_.push_back(i);
    playerChunk_ = playerChunk;
    radius_ = radius;
    PickFolds();
}

void ChunkFolder::PickFolds() {
    const double now = eng::Time().time;
    nextPick_ = now + 1;
    std::vector<std::pair<float, size_t>> fold;
    size_t keep = 0;
    // Compacts `waiting_` in place: entries that stay move down to `keep`, the rest are cut off
    // after the loop.
    for (size_t i : waiting_) {
        SceneObject* c = i < chunks_->size() ? (*chunks_)[i].Get() : nullptr;
        if (!c || c->activeSelf()) {
            pending_[i] = 0;  // active again: it comes back here when it goes
            continue;
        }
        waiting_[keep++] = i;
        const Chunk* r = records_[i].get();
        const float d = eng::Vec2::Distance(c->position().xy(), playerChunk_);
        // With a radius of 50 and the default margin of 32, a chunk must lie more than 82 units
        // away and have waited 5 s.
        if (d > radius_ + foldMargin && now - since_[i] >= foldAfter &&
            (!r || !r->partial || now >= r->retryAt))
            fold.push_back({d, i});
    }
    waiting_.resize(keep);
    // The next to do last: the farthest.
    std::sort(fold.begin(), fold.end(), [](auto& a, auto& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    toFold_.clear();
    for (auto& [d, i] : fold) toFold_.push_back(i);
}

void ChunkFolder::Work() {
    if (!chunks_) return;
    int budget = tilesPerFrame;
    while (budget > 0 && !toUnfold_.empty()) {
        const size_t i = toUnfold_.back();
        toUnfold_.pop_back();
        if (!IsFolded(i)) continue;
        // The budget is checked between chunks, never within one: with 8 left, a chunk of 12 tiles
        // is still unfolded whole, and the loop ends at -4.
        budget -= int(records_[i]->tiles.size());
        UnfoldChunk(*records_[i]);
        Deactivated(i);  // still inactive: folded again should the player turn away before it is active
    }
    // Chunks wait a while before they fold: look again now and then.
    if (toFold_.empty() && !waiting_.empty() && eng::Time().time >= nextPick_) PickFolds();
    budget = tilesPerFrame;
    while (budget > 0 && !toFold_.empty()) {
        const size_t i = toFold_.back();
        toFold_.pop_back();
        if (i >= pending_.size() || !pending_[i]) continue;
        // Cleared before Fold, which may queue a partly folded chunk again; Deactivated would
        // ignore it if it still counted as waiting.
        pending_[i] = 0;
        std::erase(waiting_, i);
        const size_t before = foldedTiles_;
        Fold(i);
        // Charges at least 1, so chunks that fold nothing also use up the frame's share.
        budget -= std::max<int>(1, int(foldedTiles_ - before));
    }
}

}  // namespace game

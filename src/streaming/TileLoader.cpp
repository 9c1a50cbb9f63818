/*
 * Sorts spawned tiles under chunk objects on a fixed grid, making chunks as tiles or the player
 * need them, and keeps only those near the player active. Update compares the player's chunk with
 * the last one and runs LoadChunks only on a change; the folder then gets its share of work every
 * frame. `index_` finds chunks by position and trails the `chunks` list, so SyncIndex must run
 * before each query. Several lists hold positions in `chunks`, which is why new chunks are only
 * appended. With `useIndex` off, plain scans of the list do the same lookups.
 */
#include "streaming/TileLoader.h"

#include <algorithm>
#include <cmath>

#include "maze/TileGeometry.h"
#include "maze/TilePrefab.h"
#include "maze/TileSpawner.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "streaming/ChunkGrid.h"

namespace game {

using eng::SceneObject;
using eng::Vec2;

void TileLoader::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("ts", ts);
    v("chunks", chunks);
    v("chunkSize", chunkSize);
    v("chunkSizeHypotenuse", chunkSizeHypotenuse);
    v("renderDistance", renderDistance);
    v("newChunk", newChunk);
    v("player", player);
    v("currentChunkComparison", currentChunkComparison);
}

std::string TileLoader::Validate() const {
    // Written as a negation so that NaN is rejected too.
    if (!(chunkSize > 0)) return "chunkSize: must be greater than 0";
    if (renderDistance < 0) return "renderDistance: must not be negative";
    return {};
}

void TileLoader::Awake() {
    ts = eng::FindObjectOfType<TileSpawner>();
}

void TileLoader::OnEnable() {
    if (ts) subscription_ = ts->TileSpawned.Subscribe([this](TilePrefab* t) { AddTileToChunk(t); }, this);
}

void TileLoader::OnDisable() {
    // Zero stands for no subscription, so disabling twice does nothing more.
    if (ts && subscription_) ts->TileSpawned.Unsubscribe(subscription_);
    subscription_ = 0;
}

void TileLoader::Start() {
    // The reach is measured in chunk diagonals: size 16 and render distance 2 give 2 * 22.63 +
    // 0.01, about 45.26. The small extra keeps a chunk exactly on the diagonal within reach
    // despite rounding.
    chunkSizeHypotenuse = renderDistance * std::sqrt(chunkSize * chunkSize + chunkSize * chunkSize) + 0.01f;
    // Nine chunks around the world origin, top row first and left to right, which fixes their
    // order in the list.
    for (int j = 1; j >= -1; --j)
        for (int i = -1; i <= 1; ++i) AddChunk(Vec2(float(i) * chunkSize, float(j) * chunkSize));
    currentChunkComparison = CurrentPlayerChunk();
}

void TileLoader::Update() {
    if (CurrentPlayerChunk() != currentChunkComparison.Get()) {
        LoadChunks();
        currentChunkComparison = CurrentPlayerChunk();
    }
    if (foldFarChunks) folder_.Work();
}

// With `stop` set, folding is also switched off, so neither Work nor Plan runs from Update
// afterwards.
void TileLoader::UnfoldAll(bool stop) {
    folder_.UnfoldAll();
    if (stop) foldFarChunks = false;
}

Vec2 TileLoader::ChunkCentreOf(Vec2 p) const {
    return ChunkCentre(p, chunkSize);
}

void TileLoader::SyncIndex() {
    auto& pos = indexed_;
    if (pos.size() > chunks.size()) {  // the list was changed from outside: start over
        index_.Clear();
        pos.clear();
    }
    while (pos.size() < chunks.size()) {
        SceneObject* c = chunks[pos.size()].Get();
        // A destroyed chunk still takes a slot, marked NaN, so that `indexed_` and `chunks` stay
        // aligned; it is not put in the index.
        Vec2 p = c ? c->position().xy() : Vec2(NAN, NAN);
        if (c) index_.Insert(int(pos.size()), p);
        pos.push_back(p);
    }
}

SceneObject* TileLoader::FindChunkLinear(Vec2 centre) const {
    for (auto& c : chunks)
        if (c && Vec2::Distance(c->position().xy(), centre) < kCoincide) return c.Get();
    return nullptr;
}

// The index may visit matches in any order, so the lowest list position is kept: the chunk a scan
// from the front would find. Positions are checked on the live objects, not on the values stored
// when they were indexed.
int TileLoader::FirstChunkAt(Vec2 centre) {
    SyncIndex();
    int best = -1;
    index_.ForEachNear(centre, kCoincide, [&](int i) {
        SceneObject* c = chunks[size_t(i)].Get();
        if (c && (best < 0 || i < best) && Vec2::Distance(c->position().xy(), centre) < kCoincide) best = i;
    });
    return best;
}

SceneObject* TileLoader::FindChunkIndexed(Vec2 centre) {
    int i = FirstChunkAt(centre);
    return i < 0 ? nullptr : chunks[size_t(i)].Get();
}

bool TileLoader::ChunkExists(Vec2 pos) {
    return FindChunk(pos) != nullptr;
}

// Does nothing where a chunk already stands, and then leaves `newChunk` unchanged; callers that
// read `newChunk` afterwards have first found the place empty.
void TileLoader::AddChunk(Vec2 pos) {
    if (ChunkExists(pos)) return;
    SceneObject* chunk =
        eng::World::Current()->CreateObject(ChunkName(pos), nullptr, gameObject()->GetScene());
    chunk->SetPosition(eng::Vec3(pos.x, pos.y, 0));
    chunks.emplace_back(chunk);
    newChunk = chunk;
    maybeActive_.push_back(chunks.size() - 1);  // a new chunk starts active
    // Remembers chunks that stand off their grid centre, because the grid walk in ChunksNear looks
    // only at centres and would miss them.
    if (eng::Vec2::Distance(ChunkCentreOf(pos), pos) >= kCoincide) offGrid_.push_back(chunks.size() - 1);
    eng::RunReport::Get().SetSceneValue("chunks", int(chunks.size()));
    ChunkSpawned.Invoke(int(chunks.size()));
}

void TileLoader::AddTileToChunk(TilePrefab* tile) {
    if (!tile) return;
    SceneObject* node = tile->gameObject();
    Vec2 centre = ChunkCentreOf(node->position().xy());
    bool matched = false;
    if (useIndex) {
        // Chunk centres are at least 0.01 apart, so at most one matches; the scan order is kept regardless.
        SyncIndex();
        std::vector<int> hits;
        index_.ForEachNear(centre, kCoincide, [&](int i) {
            SceneObject* c = chunks[size_t(i)].Get();
            if (c && Vec2::Distance(c->position().xy(), centre) < kCoincide) hits.push_back(i);
        });
        std::sort(hits.begin(), hits.end());
        for (int i : hits) {
            node->SetParent(chunks[size_t(i)].Get(), true);
            matched = true;
        }
    } else {
        for (auto& c : chunks)
            if (c && Vec2::Distance(c->position().xy(), centre) < kCoincide) {
                node->SetParent(c.Get(), true);
                matched = true;
            }
    }
    // No chunk at this centre yet: AddChunk makes one and leaves it in `newChunk`, ready to take
    // the tile.
    if (!matched) {
        AddChunk(centre);
        if (newChunk) node->SetParent(newChunk.Get(), true);
    }
}

// Has a side effect: a point out of reach gets its chunk created, so the caller's false answer
// comes with a place that exists.
bool TileLoader::InReach(Vec2 point) {
    Vec2 c = ChunkCentreOf(point);
    Vec2 p = CurrentPlayerChunk()->position().xy();
    if (Vec2::Distance(c, p) < chunkSizeHypotenuse) return true;
    AddChunk(c);
    return false;
}

SceneObject* TileLoader::CurrentPlayerChunk() {
    Vec2 at;
    if (player)
        at = player->position().xy();
    else if (!warnedNoPlayer_) {
        eng::Log::Error("TileLoader: player is not set; chunks follow the origin", gameObject());
        warnedNoPlayer_ = true;
    }
    Vec2 centre = ChunkCentreOf(at);
    if (useIndex) {
        auto& last = playerChunk_;
        SceneObject* known = last.chunk.Get();
        // The cached answer holds only while the centre is the same and the list still has that
        // very object at that position; otherwise the lookup runs again.
        if (known && last.centre == centre && last.index < chunks.size() && chunks[last.index].Get() == known)
            return known;
        if (int i = FirstChunkAt(centre); i >= 0) {
            last = {centre, size_t(i), chunks[size_t(i)]};
            return last.chunk.Get();
        }
    } else if (SceneObject* c = FindChunkLinear(centre)) {
        return c;
    }
    // Nothing stands at the player's centre, so this adds a chunk and returns it; callers can use
    // the result without a null check.
    AddChunk(centre);
    eng::Log::Info("Player went to undiscovered chunk; creating new chunk.");
    return newChunk.Get();
}

// Gathers list positions of chunks around `p`, with one chunk size to spare, so the result may
// reach beyond `radius`; LoadChunks measures each distance again.
void TileLoader::ChunksNear(Vec2 p, float radius, std::vector<size_t>& out) {
    out.clear();
    // A radius of 45.26 with size 16 gives 3 + 1 = 4 cells to each side, a grid of 9 * 9 = 81
    // places. With fewer than 81 chunks the list is scanned instead. The 4096 limit also catches
    // NaN and keeps the conversion to int in range.
    const double side = std::ceil(double(radius) / double(chunkSize)) + 1;
    // A reach wider than the maze (the whole maze is near): the list itself is shorter than the grid around.
    if (!(side < 4096) || (2 * side + 1) * (2 * side + 1) > double(chunks.size())) {
        for (size_t i = 0; i < chunks.size(); ++i)
            if (SceneObject* c = chunks[i].Get();
                c && Vec2::Distance(c->position().xy(), p) <= radius + chunkSize)
                out.push_back(i);
        return;
    }
    SyncIndex();
    const int n = int(side);
    const Vec2 base = ChunkCentreOf(p);
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            const Vec2 at = base + Vec2(float(i) * chunkSize, float(j) * chunkSize);
            if (Vec2::Distance(at, p) > radius + chunkSize) continue;
            if (int k = FirstChunkAt(at); k >= 0) out.push_back(size_t(k));
        }
    // Added whatever their distance, since the grid walk cannot place them.
    out.insert(out.end(), offGrid_.begin(), offGrid_.end());
}

void TileLoader::LoadChunks() {
    // Asked for first, as it may append a chunk, which must be in the list before candidates are
    // gathered.
    Vec2 p = CurrentPlayerChunk()->position().xy();
    // Only chunks that may be active or lie within reach can change: those, in the order of the list.
    auto& candidates = candidates_;
    candidates.clear();
    if (useIndex) {
        ChunksNear(p, chunkSizeHypotenuse, near_);
        candidates = maybeActive_;
        candidates.insert(candidates.end(), near_.begin(), near_.end());
        // A chunk can be both active and near; sorting and removing repeats handles each once, in
        // list order.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    } else {
        for (size_t i = 0; i < chunks.size(); ++i) candidates.push_back(i);
    }
    // Rebuilt by the loop below from the chunks that end up active, ready for the next change of
    // chunk.
    maybeActive_.clear();
    for (size_t i : candidates) {
        SceneObject* c = i < chunks.size() ? chunks[i].Get() : nullptr;
        if (!c) continue;
        float d = Vec2::Distance(c->position().xy(), p);
        // A chunk exactly at the limit stays active, since only a greater distance switches it
        // off.
        if (d > chunkSizeHypotenuse && c->activeSelf()) {
            c->SetActive(false);
            if (foldFarChunks) folder_.Deactivated(i);
        } else if (d <= chunkSizeHypotenuse && !c->activeSelf()) {
            // Tiles are restored before activation, so the chunk never appears without its walls
            // and floors. This does not depend on `foldFarChunks`; for a chunk that is not folded
            // it does nothing.
            folder_.Unfold(i);
            c->SetActive(true);
        }
        if (c->activeSelf()) maybeActive_.push_back(i);
    }
    if (foldFarChunks) {
        // Planned last, once the active states are settled. The wider reach lets the folder
        // restore chunks before the player gets close enough to activate them.
        ChunksNear(p, chunkSizeHypotenuse + folder_.unfoldMargin, near_);
        folder_.Plan(chunks, p, chunkSizeHypotenuse, near_);
    }
}

}  // namespace game

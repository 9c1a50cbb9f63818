#pragma once
// The chunk streamer: groups placed tiles into square chunks on a fixed grid (see ChunkGrid.h), keeps only
// the chunks near the player active and announces every new chunk with the running count. One per level
// scene.
//
// A chunk is an empty root object at its centre, named after it ("(16.00, -16.00)"); the tiles are its
// children. Chunks are never removed and never move. Lookups by centre use a spatial hash of the chunks'
// positions, read once when a chunk is made; the chunk found is always the one the plain scan of `chunks`
// finds first (FindChunkLinear, kept for tests and benchmarks).
//
// Chunks well beyond the active radius are kept compact (ChunkFolder.h) and made whole before they are active
// again; chunks are activated only here.
#include <vector>

#include "maze/PositionHash.h"
#include "maze/SpawnReach.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "streaming/ChunkFolder.h"

namespace game {

class TilePrefab;
class TileSpawner;

class TileLoader : public SpawnReach {
public:
    eng::Ref<TileSpawner> ts;                        // found by type at creation
    std::vector<eng::Ref<eng::SceneObject>> chunks;  // every chunk, in creation order
    float chunkSize = 16;                            // edge of a chunk, world units
    float chunkSizeHypotenuse = 0;                   // active radius, computed at start (90.51967 by default)
    float renderDistance = 4;                        // active radius in chunk diagonals
    eng::Ref<eng::SceneObject> newChunk;             // the chunk created last
    eng::Ref<eng::SceneObject> player;               // level data: whose position decides the current chunk
    eng::Ref<eng::SceneObject> currentChunkComparison;
    // After each new chunk: the number of chunks that now exist (1 for the first).
    eng::Event<int> ChunkSpawned;

    // Not editor fields: false makes lookups use the plain scan; false keeps far chunks whole (tests,
    // benchmarks).
    bool useIndex = true;
    bool foldFarChunks = true;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Creates the chunk centred at `pos` (announced) unless one exists within 0.01.
    void AddChunk(eng::Vec2 pos);
    bool ChunkExists(eng::Vec2 pos);
    // Puts a placed tile under the chunk that contains it, creating the chunk if need be.
    void AddTileToChunk(TilePrefab* tile);
    // The chunk that contains the player, created (announced, logged) if need be; never null.
    eng::SceneObject* CurrentPlayerChunk();
    // Activates the chunks within chunkSizeHypotenuse of the player's chunk and deactivates the others.
    void LoadChunks();
    // Whether the chunk of `point` lies within chunkSizeHypotenuse of the player's chunk; else makes it.
    bool InReach(eng::Vec2 point) override;
    // Tiles whose floors, walls and trims are folded now, and the folder's settings (tests, benchmarks).
    size_t FoldedTiles() const { return folder_.FoldedTiles(); }
    ChunkFolder& Folder() { return folder_; }
    // Makes every folded chunk whole again (and keeps them whole when `stop`).
    void UnfoldAll(bool stop);

    // The first chunk of `chunks` within 0.01 of `centre`, or null.
    eng::SceneObject* FindChunkLinear(eng::Vec2 centre) const;
    eng::SceneObject* FindChunkIndexed(eng::Vec2 centre);
    eng::SceneObject* FindChunk(eng::Vec2 centre) {
        return useIndex ? FindChunkIndexed(centre) : FindChunkLinear(centre);
    }
    eng::Vec2 ChunkCentreOf(eng::Vec2 p) const;

private:
    // Indexes of the chunks whose centres lie within `radius` of `p` (found through the index, grid point by
    // grid point; chunks off the grid always come too), in no particular order.
    void ChunksNear(eng::Vec2 p, float radius, std::vector<size_t>& out);
    void SyncIndex();
    int FirstChunkAt(eng::Vec2 centre);  // index in `chunks`, -1 when none
    PositionHash index_{};
    // The player's chunk as last found, by centre: chunks never move and new ones come last, so while it is
    // still in its place in `chunks` it stays the first match for that centre (the spawner asks for every
    // open point).
    struct PlayerChunk {
        eng::Vec2 centre;
        size_t index = 0;
        eng::Ref<eng::SceneObject> chunk;
    };
    PlayerChunk playerChunk_{};
    std::vector<eng::Vec2> indexed_;  // position of chunks[i] when indexed
    uint64_t subscription_ = 0;
    ChunkFolder folder_{};
    // Chunks that may be active (LoadChunks need look at no others), chunks whose centre is off the grid,
    // and scratch lists.
    std::vector<size_t> maybeActive_;
    std::vector<size_t> offGrid_;
    std::vector<size_t> near_, candidates_;
    bool warnedNoPlayer_ = false;
};

}  // namespace game

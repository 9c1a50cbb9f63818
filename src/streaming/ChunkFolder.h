#pragma once
// Far chunks kept compact: the floors, walls and corner trims of the tiles in chunks well beyond the active
// radius are folded (eng::World::FoldChildren: freed, with a few bytes kept to make them again exactly as
// they were), and unfolded before the chunk is active again. The tiles themselves, their connection points
// and everything else stay, so the registry, the spawner and every lookup see the same maze; nothing is told.
//
// Work is spread over frames, nearest chunks first: chunks coming within `unfoldMargin` of the active radius
// are unfolded a few tiles a frame ahead of the player, chunks beyond `foldMargin` folded a few a frame; a
// chunk that must be active at once is unfolded at once. Costs: a tile folds in a few microseconds, unfolds
// in about ten; a folded Yellow Halls tile keeps about a tenth of its memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Fold.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng {
class SceneObject;
}

namespace game {

class ChunkFolder {
public:
    float unfoldMargin = 16;  // world units beyond the active radius
    float foldMargin = 32;
    int tilesPerFrame = 8;  // budget of each kind of work a frame
    double foldAfter =
        5;  // seconds a chunk stays inactive before it is folded (the maze front comes and goes)
    double retryAfter = 10;  // seconds before a chunk that could not be folded whole is tried again

    // Chunk `index` (of the streamer's list) was deactivated: it will be folded once far enough.
    void Deactivated(size_t index);
    // Chunk `index` is about to be activated: its tiles are made whole first.
    void Unfold(size_t index);
    // What to do next, now that the player's chunk is `playerChunk`: `near` lists the chunks within
    // radius + unfoldMargin of it.
    void Plan(const std::vector<eng::Ref<eng::SceneObject>>& chunks, eng::Vec2 playerChunk, float radius,
              const std::vector<size_t>& near);
    // A frame's share of the planned work.
    void Work();
    // Everything whole again.
    void UnfoldAll();
    bool IsFolded(size_t index) const;
    size_t FoldedTiles() const { return foldedTiles_; }

private:
    struct Tile {
        eng::Ref<eng::SceneObject> node;
        eng::FoldedChildren children;
    };
    struct Chunk {
        std::vector<Tile> tiles;
        double retryAt = 0;  // game time after which a chunk folded only in part is tried again
        bool partial = false;
    };
    // Picks the waiting chunks that are due to fold now.
    void PickFolds();
    void Fold(size_t index);
    void UnfoldChunk(Chunk& c);
    void Grow(size_t n);

    // Records by chunk index: most chunks have none.
    std::vector<std::unique_ptr<Chunk>> records_;
    std::vector<uint8_t> pending_;  // by chunk index: waits in waiting_
    std::vector<double> since_;     // by chunk index: when it last went inactive
    std::vector<size_t> waiting_;   // inactive chunks not yet folded, or folded in part
    eng::Vec2 playerChunk_;
    float radius_ = 0;
    double nextPick_ = 0;
    const std::vector<eng::Ref<eng::SceneObject>>* chunks_ = nullptr;
    std::vector<size_t> toUnfold_, toFold_;  // chunk indexes, the next one to do last
    size_t foldedTiles_ = 0;
};

}  // namespace game

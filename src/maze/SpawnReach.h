#pragma once
// What the tile spawner asks of a chunk streamer (streaming/TileLoader.h), the one thing the maze needs to
// know of streaming: whether a tile attached at a point would stand near enough to the player to be placed
// now. A level without a streamer grows at every open point.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

class SpawnReach : public eng::Behaviour {
public:
    // Whether `point` (a connection point's planar position) is within reach of the player now. A point out
    // of reach has its chunk made (and announced) if there is none yet, so that it is there when the player
    // comes.
    virtual bool InReach(eng::Vec2 point) = 0;
};

}  // namespace game

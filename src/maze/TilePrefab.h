#pragma once
// The root behaviour of a tile template, and therefore of every placed tile. A tile is attached by cloning it
// with its centre on a connection point of a tile already placed; its connection points are child nodes one
// tile step (8 units in Yellow Halls) from its centre along the axes. A group tile holds several ordinary
// area tiles and is placed as one piece; the group fields below serve only group tiles.
//
// At run time a placed tile's two point lists shrink (the point it was attached through, filled points and
// closed points leave them). A clone has its own lists; templates are never changed.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace game {

class TilePrefab : public eng::Behaviour {
public:
    // Root of the tile that owns the connection point this tile was attached at; empty for the first tile,
    // for area tiles of groups and in templates.
    eng::Ref<eng::SceneObject> referenceTile;
    bool isGroupTile = false;
    std::vector<eng::Ref<eng::SceneObject>> connectionPoints;
    // A group's area tiles (its child tiles), in authored order.
    std::vector<eng::Ref<TilePrefab>> tileArea;
    // Opposite corners of the rectangle that must be (almost) free of foreign tiles and walls.
    eng::Ref<eng::SceneObject> checkForObstructingTilesPointA;
    eng::Ref<eng::SceneObject> checkForObstructingTilesPointB;
    // Box (world units) that must be free of tiles before a group is cloned.
    eng::Vec2 tileSize;
    bool canConnectUp = false;
    bool canConnectRight = false;
    bool canConnectDown = false;
    bool canConnectLeft = false;
    // Offset from the connection point to the group's position when attached by that side.
    eng::Vec2 positionOffsetValueUp;
    eng::Vec2 positionOffsetValueRight;
    eng::Vec2 positionOffsetValueDown;
    eng::Vec2 positionOffsetValueLeft;
    bool canBeRotated = false;
    // Connection points of a group as a whole; an ordinary tile without ordinary points uses these instead.
    std::vector<eng::Ref<eng::SceneObject>> specialCPs;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
};

}  // namespace game

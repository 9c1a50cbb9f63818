#pragma once
// Checks a grown maze the way a look from above would: every registered tile stands on the tile grid, no two
// tiles share a cell, and every edge of every tile is closed by a wall, leads to a tile, or leads to a spot
// an open connection point still waits for (the growing edge). Returns the problems found, empty when sound.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "maze/CornerGFXCheck.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace mazetest {

inline std::vector<std::string> MazeProblems(const game::TileDataManager& tm, float step, int tileLayer,
                                             int wallLayer) {
    std::vector<std::string> problems;
    auto where = [](eng::Vec2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", double(p.x), double(p.y));
        return std::string(buf);
    };
    std::map<std::pair<long, long>, std::string> cells;
    std::vector<eng::Vec2> open;
    for (auto& cp : tm.connectionPoints)
        if (cp) open.push_back(cp->position().xy());
    bool saved = eng::Physics2D::queriesHitTriggers;
    eng::Physics2D::queriesHitTriggers = true;
    for (auto& t : tm.tiles) {
        if (!t || t->isGroupTile || !t->gameObject()->activeInHierarchy()) continue;
        eng::Vec2 p = t->gameObject()->position().xy();
        long cx = std::lround(p.x / step), cy = std::lround(p.y / step);
        if (std::abs(p.x - float(cx) * step) > 0.01f || std::abs(p.y - float(cy) * step) > 0.01f)
            problems.push_back(t->gameObject()->name + " off the grid at " + where(p));
        auto [it, fresh] = cells.insert({{cx, cy}, t->gameObject()->name});
        if (!fresh) problems.push_back(t->gameObject()->name + " overlaps " + it->second + " at " + where(p));
        const eng::Vec2 dirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (eng::Vec2 d : dirs) {
            eng::Vec2 edge = p + d * (step / 2), next = p + d * step;
            if (!eng::Physics2D::OverlapPointAll(edge, eng::LayerMask::Only(wallLayer)).empty()) continue;
            bool tile = false;
            for (auto* c : eng::Physics2D::OverlapPointAll(next, eng::LayerMask::Only(tileLayer)))
                tile = tile || c->gameObject()->GetComponent<game::TilePrefab>() != nullptr;
            if (tile) continue;
            bool waiting = false;
            for (eng::Vec2 o : open) waiting = waiting || eng::Vec2::Distance(o, next) < 0.01f;
            if (!waiting)
                problems.push_back(t->gameObject()->name + " at " + where(p) +
                                   " opens into the void towards " + where(next));
        }
    }
    eng::Physics2D::queriesHitTriggers = saved;
    return problems;
}

// Corner trims that dress no joint: an active corner whose four short rays along its own axes meet nothing
// but other corners (the test a corner makes of itself, made again once the maze has settled).
inline std::vector<std::string> LoneCorners(eng::World& world) {
    std::vector<std::string> problems;
    const bool saved = eng::Physics2D::queriesHitTriggers;
    eng::Physics2D::queriesHitTriggers = false;
    for (game::CornerGFXCheck* c : world.FindObjectsOfType<game::CornerGFXCheck>()) {
        eng::SceneObject* self = c->gameObject();
        if (self->IsDestroyPending()) continue;
        const eng::Vec2 o = self->position().xy(), up = self->up().xy(), right = self->right().xy();
        bool touches = false;
        for (eng::Vec2 d : {up, right, -up, -right})
            for (auto& hit : eng::Physics2D::RaycastAll(o, d, game::CornerGFXCheck::kRayLength, c->tileMask))
                touches = touches || (hit.collider->gameObject() != self &&
                                      !hit.collider->gameObject()->GetComponent<game::CornerGFXCheck>());
        if (touches) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, " at (%.3f, %.3f)", double(o.x), double(o.y));
        problems.push_back(self->name + " of " + (self->Parent() ? self->Parent()->name : std::string("-")) +
                           buf + " dresses no wall");
    }
    eng::Physics2D::queriesHitTriggers = saved;
    return problems;
}

}  // namespace mazetest

#pragma once
// A maze like the game's, built in code for the rescan tests and the benchmarks: square tiles of 8 units with
// walls 1 unit thick on the tile borders, some borders with a 3-unit doorway, some fully open, plus pillars
// (circles), turned crates (boxes at 45 degrees), wedges (triangles) and a tile-sized trigger on every tile.
// A perfect maze from a fixed seed, with extra openings so that there are loops.
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace pathtest {

constexpr int kWallLayer = 6;   // solid walls and dressing
constexpr int kTileLayer = 3;   // tile area triggers (in the obstacle mask: triggers must be skipped)
constexpr int kOtherLayer = 8;  // solid, but outside the obstacle mask
constexpr float kTile = 8;

inline eng::LayerMask MazeMask() {
    return {(1u << kWallLayer) | (1u << kTileLayer)};
}

struct FixtureMaze {
    int tilesPerSide = 0;
    int solids = 0;    // solid colliders on the mask's layers
    int triggers = 0;  // trigger colliders on the mask's layers
};

// Colliders are set up on an inactive object, so the physics shape is built once with the final fields.
template <class C>
C* AddCollider(eng::World& world, const char* name, int layer, eng::Vec2 pos, float angle = 0) {
    eng::SceneObject* o = world.CreateObject(name);
    o->SetActive(false);
    o->layer = layer;
    o->SetPosition({pos.x, pos.y, 0});
    o->SetEulerAngles({0, 0, angle});
    return o->AddComponent<C>();
}

inline void Activate(eng::Collider2D* c) {
    c->gameObject()->SetActive(true);
}

// Tiles (i, j), i and j in [0, n), centred on (8 (i - n / 2), 8 (j - n / 2)).
inline FixtureMaze BuildFixtureMaze(eng::World& world, int n, uint32_t seed) {
    FixtureMaze m;
    m.tilesPerSide = n;
    uint32_t s = seed * 2654435761u + 7;
    auto next = [&s](uint32_t k) {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) % k;
    };
    // openX[i][j]: the border between tile (i, j) and (i + 1, j) is passable; openY likewise upward.
    std::vector<std::vector<int>> openX(size_t(n), std::vector<int>(size_t(n), 0)), openY = openX;
    std::vector<std::vector<bool>> seen(size_t(n), std::vector<bool>(size_t(n), false));
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0][0] = true;
    while (!stack.empty()) {
        auto [i, j] = stack.back();
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::vector<int> free;
        for (int d = 0; d < 4; ++d) {
            const int a = i + dirs[d][0], b = j + dirs[d][1];
            if (a >= 0 && b >= 0 && a < n && b < n && !seen[size_t(a)][size_t(b)]) free.push_back(d);
        }
        if (free.empty()) {
            stack.pop_back();
            continue;
        }
        const int d = free[next(uint32_t(free.size()))];
        const int a = i + dirs[d][0], b = j + dirs[d][1];
        if (d == 0) openX[size_t(i)][size_t(j)] = 1;
        if (d == 1) openX[size_t(a)][size_t(b)] = 1;
        if (d == 2) openY[size_t(i)][size_t(j)] = 1;
        if (d == 3) openY[size_t(a)][size_t(b)] = 1;
        seen[size_t(a)][size_t(b)] = true;
        stack.push_back({a, b});
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (next(6) == 0) openX[size_t(i)][size_t(j)] = 1;  // loops
            if (next(6) == 0) openY[size_t(i)][size_t(j)] = 1;
        }

    auto centre = [n](int i, int j) { return eng::Vec2{kTile * float(i - n / 2), kTile * float(j - n / 2)}; };
    // A border wall 9 long (it overlaps its neighbours at the corners), whole or with a doorway of 3.
    auto wall = [&](eng::Vec2 mid, bool vertical, int kind) {
        auto piece = [&](eng::Vec2 at, float length) {
            auto* b = AddCollider<eng::BoxCollider2D>(world, "Wall", kWallLayer, at, vertical ? 90.0f : 0.0f);
            b->size = {length, 1};
            Activate(b);
            ++m.solids;
        };
        const eng::Vec2 along = vertical ? eng::Vec2{0, 1} : eng::Vec2{1, 0};
        if (kind == 0) piece(mid, 9);
        if (kind == 1) {
            piece(mid - along * 3, 3);
            piece(mid + along * 3, 3);
        }
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const eng::Vec2 c = centre(i, j);
            // Right and top borders of every tile; the left and bottom edges of the maze are closed.
            const int kx = i == n - 1 ? 0 : (openX[size_t(i)][size_t(j)] ? 1 + int(next(3) == 0) : 0);
            const int ky = j == n - 1 ? 0 : (openY[size_t(i)][size_t(j)] ? 1 + int(next(3) == 0) : 0);
            wall(c + eng::Vec2{kTile / 2, 0}, true, kx);
            wall(c + eng::Vec2{0, kTile / 2}, false, ky);
            if (i == 0) wall(c - eng::Vec2{kTile / 2, 0}, true, 0);
            if (j == 0) wall(c - eng::Vec2{0, kTile / 2}, false, 0);

            auto* area = AddCollider<eng::BoxCollider2D>(world, "-TILE AREA-", kTileLayer, c);
            area->size = {kTile, kTile};
            area->isTrigger = true;
            Activate(area);
            ++m.triggers;

            switch (next(5)) {
                case 0: {
                    auto* p =
                        AddCollider<eng::CircleCollider2D>(world, "Pillar", kWallLayer, c + eng::Vec2{2, 2});
                    p->radius = 0.5f;
                    Activate(p);
                    ++m.solids;
                    break;
                }
                case 1: {
                    auto* b =
                        AddCollider<eng::BoxCollider2D>(world, "Crate", kWallLayer, c + eng::Vec2{-1, 1}, 45);
                    b->size = {1.3f, 0.7f};
                    Activate(b);
                    ++m.solids;
                    break;
                }
                case 2: {
                    auto* w =
                        AddCollider<eng::PolygonCollider2D>(world, "Wedge", kWallLayer, c + eng::Vec2{1, -2});
                    w->points = {{-1, -0.5f}, {1.2f, -0.5f}, {-1, 0.9f}};
                    Activate(w);
                    ++m.solids;
                    break;
                }
                case 3: {
                    auto* o = AddCollider<eng::CircleCollider2D>(world, "Agent", kOtherLayer, c);
                    o->radius = 0.4f;
                    Activate(o);
                    break;
                }
                default:
                    break;
            }
            if (next(4) == 0) {  // a puddle trigger on the wall layer: triggers never block
                auto* t =
                    AddCollider<eng::CircleCollider2D>(world, "Puddle", kWallLayer, c + eng::Vec2{-2, -2});
                t->radius = 1.2f;
                t->isTrigger = true;
                Activate(t);
                ++m.triggers;
            }
        }
    return m;
}

}  // namespace pathtest

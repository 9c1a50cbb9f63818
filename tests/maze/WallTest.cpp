// Wall dressing: the dead-end check that reopens a tile's way back, and loose corner trims.
#include "support/MazeFixture.h"

using namespace game;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

namespace {

class MazeWalls : public mazetest::MazeTest {};

TEST_F(MazeWalls, DeadEndCheckOpensTheWayBack) {
    TilePrefab* first = PlacedTile("First", {0, 0});
    SceneObject* firstTop = WallOn(first->gameObject(), {0, 3.9531232f}, 0, true);
    TilePrefab* tile = PlacedTile("Tile", {0, 8});
    tile->referenceTile = first->gameObject();
    SceneObject* closing = WallOn(tile->gameObject(), {0, -3.9531232f}, 0, true);
    SceneObject* solid = WallOn(tile->gameObject(), {0, -3.6f}, 0, false);
    SceneObject* passive = WallOn(tile->gameObject(), {0, -3.3f}, 0, true);
    passive->GetComponent<WallData>()->checkForDeadEnd = false;
    SceneObject* aside = WallOn(tile->gameObject(), {3.9531232f, 0}, 90, true);
    SceneObject* otherLayer = WallOn(tile->gameObject(), {0, -3.0f}, 0, true);
    otherLayer->layer = 0;
    otherLayer->GetComponent<WallData>()->checkForDeadEnd = false;  // it would find itself on its own layer
    std::vector<eng::Ref<SceneObject>> walls = {firstTop, closing, solid, passive, aside, otherLayer};
    Step(30);
    for (auto& w : walls) EXPECT_TRUE(w) << "before the first check";
    Step(6);
    EXPECT_FALSE(walls[0]) << "the reference tile's wall on the line";
    EXPECT_FALSE(walls[1]) << "the closing wall";
    EXPECT_TRUE(walls[2]) << "unbreakable";
    EXPECT_FALSE(walls[3]) << "breakable, not checking itself";
    EXPECT_TRUE(walls[4]) << "off the line";
    EXPECT_TRUE(walls[5]) << "on another layer";
}

// The check sets itself aside while nothing changes on its line; what comes onto the line later still goes at
// the next check (each second from one second after start: frames 33, 65, 97 at 1/32 s).
TEST_F(MazeWalls, WhatComesOntoTheLineLaterGoesAtTheNextCheck) {
    for (bool moveReference : {false, true}) {
        SCOPED_TRACE(moveReference ? "the reference tile moves so that the line crosses a wall"
                                   : "a wall is built");
        TilePrefab* first = PlacedTile("First", {0, 0});
        TilePrefab* tile = PlacedTile("Tile", {0, 8});
        tile->referenceTile = first->gameObject();
        WallOn(tile->gameObject(), {3.9531232f, 0}, 90, false);  // off the line: it only checks
        SceneObject* other = world.CreateObject("Other");
        SceneObject* aside = WallOn(other, {4, 4}, 0, true);
        aside->GetComponent<WallData>()->checkForDeadEnd = false;
        Step(80);
        eng::Ref<SceneObject> late = aside;
        if (moveReference)
            first->gameObject()->SetPosition(Vec3(8, 0, 0));
        else
            late = WallOn(first->gameObject(), {0, 3.9531232f}, 0, true);
        Step(16);
        EXPECT_TRUE(late) << "before the next check";
        Step(1);
        EXPECT_FALSE(late);
        for (auto* r : scene->GetRootObjects()) eng::Destroy(r);
        Step();
    }
}

TEST_F(MazeWalls, TilesWithoutReferenceNeverAct) {
    // The first tile and group area tiles have no reference tile.
    TilePrefab* first = PlacedTile("First", {0, 0});
    TilePrefab* neighbour = PlacedTile("Neighbour", {0, 8});
    std::vector<eng::Ref<SceneObject>> walls = {WallOn(first->gameObject(), {0, 3.9531232f}, 0),
                                                WallOn(neighbour->gameObject(), {0, -3.9531232f}, 0)};
    Step(32 * 3);
    for (auto& w : walls) EXPECT_TRUE(w);
}

TEST_F(MazeWalls, LooseCornersGo) {
    struct Case {
        const char* what;
        float angle;            // of the corner's tile
        const char* neighbour;  // "", "corner", "wall", "trigger", "far wall", "other layer", "thin wall"
        bool stays;
    };
    for (Case k : {Case{"alone", 0, "", false}, Case{"only another corner", 0, "corner", false},
                   Case{"a wall 0.1 away", 0, "wall", true}, Case{"a trigger 0.1 away", 0, "trigger", false},
                   Case{"a wall 0.3 away", 0, "far wall", false},
                   Case{"a wall off its layers", 0, "other layer", false},
                   Case{"a thin wall ahead, unturned", 0, "thin wall", true},
                   Case{"a thin wall ahead, turned 45 degrees", 45, "thin wall", false}}) {
        SCOPED_TRACE(k.what);
        SceneObject* tile = world.CreateObject("Tile");
        tile->SetEulerAngles(Vec3(0, 0, k.angle));
        SceneObject* corner = world.CreateObject("Corner", tile);
        corner->layer = mazetest::kCorners;
        corner->AddComponent<CornerGFXCheck>()->tileMask = eng::LayerMask::Only(mazetest::kWalls);
        corner->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
        std::string n = k.neighbour;
        if (!n.empty()) {
            SceneObject* o = world.CreateObject(n);
            o->layer = n == "other layer" ? 0 : mazetest::kWalls;
            auto* box = o->AddComponent<eng::BoxCollider2D>();
            box->size = n == "thin wall" ? Vec2(1, 0.05f) : Vec2(1, 1);
            box->isTrigger = n == "trigger";
            float gap = n == "far wall" ? 0.3f : n == "thin wall" ? 0.15f : 0.1f;  // from the corner's centre
            o->SetPosition(Vec3(gap + 0.5f, 0, 0));
            if (n == "corner") o->AddComponent<CornerGFXCheck>();
        }
        eng::Ref<SceneObject> ref = corner;
        Step(23);  // 0.72 s
        EXPECT_TRUE(ref);
        Step(3);
        EXPECT_EQ(bool(ref), k.stays);
        EXPECT_TRUE(eng::Physics2D::queriesHitTriggers);  // restored
        for (auto* r : scene->GetRootObjects()) eng::Destroy(r);
        Step();
    }
}

// A trim that stayed leans on the wall its rays met: once that wall goes or moves away, the trim tests itself
// again in the next frame (and stays when another wall is still there). A first test that fell due while the
// trim was inactive runs once it is active again.
TEST_F(MazeWalls, CornersThatLoseTheirWallGoToo) {
    struct Case {
        const char* what;
        const char* change;  // "destroy", "move", "move back", "away", "none"
        bool second;         // a second wall touches the trim too
        bool stays;
    };
    for (Case k : {Case{"its wall is destroyed", "destroy", false, false},
                   Case{"its wall is destroyed, another is there", "destroy", true, true},
                   Case{"its wall's tile turns away", "move", false, false},
                   Case{"its wall's tile turns and comes back", "move back", false, true},
                   Case{"inactive when the test fell due, alone", "away", false, false},
                   Case{"nothing changes", "none", false, true}}) {
        SCOPED_TRACE(k.what);
        SceneObject* chunk = world.CreateObject("Chunk");
        SceneObject* corner = world.CreateObject("Corner", chunk);
        corner->layer = mazetest::kCorners;
        corner->AddComponent<CornerGFXCheck>()->tileMask = eng::LayerMask::Only(mazetest::kWalls);
        corner->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
        // The wall's tile stands 2 units off: turned half a turn, it takes the wall away.
        auto wallAt = [&](Vec2 at) {
            SceneObject* tile = world.CreateObject("Wall's tile");
            tile->SetPosition(Vec3(2, 0, 0));
            SceneObject* w = world.CreateObject("Wall", tile);
            w->layer = mazetest::kWalls;
            w->SetPosition(Vec3(at.x, at.y, 0));
            w->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
            return w;
        };
        SceneObject* wall = wallAt({0.6f, 0});
        if (k.second) wallAt({0, 0.6f});
        std::string change = k.change;
        eng::Ref<SceneObject> ref = corner;
        Step();  // started
        if (change == "away") {
            chunk->SetActive(false);
            wall->SetActive(false);
        }
        Step(25);  // the first test at 0.75 s
        if (change == "away") {
            EXPECT_TRUE(ref) << "inactive: not tested";
            chunk->SetActive(true);
        } else {
            ASSERT_TRUE(ref);
        }
        if (change == "destroy") eng::Destroy(wall);
        if (change == "move" || change == "move back") wall->Parent()->SetEulerAngles(Vec3(0, 0, 180));
        if (change == "move back") wall->Parent()->SetEulerAngles(Vec3(0, 0, 0));
        Step(2);
        EXPECT_EQ(bool(ref), k.stays);
        for (auto* r : scene->GetRootObjects()) eng::Destroy(r);
        Step();
    }
}

}  // namespace

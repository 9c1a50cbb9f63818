/*
 * Supplies maze tests with a world and with the parts to fill it. Tile and wall templates are
 * built detached from the scene, given weights and gathered into catalogues, and a tile enters the
 * world only as a clone, as in PlacedTile. The fixture owns the templates, entries and catalogues,
 * and the builders hand out raw pointers to them that stay valid as long as the fixture does.
 * SetUp has to run first, since it names the layers and creates the scene.
 */
#pragma once
// A small world for maze tests: the game's layers, the physics module, a fixed frame time of 1/32 s, and
// builders for tiny tile templates made in code (no render components).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Register.h"
#include "maze/CPData.h"
#include "maze/CornerGFXCheck.h"
#include "maze/TileCollection.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "maze/TileRestarter.h"
#include "maze/TileSpawner.h"
#include "maze/WallData.h"
#include "platform/app/EngineConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "streaming/TileLoader.h"
#include "support/WorldTest.h"

namespace mazetest {

// Positions in the layer name list that SetUp passes to SetNames, counted from 0: "Tiles" is 3,
// "Walls" 6 and "Corners" 13. Reordering that list means changing these too.
inline constexpr int kTiles = 3, kWalls = 6, kCorners = 13;

class MazeTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        game::RegisterAllTypes();
        // A fixed seed makes random choices repeat from run to run.
        eng::Random::InitState(7);
        eng::Layers::SetNames({"Default", "TransparentFX", "Ignore Raycast", "Tiles", "Water", "UI", "Walls",
                               "Player", "Monsters", "Items", "Door", "Obstacles", "Triggers", "Corners",
                               "Decor", "Overhang"});
        if (auto m = eng::CreatePhysicsModule(eng::EngineConfig{})) world.AddModule(std::move(m));
        scene = world.CreateScene("Maze");
    }
    // Steps until `pred` holds, at most `limit` frames; returns the frames stepped.
    template <class P>
    int StepUntil(P pred, int limit = 200) {
        int n = 0;
        // The condition is tested before each step, so one that already holds returns 0 and steps
        // nothing. A result equal to `limit` is ambiguous: the condition may have come true on the
        // last frame or not at all, so test it again afterwards.
        while (!pred() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }

    // --- templates (detached objects, never part of the scene) ---
    eng::SceneObject* Template(const std::string& name, int layer = kTiles) {
        // Held by unique_ptr, so pointers returned earlier stay valid when the vector grows.
        templates_.push_back(std::make_unique<eng::SceneObject>(name));
        templates_.back()->layer = layer;
        return templates_.back().get();
    }
    static eng::SceneObject* Child(eng::SceneObject* parent, const std::string& name, eng::Vec2 at,
                                   int layer = 0) {
        auto c = std::make_unique<eng::SceneObject>(name);
        c->layer = layer;
        // `at` is relative to the parent, not a place in the world.
        c->SetLocalPosition(eng::Vec3(at.x, at.y, 0));
        // Taken before the move, which leaves `c` empty.
        eng::SceneObject* raw = c.get();
        parent->AdoptChild(std::move(c));
        return raw;
    }
    // A tile root: TilePrefab and a 7.5 x 7.5 trigger on the tile layer, with connection points at `points`
    // (each with a CPData when `withCPData`).
    static game::TilePrefab* TileOn(eng::SceneObject* root, const std::vector<eng::Vec2>& points,
                                    bool withCPData = false, eng::SceneObject* wall = nullptr) {
        auto* tp = root->AddComponent<game::TilePrefab>();
        auto* box = root->AddComponent<eng::BoxCollider2D>();
        box->isTrigger = true;
        box->size = {7.5f, 7.5f};
        int i = 0;
        for (auto p : points) {
            // Names and list order both follow `points`: the second point is "CP 1" and sits at
            // connectionPoints[1].
            eng::SceneObject* cp = Child(root, "CP " + std::to_string(i++), p);
            if (withCPData) {
                auto* d = cp->AddComponent<game::CPData>();
                d->tileMask = eng::LayerMask::Only(kTiles);
                // Stays null unless the caller passes a wall template.
                d->wallPrefab = wall;
            }
            tp->connectionPoints.emplace_back(cp);
        }
        return tp;
    }
    game::TilePrefab* TemplateTile(const std::string& name, const std::vector<eng::Vec2>& points) {
        return TileOn(Template(name), points);
    }
    // A wall node: WallData and an 8 x 1 solid box, horizontal unless turned.
    static eng::SceneObject* WallOn(eng::SceneObject* parent, eng::Vec2 at, float angle,
                                    bool breakable = true) {
        eng::SceneObject* w = Child(parent, "Wall", at, kWalls);
        w->SetLocalEulerAngles(eng::Vec3(0, 0, angle));
        w->AddComponent<game::WallData>()->isBreakable = breakable;
        w->AddComponent<eng::BoxCollider2D>()->size = {7.7f, 1};
        return w;
    }
    // Makes a detached wall that can serve as the `wall` argument of TileOn. Unlike WallOn, it
    // leaves isBreakable at the component's own default.
    eng::SceneObject* WallTemplate() {
        eng::SceneObject* w = Template("Wall", kWalls);
        w->AddComponent<game::WallData>();
        w->AddComponent<eng::BoxCollider2D>()->size = {7.7f, 1};
        return w;
    }

    // --- catalogues ---
    game::TileTemplate* Entry(game::TilePrefab* t, float weight) {
        // Each call makes a new entry, so one tile may stand in several catalogues with different
        // weights. The weight is stored as given, without scaling to a sum.
        auto e = std::make_unique<game::TileTemplate>();
        e->tilePrefab = t;
        e->spawnChance = weight;
        entries_.push_back(std::move(e));
        return entries_.back().get();
    }
    game::TileCollection* Catalogue(std::vector<std::pair<game::TilePrefab*, float>> tiles,
                                    game::TilePrefab* first = nullptr) {
        auto c = std::make_unique<game::TileCollection>();
        for (auto& [t, w] : tiles) c->tiles.push_back(Entry(t, w));
        // The first tile gets its own entry with weight 0 and is not added to `tiles`; list it
        // there as well if it should also be among the weighted choices.
        if (first) c->firstTile = Entry(first, 0);
        catalogues_.push_back(std::move(c));
        return catalogues_.back().get();
    }

    // --- level objects ---
    game::TileDataManager* Registry() {
        // Makes another registry on every call, so call it once per test and keep the pointer.
        return world.CreateObject("Registry")->AddComponent<game::TileDataManager>();
    }
    // A placed tile (in the scene) at `at`, made from a new template.
    game::TilePrefab* PlacedTile(const std::string& name, eng::Vec2 at,
                                 const std::vector<eng::Vec2>& points = {}) {
        // The template stays in `templates_`; the caller gets the clone's component, so changes to
        // it leave the template alone. Nothing here hands the tile to a registry.
        auto* t = TemplateTile(name, points);
        return world.Instantiate(t->gameObject(), eng::Vec3(at.x, at.y, 0), {})
            ->GetComponent<game::TilePrefab>();
    }

    eng::Scene* scene = nullptr;
    eng::LogCapture log;

private:
    // Catalogues point to entries and entries to templates, all by raw pointer. Members are
    // destroyed in reverse order, so what is pointed to outlives what points to it.
    std::vector<std::unique_ptr<eng::SceneObject>> templates_;
    std::vector<std::unique_ptr<game::TileTemplate>> entries_;
    std::vector<std::unique_ptr<game::TileCollection>> catalogues_;
};

}  // namespace mazetest

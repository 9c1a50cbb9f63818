/*
 * Builds the surroundings a monster needs and clones monsters into them. A test makes a template,
 * spawns clones of it in the world and reads their components back through the small accessors.
 * Templates point at the fixture's one set of stats and sounds point at its clips, so the fixture
 * owns both for the whole test. SetUp must run before the builders, because it adds physics and
 * gives the stats their speeds.
 */
#pragma once
// A small level built in code: physics with one fixed step per frame of 1/32 s, a standing player, walls,
// placed tiles, a path finder, and monsters cloned from templates made here, each with its own six stats.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "monsters/DeathManager.h"
#include "monsters/MonsterClose.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterStats.h"
#include "platform/app/EngineConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"
#include "support/WorldTest.h"

namespace montest {

using eng::SceneObject;
using eng::Vec2;

// A power of two, so 32 frames add up to exactly one second in float, without rounding error.
constexpr float kDt = 1.0f / 32.0f;
// The same numbers as these layers have in the maze fixture's name list.
constexpr int kWater = 4, kWalls = 6, kPlayerLayer = 7, kMonsterLayer = 8;
inline eng::LayerMask WallMask() {
    return eng::LayerMask::Only(kWalls);
}

// One stats asset per situation, told apart by their speeds.
struct StatsSet {
    game::MonsterStats regular, slow, close, farClear, farBlocked, pool;
    // SetUp assigns speeds by this order, so a stats member left out here would keep its default
    // speed.
    std::vector<game::MonsterStats*> All() {
        return {&regular, &slow, &close, &farClear, &farBlocked, &pool};
    }
};

class MonstersTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        eng::Random::InitState(7);
        AddPhysics();
        scene = world.CreateScene("Test Level");
        // Gives regular 100, slow 200, close 300, farClear 400, farBlocked 500 and pool 600, so a
        // test can tell from a speed alone which asset is in use.
        float speed = 100;
        for (game::MonsterStats* s : stats.All()) {
            s->speed = speed;
            speed += 100;
        }
    }
    static void Teleport(SceneObject* o, Vec2 to) {
        o->SetPosition(to);
        // Brings physics up to date with the move at once, so that a query made before the next
        // step finds the object at its new place.
        eng::Physics2D::SyncTransforms();
    }
    eng::PathFinder* MakePathFinder() {
        auto* f = world.CreateObject("PathFinder")->AddComponent<eng::PathFinder>();
        // The same mask as MonsterClose gets in MonsterTemplate, so path finding and proximity
        // tests agree on what counts as an obstacle.
        f->obstacleMask = WallMask();
        return f;
    }
    game::TileDataManager* Registry() {
        // Made on first use and then reused, so AddTile and the test share one registry.
        if (!tdm) tdm = world.CreateObject("TileDataManager")->AddComponent<game::TileDataManager>();
        return tdm;
    }
    // A placed tile named like a clone of its template.
    game::TilePrefab* AddTile(const std::string& name, Vec2 at) {
        SceneObject* t = world.CreateObject(name);
        t->SetPosition(at);
        auto* tile = t->AddComponent<game::TilePrefab>();
        // Registered last, when the tile already stands at its final position.
        Registry()->AddTile(tile);
        return tile;
    }

    // A monster template with a body, path requester, movement, proximity tests and identity.
    SceneObject* MonsterTemplate(const std::string& name, bool deadly = true) {
        // Never part of the scene itself; pass the result to Spawn to get a live monster.
        auto root = std::make_unique<SceneObject>(name);
        root->layer = kMonsterLayer;
        auto* rb = root->AddComponent<eng::Rigidbody2D>();
        rb->mass = 1;
        root->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
        root->AddComponent<eng::PathRequester>();
        auto* mm = root->AddComponent<game::MonsterMovement>();
        // Pointers into the shared `stats`, not copies: a value changed there shows in every
        // template made here.
        mm->regularStats = &stats.regular;
        mm->slowStats = &stats.slow;
        mm->closeToPlayerStats = &stats.close;
        mm->farUnobstructing = &stats.farClear;
        mm->farObstructing = &stats.farBlocked;
        mm->inPoolStats = &stats.pool;
        root->AddComponent<game::MonsterClose>()->obstacleMask = WallMask();
        auto* info = root->AddComponent<game::MonsterInfo>();
        info->monsterName = name;
        info->isDeadly = deadly;
        templates.push_back(std::move(root));
        return templates.back().get();
    }
    SceneObject* Spawn(SceneObject* tmpl, Vec2 at) {
        return world.Instantiate(tmpl, {at.x, at.y, 0}, {0, 0, 0});
    }
    static game::MonsterMovement* Movement(SceneObject* m) {
        return m->GetComponent<game::MonsterMovement>();
    }
    static game::MonsterClose* Close(SceneObject* m) { return m->GetComponent<game::MonsterClose>(); }

    // A sound catalogue whose every named sound has one clip of `seconds`.
    game::AudioManager* MakeAudioManager(const std::vector<std::string>& names, float seconds = 1) {
        SceneObject* o = world.CreateObject("AudioManager");
        o->SetActive(false);  // the catalogue makes its sources at creation, from the list set below
        auto* am = o->AddComponent<game::AudioManager>();
        for (const std::string& n : names) {
            // The samples are all zero, so the clip is silent and only its length matters: 0.5
            // seconds gives half of kAudioSampleRate samples.
            clips.push_back(
                eng::AudioClip::Create(n, std::vector<float>(size_t(seconds * eng::kAudioSampleRate)), 1));
            game::Sound s;
            s.name = n;
            // A raw pointer; `clips` keeps the clip alive.
            s.clips = {clips.back().get()};
            am->sounds.push_back(s);
        }
        o->SetActive(true);
        return am;
    }
    // Adds up the voices of every source of the sounds with this name. Empty source slots count as
    // 0, and an unknown name also gives 0, just like a sound that is not playing.
    static int Voices(game::AudioManager* am, const std::string& name) {
        int n = 0;
        for (auto& s : am->sounds)
            if (s.name == name)
                for (auto& src : s.sources) n += src ? src->voiceCount() : 0;
        return n;
    }

    eng::Scene* scene = nullptr;
    // Null until Registry or AddTile is first called.
    game::TileDataManager* tdm = nullptr;
    // Declared before `templates`, so it is destroyed after the templates that point into it.
    StatsSet stats;
    std::vector<std::unique_ptr<SceneObject>> templates;
    std::vector<std::unique_ptr<eng::AudioClip>> clips;
};

}  // namespace montest

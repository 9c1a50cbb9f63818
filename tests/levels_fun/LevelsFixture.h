#pragma once
// A small level built in code for the party level and the obstacle run: physics with one fixed step per frame
// of 1/32 s, a standing player, walls, a path finder, a sound catalogue, and monster templates made here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "monsters/DeathManager.h"
#include "monsters/MonsterClose.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterStats.h"
#include "platform/app/EngineConfig.h"
#include "platform/audio/AudioClip.h"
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

namespace levelstest {

using eng::SceneObject;
using eng::Vec2;

constexpr float kDt = 1.0f / 32.0f;
constexpr int kWalls = 6, kPlayerLayer = 7, kMonsterLayer = 8, kObstacleLayer = 11;
inline eng::LayerMask WallMask() {
    return eng::LayerMask::Only(kWalls);
}

class LevelsTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        eng::Random::InitState(11);
        AddPhysics();
        world.CreateScene("Test Level");
        stats.speed = 300;
        stats.linearDrag = 5;
    }
    static void Teleport(SceneObject* o, Vec2 to) {
        o->SetPosition(to);
        eng::Physics2D::SyncTransforms();
    }
    eng::PathFinder* MakePathFinder() {
        auto* f = world.CreateObject("PathFinder")->AddComponent<eng::PathFinder>();
        f->obstacleMask = WallMask();
        return f;
    }

    // A monster template: body, path requester, the given movement, proximity tests and identity. All six
    // situations share one stats asset, so only the steering is under test.
    template <class Movement = game::MonsterMovement>
    SceneObject* MonsterTemplate(const std::string& name, bool deadly = true) {
        auto root = std::make_unique<SceneObject>(name);
        root->layer = kMonsterLayer;
        root->AddComponent<eng::Rigidbody2D>()->mass = 1;
        root->AddComponent<eng::CircleCollider2D>()->radius = 0.45f;
        root->AddComponent<eng::PathRequester>();
        auto* mm = root->AddComponent<Movement>();
        mm->regularStats = mm->slowStats = mm->closeToPlayerStats = &stats;
        mm->farUnobstructing = mm->farObstructing = mm->inPoolStats = &stats;
        root->AddComponent<game::MonsterClose>()->obstacleMask = WallMask();
        auto* info = root->AddComponent<game::MonsterInfo>();
        info->monsterName = name;
        info->isDeadly = deadly;
        templates.push_back(std::move(root));
        return templates.back().get();
    }
    // A template with nothing but a name (for spawners and catalogues).
    SceneObject* PlainTemplate(const std::string& name) {
        templates.push_back(std::make_unique<SceneObject>(name));
        return templates.back().get();
    }
    SceneObject* Spawn(SceneObject* tmpl, Vec2 at) {
        return world.Instantiate(tmpl, {at.x, at.y, 0}, {0, 0, 0});
    }

    // A sound catalogue whose every named sound has one silent clip of `seconds`.
    game::AudioManager* MakeAudioManager(const std::vector<std::string>& names, float seconds = 1) {
        SceneObject* o = world.CreateObject("AudioManager");
        o->SetActive(false);  // the catalogue makes its sources at creation, from the list set below
        auto* am = o->AddComponent<game::AudioManager>();
        for (const std::string& n : names) {
            clips.push_back(Clip(n, seconds));
            game::Sound s;
            s.name = n;
            s.clips = {clips.back().get()};
            am->sounds.push_back(s);
        }
        o->SetActive(true);
        return am;
    }
    static std::unique_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
        return eng::AudioClip::Create(name, std::vector<float>(size_t(seconds * eng::kAudioSampleRate)), 1);
    }
    // Playbacks of a named sound that are still sounding.
    static int Voices(game::AudioManager* am, const std::string& name) {
        int n = 0;
        for (auto& s : am->sounds)
            if (s.name == name)
                for (auto& src : s.sources) n += src ? src->voiceCount() : 0;
        return n;
    }

    game::MonsterStats stats;
    std::vector<std::unique_ptr<SceneObject>> templates;
    std::vector<std::unique_ptr<eng::AudioClip>> clips;
};

}  // namespace levelstest

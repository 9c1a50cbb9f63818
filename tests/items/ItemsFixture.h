// A level built in code for items: physics with one fixed step per frame of 1/32 s, a standing player with a
// follow camera that shakes, tiles placed by hand (trigger boxes with a TilePrefab) and an Almond Water
// template made here.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "game/Register.h"
#include "items/ItemAlmondWater.h"
#include "items/ItemSpawner.h"
#include "maze/TilePrefab.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CameraShake.h"
#include "player/PlayerMovement.h"
#include "support/WorldTest.h"

namespace itemtest {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

constexpr float kDt = 1.0f / 32.0f;
constexpr int kTiles = 3, kPlayerLayer = 7, kItems = 9;

class ItemsTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        game::RegisterAllTypes();
        eng::Random::InitState(5);
        eng::RunReport::Get().BeginScene(1, "Test Level");
        AddPhysics();
        scene = world.CreateScene("Test Level");
        clip = eng::AudioClip::Create("hum", std::vector<float>(2 * 44100, 0.1f), 1);
    }
    SceneObject* MakePlayer(Vec2 at = {0, 0}) {
        SceneObject* p = WorldTest::MakePlayer(at);
        movement = p->GetComponent<game::PlayerMovement>();
        return p;
    }
    static void Teleport(SceneObject* o, Vec2 to) {
        o->SetPosition(to);
        eng::Physics2D::SyncTransforms();
    }
    // A follow camera with the shake on it, and the sound catalogue with the drinking sound.
    void MakeCameraAndSounds() {
        SceneObject* c = world.CreateObject("Main Camera");
        c->tag = "MainCamera";
        c->AddComponent<eng::Camera>();
        c->AddComponent<eng::FollowCamera>();
        shake = c->AddComponent<game::CameraShake>();
        SceneObject* a = world.CreateObject("Audio Manager");
        a->SetActive(false);
        catalogue = a->AddComponent<game::AudioManager>();
        game::Sound drink;
        drink.name = "Item_AlmondWater_Drink";
        drink.clips = {clip.get()};
        catalogue->sounds.push_back(drink);
        a->SetActive(true);
    }
    // A placed tile: a trigger box of `size` on the Tiles layer with a TilePrefab (or a group's).
    game::TilePrefab* AddTile(Vec2 at, float size = 7.5f, bool group = false,
                              const std::string& name = "Tile(Clone)") {
        SceneObject* t = world.CreateObject(name);
        t->layer = kTiles;
        t->SetPosition(at);
        auto* box = t->AddComponent<eng::BoxCollider2D>();
        box->size = {size, size};
        box->isTrigger = true;
        box->Refresh();
        auto* tile = t->AddComponent<game::TilePrefab>();
        tile->isGroupTile = group;
        return tile;
    }

    // The Almond Water template: sprite, trigger, hum, light, a glow child, particles template.
    SceneObject* AlmondWaterTemplate() {
        if (almond) return almond;
        auto root = std::make_unique<SceneObject>("Almond Water");
        root->layer = kItems;
        root->AddComponent<eng::SpriteRenderer>();
        auto* box = root->AddComponent<eng::BoxCollider2D>();
        box->size = {1, 1};
        box->isTrigger = true;
        auto* hum = root->AddComponent<eng::AudioSource>();
        hum->clip = clip.get();
        hum->loop = true;
        hum->volume = 0.8f;
        root->AddComponent<eng::Light2D>();
        root->AdoptChild(std::make_unique<SceneObject>("Glow"));
        auto* item = root->AddComponent<game::ItemAlmondWater>();
        item->speedMultiplierCurve = eng::Curve::Constant(0, 1, 2);
        item->audioFadeInCurve = eng::Curve::Linear(0, 0, 1, 1);
        auto fx = std::make_unique<SceneObject>("Drink Particles");
        item->particles = fx.get();
        almond = root.get();
        templates.push_back(std::move(root));
        templates.push_back(std::move(fx));
        return almond;
    }
    game::ItemAlmondWater* PlaceItem(Vec2 at) {
        return world.Instantiate(AlmondWaterTemplate(), {at.x, at.y, 0}, {0, 0, 0})
            ->GetComponent<game::ItemAlmondWater>();
    }

    eng::Scene* scene = nullptr;
    game::PlayerMovement* movement = nullptr;
    game::CameraShake* shake = nullptr;
    game::AudioManager* catalogue = nullptr;
    SceneObject* almond = nullptr;
    std::unique_ptr<eng::AudioClip> clip;
    std::vector<std::unique_ptr<SceneObject>> templates;
};

}  // namespace itemtest

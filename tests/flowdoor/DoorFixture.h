#pragma once
// A level built in code for the exit door, its spawner and the guide arrow: physics with one fixed step per
// frame of 1/32 s, a standing player (tag "Player", a body, a path requester), a main camera, a tile registry
// fed by hand, a path finder, a door template made here and an arrow object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDataResetter.h"
#include "flow/ExitDoor.h"
#include "flow/ExitDoorArrow.h"
#include "flow/ExitDoorSpawner.h"
#include "game/Register.h"
#include "maze/TileCollection.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "maze/TileTemplate.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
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
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"
#include "support/WorldTest.h"

namespace doortest {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

constexpr float kDt = 1.0f / 32.0f;
constexpr int kWalls = 6, kPlayerLayer = 7, kDoorLayer = 10;
// The levels' camera: orthographic size 7, so at 1280 x 720 the view is 24.9 x 14 units; and the arrow
// prefab's indent.
constexpr float kCameraSize = 7;
constexpr float kArrowIndent = 2;

// The z angle in [0, 360), with 360 read as 0.
inline float Z(const SceneObject* o) {
    float z = eng::math::WrapDegrees(o->localEulerAngles().z);
    return z == 360.0f ? 0.0f : z;
}

class DoorTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        game::RegisterAllTypes();
        eng::Random::InitState(11);
        eng::RunReport::Get().BeginScene(3, "Test Level");
        AddPhysics();
        scene = world.CreateScene("Test Level");
        scene->buildIndex = 3;
        clip = eng::AudioClip::Create("beep", std::vector<float>(4 * 44100, 0.1f), 1);  // 4 s
    }
    // An object whose components are added while it is inactive, so fields can be set before Awake.
    SceneObject* Inactive(const std::string& name) {
        SceneObject* o = world.CreateObject(name);
        o->SetActive(false);
        return o;
    }

    // The shared player with a path requester before its movement.
    SceneObject* MakePlayer(Vec2 at = {0, 0}) {
        SceneObject* p = WorldTest::MakePlayer(at, false);
        p->AddComponent<eng::PathRequester>();
        p->AddComponent<game::PlayerMovement>();
        return p;
    }
    static void Teleport(SceneObject* o, Vec2 to) {
        o->SetPosition(to);
        eng::Physics2D::SyncTransforms();
    }
    eng::Camera* MakeCamera(Vec2 at = {0, 0}) {
        SceneObject* c = world.CreateObject("Main Camera");
        c->tag = "MainCamera";
        c->SetPosition({at.x, at.y, -10});
        auto* cam = c->AddComponent<eng::Camera>();
        cam->orthographicSize = kCameraSize;
        cam->SetPixelSize(1280, 720);
        camera = cam;
        return cam;
    }
    eng::PathFinder* MakePathFinder() {
        auto* f = world.CreateObject("PathFinder")->AddComponent<eng::PathFinder>();
        f->obstacleMask = eng::LayerMask::Only(kWalls);
        pathFinder = f;
        return f;
    }
    game::TileDataManager* Registry() {
        if (!tdm) tdm = world.CreateObject("Tile Data Manager")->AddComponent<game::TileDataManager>();
        return tdm;
    }
    // A placed tile named like a clone of its template, registered (which announces it).
    game::TilePrefab* AddTile(const std::string& name, Vec2 at = {0, 0}, float turn = 0) {
        SceneObject* t = world.CreateObject(name);
        t->SetPosition(at);
        t->SetEulerAngles({0, 0, turn});
        auto* tile = t->AddComponent<game::TilePrefab>();
        Registry()->AddTile(tile);
        return tile;
    }
    // A catalogue whose templates carry the given names.
    game::TileCollection* Catalogue(const std::vector<std::string>& names) {
        auto c = std::make_unique<game::TileCollection>();
        for (auto& n : names) {
            auto root = std::make_unique<SceneObject>(n);
            auto entry = std::make_unique<game::TileTemplate>();
            entry->tilePrefab = root->AddComponent<game::TilePrefab>();
            c->tiles.push_back(entry.get());
            templates.push_back(std::move(root));
            entries.push_back(std::move(entry));
        }
        catalogues.push_back(std::move(c));
        return catalogues.back().get();
    }

    // The door template: trigger and ExitDoor on the root, a solid fourth wall child, a lift sound.
    SceneObject* DoorTemplate() {
        if (doorTemplate) return doorTemplate;
        auto root = std::make_unique<SceneObject>("Exit Door");
        root->layer = kDoorLayer;
        auto* trigger = root->AddComponent<eng::BoxCollider2D>();
        trigger->size = {4, 4};
        trigger->isTrigger = true;
        auto* sfx = root->AddComponent<eng::AudioSource>();
        sfx->clip = clip.get();
        sfx->playOnAwake = false;
        auto wall = std::make_unique<SceneObject>("Fourth Wall");
        wall->layer = kDoorLayer;
        wall->SetLocalPosition({0, -3.75f, 0});
        wall->AddComponent<eng::BoxCollider2D>()->size = {8, 0.5f};
        SceneObject* wallRaw = wall.get();
        root->AdoptChild(std::move(wall));
        auto* door = root->AddComponent<game::ExitDoor>();
        door->tileMask = eng::LayerMask::Only(kWalls);
        door->fourthWall = wallRaw;
        door->elevatorSFX = sfx;
        door->lowpassCurve = eng::Curve::Linear(0, 1, 0.5f, 0);
        doorTemplate = root.get();
        templates.push_back(std::move(root));
        return doorTemplate;
    }
    // A door placed straight from the template (its Start runs on the next frame).
    game::ExitDoor* PlaceDoor(Vec2 at = {0, 0}) {
        SceneObject* d = world.Instantiate(DoorTemplate(), {at.x, at.y, 0}, {0, 0, 0});
        return d->GetComponent<game::ExitDoor>();
    }
    game::ExitDoorSpawner* MakeSpawner(float threshold) {
        Registry();
        SceneObject* o = Inactive("Exit Door Spawner");
        auto* s = o->AddComponent<game::ExitDoorSpawner>();
        s->exitDoor = DoorTemplate();
        s->tilesUntilDoorSpawns = threshold;
        o->SetActive(true);
        spawner = s;
        return s;
    }
    // The arrow: animator with "StartFlash", flash sound, a sprite whose alpha the tests set by hand.
    game::ExitDoorArrow* MakeArrow(float alpha = 0) {
        SceneObject* o = Inactive("Exit Arrow");
        auto* anim = o->AddComponent<eng::Animator>();
        anim->controller = FlashController();
        auto* snd = o->AddComponent<eng::AudioSource>();
        snd->clip = clip.get();
        snd->playOnAwake = false;
        o->AddComponent<eng::SpriteRenderer>()->color.a = alpha;
        auto* a = o->AddComponent<game::ExitDoorArrow>();
        a->player = player;
        a->screenBoundsIndent = kArrowIndent;
        o->SetActive(true);
        arrow = a;
        return a;
    }
    eng::AnimatorController* FlashController() {
        if (!flash) {
            flash = std::make_unique<eng::AnimatorController>();
            eng::AnimatorController::Parameter p;
            p.name = "StartFlash";
            p.kind = eng::AnimatorController::ParamKind::Trigger;
            flash->parameters.push_back(p);
            eng::AnimatorController::State s;
            s.name = "Idle";
            flash->states.push_back(s);
        }
        return flash.get();
    }
    // Every door that exists now.
    std::vector<game::ExitDoor*> Doors() { return world.FindObjectsOfType<game::ExitDoor>(true); }

    eng::Scene* scene = nullptr;
    eng::Camera* camera = nullptr;
    eng::PathFinder* pathFinder = nullptr;
    game::TileDataManager* tdm = nullptr;
    game::ExitDoorSpawner* spawner = nullptr;
    game::ExitDoorArrow* arrow = nullptr;
    SceneObject* doorTemplate = nullptr;
    std::unique_ptr<eng::AudioClip> clip;
    std::unique_ptr<eng::AnimatorController> flash;
    std::vector<std::unique_ptr<SceneObject>> templates;
    std::vector<std::unique_ptr<game::TileTemplate>> entries;
    std::vector<std::unique_ptr<game::TileCollection>> catalogues;
};

}  // namespace doortest

#pragma once
// A world with physics and input, a joystick the tests steer through its bot input, and helpers for walls.
#include <gtest/gtest.h>

#include "platform/app/EngineConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/Register.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"

namespace playertest {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time().Reset();
        eng::EngineConfig cfg;
        cfg.video = eng::EngineConfig::Video::None;
        cfg.audio = false;
        world.AddModule(eng::CreateInputModule(cfg));
        world.AddModule(eng::CreatePhysicsModule(cfg));
        scene = world.CreateScene("Yellow Halls");
        joystickObject = world.CreateObject("Joystick");
        joystick = joystickObject->AddComponent<eng::OnScreenJoystick>();
        joystick->deadZone = 0;
    }
    eng::SceneObject* MakePlayer(eng::Vec2 at = {0, 0}) {
        auto* p = world.CreateObject("Player");
        p->tag = "Player";
        p->SetPosition(at);
        auto* rb = p->AddComponent<eng::Rigidbody2D>();
        rb->bodyType = eng::Rigidbody2D::BodyType::Dynamic;
        auto* col = p->AddComponent<eng::CircleCollider2D>();
        col->radius = 0.4f;
        col->Refresh();
        movement = p->AddComponent<game::PlayerMovement>();
        return p;
    }
    eng::SceneObject* MakeWall(eng::Vec2 centre, eng::Vec2 size, int layer = 0, bool trigger = false) {
        auto* w = world.CreateObject("Wall");
        w->layer = layer;
        w->SetPosition(centre);
        auto* c = w->AddComponent<eng::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        c->Refresh();
        return w;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }
    static constexpr float kDt = 1.0f / 32.0f;
    eng::World world;
    eng::Scene* scene = nullptr;
    eng::SceneObject* joystickObject = nullptr;
    eng::OnScreenJoystick* joystick = nullptr;
    game::PlayerMovement* movement = nullptr;
};

}  // namespace playertest

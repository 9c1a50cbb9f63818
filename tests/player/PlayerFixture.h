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
#include "support/WorldTest.h"

namespace playertest {

// Physics steps at the engine's default fixed time (0.02 s), not once a frame.
class PlayerTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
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
    // The shared player on the default layer.
    eng::SceneObject* MakePlayer(eng::Vec2 at = {0, 0}) {
        eng::SceneObject* p = WorldTest::MakePlayer(at);
        p->layer = 0;
        movement = p->GetComponent<game::PlayerMovement>();
        return p;
    }
    // Walls on the default layer.
    eng::SceneObject* MakeWall(eng::Vec2 centre, eng::Vec2 size, int layer = 0, bool trigger = false) {
        return WorldTest::MakeWall(centre, size, layer, trigger);
    }
    eng::Scene* scene = nullptr;
    eng::SceneObject* joystickObject = nullptr;
    eng::OnScreenJoystick* joystick = nullptr;
    game::PlayerMovement* movement = nullptr;
};

}  // namespace playertest

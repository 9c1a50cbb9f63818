/*
 * Builds and takes down the small world that scene tests run in, with process-wide state reset on
 * both sides of it. The helpers create objects inside that world, so the pointers they return are
 * good until TearDown destroys it.
 */
#include "support/WorldTest.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"
#include "support/ProcessWide.h"

namespace testsupport {

WorldTest::WorldTest() {
    ResetProcessWide();
}

void WorldTest::TearDown() {
    // The reference `world` dangles from here on, so an override that still needs the world must
    // use it before calling this one.
    world_.reset();
    ResetProcessWide();
}

eng::PhysicsModule* WorldTest::AddPhysics() {
    eng::Time().fixedDeltaTime = kDt;
    return static_cast<eng::PhysicsModule*>(world.AddModule(eng::CreatePhysicsModule({})));
}

eng::SceneObject* WorldTest::MakeWall(eng::Vec2 centre, eng::Vec2 size, int layer, bool trigger) {
    eng::SceneObject* w = world.CreateObject(trigger ? "Area" : "Wall");
    w->layer = layer;
    w->SetPosition(centre);
    auto* c = w->AddComponent<eng::BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    // Comes after size and isTrigger have their final values.
    c->Refresh();
    return w;
}

eng::SceneObject* WorldTest::MakePlayer(eng::Vec2 at, bool movement) {
    eng::SceneObject* p = world.CreateObject("Player");
    p->tag = "Player";
    p->layer = kPlayerLayer;
    p->SetPosition(at);
    p->AddComponent<eng::Rigidbody2D>();
    p->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
    if (movement) p->AddComponent<game::PlayerMovement>();
    player = p;
    return p;
}

}  // namespace testsupport

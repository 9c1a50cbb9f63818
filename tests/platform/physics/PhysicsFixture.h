#pragma once
// A world with the physics module, a fixed step of 1/32 s (one step per test frame), helpers that make walls,
// triggers and agents, and a behaviour that records physics callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/WorldTest.h"

namespace phystest {

using eng::Vec2;

// Writes "Enter <other object>", "Exit <other object>" and "Hit <other object>" into `log`.
// `shared`, when set, gets the same lines prefixed with the listener's object name (it outlives the object).
class Listener : public eng::Behaviour {
public:
    void OnTriggerEnter2D(eng::Collider2D* other) override {
        Write("Enter " + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(eng::Collider2D* other) override { Write("Exit " + other->gameObject()->name); }
    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        Write("Hit " + c.gameObject->name);
        hits.push_back(c);
    }
    void Write(const std::string& line) {
        log.push_back(line);
        if (shared) shared->push_back(gameObject()->name + ": " + line);
    }
    std::vector<std::string>* shared = nullptr;
    std::vector<std::string> log;
    std::vector<eng::Collision2D> hits;
    std::function<void(eng::Collider2D*)> onEnter;
};

class PhysicsTest : public testsupport::WorldTest {
protected:
    static constexpr int kTiles = 3;
    static constexpr int kMonsters = 8;

    void SetUp() override {
        physics = AddPhysics();
        scene = world.CreateScene("Test");
    }

    eng::SceneObject* Node(const std::string& name, Vec2 pos, int layer = 0,
                           eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = world.CreateObject(name, parent);
        o->layer = layer;
        o->SetPosition({pos.x, pos.y, 0});
        return o;
    }
    eng::BoxCollider2D* AddBox(eng::SceneObject* o, Vec2 size, bool trigger = false, Vec2 offset = {}) {
        auto* c = o->AddComponent<eng::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        c->offset = offset;
        c->Refresh();
        return c;
    }
    eng::CircleCollider2D* AddCircle(eng::SceneObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<eng::CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        c->Refresh();
        return c;
    }
    template <class T>
    T* AddPoints(eng::SceneObject* o, std::vector<Vec2> points, bool trigger = false) {
        auto* c = o->AddComponent<T>();
        c->points = std::move(points);
        c->isTrigger = trigger;
        c->Refresh();
        return c;
    }
    // A static box on the wall layer.
    eng::SceneObject* Wall(const std::string& name, Vec2 pos, Vec2 size, int layer = kWalls,
                           bool trigger = false) {
        eng::SceneObject* o = Node(name, pos, layer);
        AddBox(o, size, trigger);
        return o;
    }
    // A dynamic circle body with a Listener.
    eng::SceneObject* Agent(const std::string& name, Vec2 pos, float radius = 0.5f, int layer = kMonsters) {
        eng::SceneObject* o = Node(name, pos, layer);
        o->AddComponent<eng::Rigidbody2D>();
        AddCircle(o, radius);
        o->AddComponent<Listener>();
        return o;
    }
    static eng::Rigidbody2D* Body(eng::SceneObject* o) { return o->GetComponent<eng::Rigidbody2D>(); }
    static Listener* Log(eng::SceneObject* o) { return o->GetComponent<Listener>(); }
    static std::vector<std::string> Names(const std::vector<eng::Collider2D*>& cs) {
        std::vector<std::string> r;
        for (auto* c : cs) r.push_back(c->gameObject()->name);
        return r;
    }

    eng::PhysicsModule* physics = nullptr;
    eng::Scene* scene = nullptr;
};

}  // namespace phystest

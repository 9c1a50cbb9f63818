#pragma once
// A physics body on its object: dynamic or kinematic, with velocity, linear drag and mass. Agents never sleep
// (a sleeping body misses trigger contacts). Content type "Rigidbody2D": fields "bodyType" ("Dynamic",
// "Kinematic", "Static"), "mass", "linearDrag", "gravityScale", "freezeRotation".
// The colliders on its object and below it (down to the next body) move with it; while the body is disabled
// they are out of the simulation with it. After each physics step the
// body's position (and its angle unless rotation is frozen) is written back to the node; moving the node
// yourself teleports the body before the next step or query. Units: world units, seconds, kilograms.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

class Rigidbody2D : public Behaviour {
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float linearDrag = 0;
    float gravityScale = 0;
    bool freezeRotation = true;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;

    // The body's position (the node's while there is no simulation).
    Vec2 position() const;
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Moves the body to `p` during the next step; solid colliders stop it on the way. The velocity needed for
    // that one step is set (allowing for the drag) and the previous velocity is restored after it; forces
    // added for that step are dropped. The last call before a step wins. A step moves a body at most 2 units
    // (Box2D's limit); set the node's position to teleport.
    void MovePosition(Vec2 p);
    // A continuous force (newtons) applied over the next step: velocity += force / mass * dt, then the drag
    // damps it: v = (v + dt * F / m) / (1 + dt * linearDrag). Forces added before one step add up.
    void AddForce(Vec2 force);
    void SetLinearDrag(float d);
    void SetMass(float m);
    void SetBodyType(BodyType t);

    struct Impl;
    Rigidbody2D();
    ~Rigidbody2D() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_ = nullptr;
};

}  // namespace eng

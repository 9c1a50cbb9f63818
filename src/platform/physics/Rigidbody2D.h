#pragma once
// A physics body on its object: dynamic or kinematic, with velocity, linear drag and mass. Agents never sleep
// (a sleeping body misses trigger contacts). Content type "Rigidbody2D": fields "bodyType" ("Dynamic",
// "Kinematic", "Static"), "mass", "linearDrag", "gravityScale", "freezeRotation".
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

    Vec2 position() const;
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Moves a dynamic body to `p` during the next step; solid colliders stop it on the way.
    void MovePosition(Vec2 p);
    // A force applied over the next step (continuous force, newtons).
    void AddForce(Vec2 force);
    void SetLinearDrag(float d);
    void SetMass(float m);

    struct Impl;
    Rigidbody2D();
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Impl* impl() const { return impl_.value; }

private:
    NoCopy<Impl*> impl_;
};

}  // namespace eng

/*
 * Forwards the behaviour's life cycle and setters to the physics world that simulates it. Impl
 * links the two sides: it holds the world, the Box2D body and the requests waiting for a step.
 * Without a body, reads and moves fall back to the node or to stored values.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Fields.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {
Rigidbody2D::Rigidbody2D() {
    impl_ = new Impl(this);
}
Rigidbody2D::~Rigidbody2D() {
    // DestroyBody works on the Impl by reference, so it has to run before the delete.
    if (impl_->world) impl_->world->DestroyBody(*impl_, false);
    delete impl_;
}

void Rigidbody2D::Fields(FieldVisitor& v) {
    v.Enum("bodyType", bodyType, {"Dynamic", "Kinematic", "Static"});
    v("mass", mass);
    v("linearDrag", linearDrag);
    v("gravityScale", gravityScale);
    v("freezeRotation", freezeRotation);
}

std::string Rigidbody2D::Validate() const {
    // Negated so that NaN is rejected too: mass > 0 is false for it, while mass <= 0 would let it
    // through.
    if (!(mass > 0)) return "mass: must be greater than 0";
    if (mass < 1e-6f)
        return "mass: must be at least 0.000001";  // a tinier one has no finite inverse in Box2D
    if (!(linearDrag >= 0)) return "linearDrag: must not be negative";
    return {};
}

void Rigidbody2D::Awake() {
    gameObject()->SetNotifyTransform(true);
}

void Rigidbody2D::OnEnable() {
    gameObject()->SetNotifyTransform(true);
    // A world the body already belongs to wins over the current one; with neither, the body stays
    // unsimulated.
    if (PhysicsWorld* w = impl()->world ? impl()->world : PhysicsWorld::Current()) w->EnableBody(*impl());
}

void Rigidbody2D::OnDisable() {
    if (impl()->world) impl()->world->DisableBody(*impl());
}

void Rigidbody2D::OnDestroy() {
    if (impl()->world) impl()->world->DestroyBody(*impl());
}

Vec2 Rigidbody2D::position() const {
    if (impl()->world)
        impl()->world->SyncTransforms();  // a node moved since the last step teleports the body
    if (b2Body* b = impl()->body) return {b->GetPosition().x, b->GetPosition().y};
    return gameObject() ? gameObject()->position().xy() : Vec2{};
}

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = impl()->body) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return impl()->velocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Stored even when a body exists, because velocity() returns this copy whenever there is none.
    impl()->velocity = v;
    if (b2Body* b = impl()->body) b->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::MovePosition(Vec2 p) {
    if (!impl()->body) {
        // No simulation: the node simply goes there.
        if (gameObject()) gameObject()->SetPosition({p.x, p.y, gameObject()->position().z});
        // Returning here leaves no pending move behind for a body that appears later.
        return;
    }
    impl()->hasMove = true;
    impl()->moveTarget = {p.x, p.y};
}

void Rigidbody2D::AddForce(Vec2 force) {
    impl()->pendingForce += b2Vec2(force.x, force.y);
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag = d;
    if (b2Body* b = impl()->body) b->SetLinearDamping(d);
}

void Rigidbody2D::SetMass(float m) {
    mass = m;
    if (impl()->world) impl()->world->ApplyMass(*impl());
}

void Rigidbody2D::SetBodyType(BodyType t) {
    bodyType = t;
    // Relies on a body existing only while world is set, hence no separate test of world.
    if (impl()->body) impl()->world->SetBodyType(*impl(), t);
}

}  // namespace eng

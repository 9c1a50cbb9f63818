/*
 * Runs one Box2D world and keeps it and the scene's nodes in line, in both directions. A collider
 * becomes fixtures on the nearest body at or above its node, or else on a shared static body. Step
 * applies moved nodes and queued moves and forces, runs the simulation, writes poses back and then
 * delivers contacts. Box2D's contact callbacks just update a table of collider pairs, so
 * behaviours hear of them outside the simulation step. Changes also raise per-layer generation
 * numbers and update the grid and the outline store, which must follow the fixtures.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsModule.h"

namespace eng {
namespace {

// The two cache values belong together: Current trusts the cached simulation while the world
// matches, and the destructor clears both when the cached simulation goes.
World* g_cachedWorld = nullptr;
PhysicsWorld* g_cached = nullptr;
// The clock of every world's layer generations: it only grows.
uint64_t g_generationClock = 0;

// Collider placements closer than this are the same: re-parenting with the world position kept, or writing a
// body back to its node, must not rebuild fixtures. Linear parts absolutely; translations relative to the
// node's distance from the origin (a few float steps).
constexpr float kSameLinear = 1e-5f;
constexpr float kSameTranslation = 1e-6f;

// At (100, 50) this gives 1e-6 * 151, about 0.00015 units; near the origin it stays close to 1e-6.
float TranslationTolerance(Vec2 at) {
    return kSameTranslation * (1 + std::fabs(at.x) + std::fabs(at.y));
}

bool Close(float x, float y, float tol) {
    return std::fabs(x - y) <= tol;
}

// Takes the direction of the transformed x axis, so a positive scale cancels out: (s cos, s sin)
// has the same angle for any s > 0.
float AngleOf(const Xf2& m) {
    return math::Atan2(m.c, m.a);
}

// Behaviours being switched off or destroyed hear nothing more.
bool Receives(const Behaviour* b) {
    return b && b->isActiveAndEnabled() && !b->IsDestroyPending();
}

}  // namespace

// Xf2
// ----------------------------------------------------------------------------------------------------------

float Xf2::MaxScale() const {
    // The lengths of the two columns, which are the images of the unit x and y axes.
    return std::max(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d));
}

bool Xf2::Near(const Xf2& o, float eps, float tolT) const {
    return Close(a, o.a, eps) && Close(b, o.b, eps) && Close(c, o.c, eps) && Close(d, o.d, eps) &&
           Close(tx, o.tx, tolT) && Close(ty, o.ty, tolT);
}

Xf2 Xf2::OfNode(const SceneObject& o) {
    const Affine& m = o.LocalToWorld();
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.t.x, m.t.y};
}

// Applies the inverse of the body's pose to the node's matrix. With the body at (10, 0) turned by
// 90 degrees and the node at (10, 2), dx = 0 and dy = 2, so the translation becomes (2, 0).
Xf2 Xf2::RelativeTo(const b2Transform& body, const Xf2& n) {
    float cs = body.q.c, sn = body.q.s;
    float dx = n.tx - body.p.x, dy = n.ty - body.p.y;
    return {cs * n.a + sn * n.c,  cs * n.b + sn * n.d, -sn * n.a + cs * n.c,
            -sn * n.b + cs * n.d, cs * dx + sn * dy,   -sn * dx + cs * dy};
}

// World
// --------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)), owner_(World::Current()) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetAllowSleeping(false);
    // Starting from the shared clock makes this world's numbers larger than those an earlier world
    // gave out, so a number saved from that one cannot match here.
    base_ = ++g_generationClock;
    layerGeneration_.fill(base_);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
    // Components that outlive the module (none in a normal shutdown) must not touch the dead world.
    for (Collider2D::Impl* c : colliders_) {
        c->world = nullptr;
        c->body = nullptr;
        c->rb = nullptr;
        c->fixtures.clear();
        c->filed = 0;
        c->pairs = 0;
    }
    for (Rigidbody2D::Impl* r : created_) {
        r->world = nullptr;
        r->body = nullptr;
        r->enabled = false;
        r->attached.clear();
    }
    if (g_cached == this) {
        g_cached = nullptr;
        g_cachedWorld = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (w == g_cachedWorld && g_cached) return g_cached;
    auto* m = w->GetModule<PhysicsModule>();
    // A world without the module is not cached, so a module added later is still found.
    if (!m) return nullptr;
    g_cachedWorld = w;
    g_cached = &m->Simulation();
    return g_cached;
}

// Generations
// --------------------------------------------------------------------------------------------------

uint64_t PhysicsWorld::Generation(LayerMask mask) const {
    // The maximum is enough: a touch writes a value above all earlier ones, so touching any layer
    // of the mask raises the result.
    uint64_t g = base_;
    for (int layer = 0; layer < int(layerGeneration_.size()); ++layer)
        if (mask.Contains(layer)) g = std::max(g, layerGeneration_[size_t(layer)]);
    return g;
}

void PhysicsWorld::Touch(int layer) {
    if (layer >= 0 && layer < int(layerGeneration_.size()))
        layerGeneration_[size_t(layer)] = ++g_generationClock;
}

// Both layers: an object's layer set by assignment is only noticed here, and its old layer lost the collider.
void PhysicsWorld::Touch(Collider2D::Impl& c) {
    Touch(c.layer);
    c.layer = c.owner->gameObject()->layer;
    Touch(c.layer);
    outlines_.Refresh(c.outline, c);
}

void PhysicsWorld::TouchAttached(const Rigidbody2D::Impl& r) {
    for (Collider2D::Impl* c : r.attached) Touch(*c);
}

// For changes whose layer cannot be told: it invalidates what callers remember for any layer.
void PhysicsWorld::TouchAll() {
    layerGeneration_.fill(++g_generationClock);
}

// A pair whose contacts have ended can stay in the table at count 0 until it is settled, so the
// table's size would be too high.
size_t PhysicsWorld::TouchingPairCount() const {
    size_t n = 0;
    for (auto& [k, p] : pairs_)
        if (p.count > 0) ++n;
    return n;
}

// Colliders
// ----------------------------------------------------------------------------------------------------

Rigidbody2D::Impl* PhysicsWorld::FindBodyFor(const Collider2D& c) const {
    // The nearest body wins, starting at the collider's own node. Skipping a dying body is what
    // lets DestroyBody rehome its colliders to a body further up or to a static one.
    for (const SceneObject* o = c.gameObject(); o; o = o->Parent())
        for (auto& comp : o->Components())
            if (auto* rb = detail::ComponentAs<Rigidbody2D>(comp.get()))
                if (!rb->impl()->dying && (!rb->impl()->world || rb->impl()->world == this))
                    return rb->impl();
    return nullptr;
}

void PhysicsWorld::EnableCollider(Collider2D::Impl& c) {
    c.world = this;
    c.index = colliders_.size();
    colliders_.push_back(&c);
    NodeEntry& node = nodes_[c.owner->gameObject()];
    c.nextOnNode = nullptr;
    if (node.last)
        node.last->nextOnNode = &c;
    else
        node.first = &c;
    node.last = &c;
    // The outline id must exist before Attach, which files the fixtures in the grid under it.
    c.outline = outlines_.Add();
    Attach(c);
    // Set before Touch so that the layer left in `c` from before is not raised as well.
    c.layer = c.owner->gameObject()->layer;
    Touch(c);
}

void PhysicsWorld::Unregister(Collider2D::Impl& c) {
    // Fills the gap with the last collider, so removal takes constant time but the list keeps no
    // order. When c is itself the last, both lines assign it to itself.
    colliders_.back()->index = c.index;
    colliders_[c.index] = colliders_.back();
    colliders_.pop_back();
    auto it = nodes_.find(c.owner->gameObject());
    if (it != nodes_.end()) {
        NodeEntry& node = it->second;
        Collider2D::Impl* before = nullptr;
        for (Collider2D::Impl* x = node.first; x && x != &c; x = x->nextOnNode) before = x;
        if (before)
            before->nextOnNode = c.nextOnNode;
        else if (node.first == &c)
            node.first = c.nextOnNode;
        if (node.last == &c) node.last = before;
        // The entry is shared by the node's colliders and its body, so it goes once both are gone.
        if (!node.first && !node.rb) nodes_.erase(it);
    }
    c.nextOnNode = nullptr;
    c.world = nullptr;
    outlines_.Remove(c.outline);
    c.outline = 0;
}

// Touch comes first while the collider is still registered and has its outline. Detach then
// destroys the fixtures, and the pairs are flushed last, so exit callbacks run with the collider
// already out of every list. In a scene that is unloading the pairs are dropped without exits.
void PhysicsWorld::DisableCollider(Collider2D::Impl& c) {
    bool notify = !unloading_.contains(c.owner->gameObject()->GetScene());
    Touch(c);
    Detach(c);
    Unregister(c);
    FlushPairsOf(c, notify);
}

void PhysicsWorld::ForgetCollider(Collider2D::Impl& c) {
    TouchAll();  // its object may be half destroyed: its layer is not read
    Detach(c);
    Unregister(c);
    FlushPairsOf(c, false);
}

void PhysicsWorld::Attach(Collider2D::Impl& c) {
    if (Rigidbody2D::Impl* r = FindBodyFor(*c.owner)) {
        c.rb = r;
        c.body = EnsureBody(*r);
        r->attached.push_back(&c);
    } else {
        c.rb = nullptr;
        c.body = TakeStaticBody();
    }
    BuildFixtures(c);
    // Creating fixtures with a density makes Box2D recompute the body's mass, so the wanted mass
    // is set again.
    if (c.rb) ApplyMass(*c.rb);
}

void PhysicsWorld::Detach(Collider2D::Impl& c) {
    if (!c.body) return;
    // The grid gives up its record while the fixtures it was filed with still exist.
    Unfile(c);
    for (b2Fixture* f : c.fixtures) c.body->DestroyFixture(f);
    if (!c.rb) {
        ReleaseStaticBody(c.body);
    } else {
        std::erase(c.rb->attached, &c);
        ApplyMass(*c.rb);
    }
    c.fixtures.clear();
    c.body = nullptr;
    c.rb = nullptr;
}

// Expects c.body to be set and c.fixtures to be empty. Shapes are built relative to the body, so
// they stay right while the body moves.
void PhysicsWorld::BuildFixtures(Collider2D::Impl& c) {
    Xf2 node = Xf2::OfNode(*c.owner->gameObject());
    Xf2 m = c.rb ? Xf2::RelativeTo(c.body->GetTransform(), node) : node;  // pool bodies sit at the origin
    // The shape lists are a member reused between calls, which saves allocations.
    ShapeSet& shapes = shapes_;
    shapes.polygons.clear();
    shapes.circles.clear();
    shapes.edges.clear();
    BuildShapes(*c.owner, m, shapes);
    b2FixtureDef def;
    def.friction = 0;  // agents slide along walls instead of sticking to them
    def.restitution = 0;
    def.density = c.rb ? 1.0f : 0.0f;  // scaled to the body's mass afterwards
    def.isSensor = c.owner->isTrigger;
    // The contact callbacks cast this back, so the Impl must keep its address for as long as the
    // fixtures exist.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& s) {
        def.shape = &s;
        c.fixtures.push_back(c.body->CreateFixture(&def));
    };
    for (auto& s : shapes.polygons) add(s);
    for (auto& s : shapes.circles) add(s);
    for (auto& s : shapes.edges) add(s);
    // SyncCollider compares against this placement to decide whether the fixtures must be built
    // anew.
    c.built = m;
    File(c);
}

// Fixtures on a disabled body are out of Box2D's broad phase, and so out of the grid.
void PhysicsWorld::File(Collider2D::Impl& c) {
    // A nonzero `filed` means already in the grid, so calling again does no harm; EnableBody
    // relies on that.
    if (!c.body || !c.body->IsEnabled() || c.filed) return;
    c.filed = grid_.Insert(c.fixtures, c.outline);
}

void PhysicsWorld::Unfile(Collider2D::Impl& c) {
    grid_.Remove(c.filed);
    c.filed = 0;
}

// Box2D's bounds of a body that moved in a step still hold where it was before, until the next step: every
// refile counts as a change.
void PhysicsWorld::Refile(const Rigidbody2D::Impl& r) {
    for (const Collider2D::Impl* c : r.attached) grid_.Update(c->filed);
    TouchAttached(r);
}

// Slots before firstFree_ are full, so the search need not look back. ReleaseStaticBody keeps this
// true by moving firstFree_ down to the slot it freed, and emptied bodies stay for reuse.
b2Body* PhysicsWorld::TakeStaticBody() {
    while (firstFree_ < statics_.size() && statics_[firstFree_].colliders >= kCollidersPerStaticBody)
        ++firstFree_;
    if (firstFree_ == statics_.size()) {
        b2BodyDef def;
        def.type = b2_staticBody;
        // Slot number plus one; ReleaseStaticBody subtracts it again to find the slot.
        def.userData.pointer = statics_.size() + 1;
        statics_.push_back({world_.CreateBody(&def), 0});
    }
    ++statics_[firstFree_].colliders;
    return statics_[firstFree_].body;
}

void PhysicsWorld::ReleaseStaticBody(b2Body* b) {
    size_t slot = b->GetUserData().pointer - 1;
    --statics_[slot].colliders;
    firstFree_ = std::min(firstFree_, slot);
}

// Pairs are not flushed here. Destroying the fixtures takes a touching pair to count 0, but if the
// new fixtures touch again in the next step, Settle finds it touching and already reported, and no
// second enter goes out.
void PhysicsWorld::RebuildCollider(Collider2D::Impl& c) {
    Touch(c);
    if (!c.body) return;
    Unfile(c);
    for (b2Fixture* f : c.fixtures) c.body->DestroyFixture(f);
    c.fixtures.clear();
    BuildFixtures(c);
    if (c.rb) ApplyMass(*c.rb);
}

void PhysicsWorld::Rehome(Collider2D::Impl& c) {
    Touch(c);
    Detach(c);
    Attach(c);
    outlines_.Refresh(c.outline, c);  // on a body now, or no longer
}

// Bodies
// -------------------------------------------------------------------------------------------------------

b2Body* PhysicsWorld::EnsureBody(Rigidbody2D::Impl& r) {
    // Called both when a collider attaches and when the body is enabled, whichever comes first;
    // later calls return the same body.
    if (r.body) return r.body;
    const Rigidbody2D& rb = *r.owner;
    SceneObject* go = rb.gameObject();
    Xf2 m = Xf2::OfNode(*go);
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = {m.tx, m.ty};
    def.angle = AngleOf(m);
    def.linearVelocity = {r.velocity.x, r.velocity.y};
    def.linearDamping = rb.linearDrag;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    def.allowSleep = false;  // a sleeping body misses sensor contacts and SetTransform does not wake it
    def.awake = true;
    def.enabled = r.enabled;  // a collider may come first: the body waits for its own OnEnable
    r.body = world_.CreateBody(&def);
    r.world = this;
    created_.insert(&r);
    // Recording the pose and version just used keeps the next SyncBody from placing the body again
    // and WriteBack from writing an unmoved one.
    r.syncedVersion = go->TransformVersion();
    r.lastPos = def.position;
    r.lastAngle = def.angle;
    ApplyMass(r);
    return r.body;
}

// Starts from what the fixtures give at density 1 and scales it to the wanted mass; a mass of zero
// or less counts as 1. Fixtures of mass 4 on a body with mass 2 have their inertia halved. This
// must follow each change of fixtures or body type, because Box2D then computes its own values.
void PhysicsWorld::ApplyMass(Rigidbody2D::Impl& r) {
    if (!r.body || r.body->GetType() != b2_dynamicBody) return;
    r.body->ResetMassData();
    b2MassData md;
    r.body->GetMassData(&md);
    float mass = r.owner->mass > 0 ? r.owner->mass : 1.0f;
    if (md.mass > 0) {
        md.I *= mass / md.mass;  // same as choosing the density that gives `mass`
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        // Without inertia from fixtures, Box2D takes the inverse as 0, so torques do not turn the
        // body.
        md.I = 0;
    }
    r.body->SetMassData(&md);
}

void PhysicsWorld::SetBodyType(Rigidbody2D::Impl& r, Rigidbody2D::BodyType t) {
    if (!r.body) return;
    r.body->SetType(ToB2(t));
    ApplyMass(r);
    TouchAttached(r);
}

void PhysicsWorld::EnableBody(Rigidbody2D::Impl& r) {
    EnsureBody(r);
    r.body->SetEnabled(true);
    // Must follow SetEnabled, since File passes over colliders whose body is disabled.
    for (Collider2D::Impl* c : r.attached) File(*c);
    TouchAttached(r);
    // Set before the colliders are synced, because SyncCollider skips those on a disabled body.
    r.enabled = true;
    SceneObject* go = r.owner->gameObject();
    nodes_[go].rb = &r;
    if (std::find(bodies_.begin(), bodies_.end(), &r) == bodies_.end()) bodies_.push_back(&r);
    SyncBody(r);
    // Colliders that waited on the disabled body catch up with their nodes; colliders below that were enabled
    // before this body existed (static until now) move onto it.
    auto attached = r.attached;
    for (Collider2D::Impl* c : attached) SyncCollider(*c);
    for (Collider2D* c : go->GetComponentsInChildren<Collider2D>()) {
        Collider2D::Impl* ci = c->impl();
        if (ci->world == this && FindBodyFor(*c) != ci->rb) Rehome(*ci);
    }
}

// The colliders stay attached, and the body and its fixtures are kept, so enabling it again needs
// no rebuild unless nodes moved meanwhile. A queued move or force is dropped.
void PhysicsWorld::DisableBody(Rigidbody2D::Impl& r, bool notify) {
    notify = notify && !unloading_.contains(r.owner->gameObject()->GetScene());
    r.enabled = false;
    r.hasMove = false;
    r.pendingForce.SetZero();
    std::erase(bodies_, &r);
    auto it = nodes_.find(r.owner->gameObject());
    if (it != nodes_.end() && it->second.rb == &r) {
        it->second.rb = nullptr;
        if (!it->second.first) nodes_.erase(it);
    }
    if (!r.body) return;
    TouchAttached(r);
    r.body->SetEnabled(false);  // ends every contact of its fixtures at once
    for (Collider2D::Impl* c : r.attached) Unfile(*c);
    // A copy, because the exit callbacks sent by FlushPairsOf may attach or detach colliders.
    auto attached = r.attached;
    for (Collider2D::Impl* c : attached) FlushPairsOf(*c, notify);
}

void PhysicsWorld::DestroyBody(Rigidbody2D::Impl& r, bool notify) {
    if (r.enabled) DisableBody(r, notify);
    // Set before Rehome so that FindBodyFor passes this body over. The Box2D body goes last, since
    // Rehome still destroys fixtures on it.
    r.dying = true;
    auto attached = r.attached;
    for (Collider2D::Impl* c : attached) Rehome(*c);
    if (r.body) world_.DestroyBody(r.body);
    r.body = nullptr;
    r.attached.clear();
    created_.erase(&r);
    r.world = nullptr;
}

// Transform sync
// -----------------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    if (!owner_) return;
    // Takes the list over, so a node is handled once per move; later moves are left for the next
    // call.
    std::vector<SceneObject*> moved = owner_->TakeMovedObjects();
    if (moved.empty()) return;
    // Bodies first: colliders below a moved body are placed relative to it.
    for (SceneObject* o : moved) {
        auto it = nodes_.find(o);
        if (it != nodes_.end() && it->second.rb && it->second.rb->enabled) SyncBody(*it->second.rb);
    }
    for (SceneObject* o : moved) {
        auto it = nodes_.find(o);
        if (it == nodes_.end()) continue;
        // Syncing moves a collider's fixtures but never takes it off its node. Its shape follows the node
        // even where the fixtures stay (a move within the tolerance), and a node whose destruction is pending
        // comes here too: either way it counts as a change.
        for (Collider2D::Impl* c = it->second.first; c; c = c->nextOnNode) {
            Touch(*c);
            SyncCollider(*c);
        }
    }
}

void PhysicsWorld::SyncBody(Rigidbody2D::Impl& r) {
    SceneObject* go = r.owner->gameObject();
    // The version tells a node moved by others from one that WriteBack moved itself, which records
    // the version it leaves behind.
    if (!r.body || go->TransformVersion() == r.syncedVersion) return;
    Xf2 m = Xf2::OfNode(*go);
    b2Vec2 p{m.tx, m.ty};
    float angle = AngleOf(m);
    // A move that leaves position and angle as they were, such as a change of scale, does not
    // reposition the body; its colliders are compared separately.
    if (p != r.body->GetPosition() || angle != r.body->GetAngle()) {
        r.body->SetTransform(p, angle);
        Refile(r);
    }
    r.syncedVersion = go->TransformVersion();
    r.lastPos = p;
    r.lastAngle = angle;
}

void PhysicsWorld::SyncCollider(Collider2D::Impl& c) {
    if (!c.body) return;
    if (FindBodyFor(*c.owner) != c.rb) {
        Rehome(c);  // re-parented onto or off a body
        return;
    }
    if (c.rb && !c.rb->enabled) return;  // out of the simulation; placed again when the body comes back
    Xf2 node = Xf2::OfNode(*c.owner->gameObject());
    Xf2 m = c.rb ? Xf2::RelativeTo(c.body->GetTransform(), node) : node;
    // Measured from the node's world position even for a collider on a body, because the rounding
    // error grows with the world coordinates the relative placement was computed from.
    if (!m.Near(c.built, kSameLinear, TranslationTolerance({node.tx, node.ty}))) RebuildCollider(c);
}

// Stepping
// -----------------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    world_.SetGravity({Physics2D::gravity.x, Physics2D::gravity.y});
    struct Restore {
        b2Body* body;
        b2Vec2 velocity;
    };
    std::vector<Restore> restore;
    for (Rigidbody2D::Impl* r : bodies_) {
        b2Body* b = r->body;
        if (!b || b->GetType() == b2_staticBody) continue;
        if (r->hasMove && dt > 0) {
            // The velocity from before the move comes back after the step, so a queued move leaves
            // no momentum behind.
            restore.push_back({b, b->GetLinearVelocity()});
            // To cover 0.1 units in a step of 0.02 the speed is 5. With a damping of 2 it becomes
            // 5 * 1.04 = 5.2, which Box2D divides by 1.04 again.
            b2Vec2 v = (1.0f / dt) * (r->moveTarget - b->GetPosition());
            // Box2D damps before it integrates the position: pre-scale so the body lands on the target.
            if (b->GetType() == b2_dynamicBody) v *= 1.0f + dt * b->GetLinearDamping();
            b->SetLinearVelocity(v);
        } else if (r->pendingForce.x != 0 || r->pendingForce.y != 0) {
            b->ApplyForceToCenter(r->pendingForce, true);
        }
        // A move or force lasts one step. When both are queued the move wins and the force is
        // discarded.
        r->hasMove = false;
        r->pendingForce.SetZero();
    }
    inStep_ = true;
    world_.Step(dt, 8, 3);
    inStep_ = false;
    for (Rigidbody2D::Impl* r : bodies_) Refile(*r);
    for (auto& x : restore) x.body->SetLinearVelocity(x.velocity);
    // Nodes are written before the callbacks go out, so behaviours see the positions after the
    // step.
    WriteBack();
    Dispatch();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D::Impl* r : bodies_) {
        b2Body* b = r->body;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        // With rotation frozen, a differing body angle is not written to the node.
        bool turned = !r->owner->freezeRotation && a != r->lastAngle;
        // Leaving an unmoved body's node alone keeps its transform version, and so avoids needless
        // syncing.
        if (p == r->lastPos && !turned) continue;
        SceneObject* go = r->owner->gameObject();
        // The simulation knows x, y and one angle; the node's depth and its other two angles are
        // carried over.
        Vec3 cur = go->position();
        if (turned) {
            Vec3 e = go->eulerAngles();
            go->SetPositionAndEuler({p.x, p.y, cur.z}, {e.x, e.y, a * math::kRad2Deg});
        } else {
            go->SetPosition({p.x, p.y, cur.z});
        }
        r->lastPos = p;
        r->lastAngle = a;
        r->syncedVersion = go->TransformVersion();  // the node now matches: no teleport at the next sync
        TouchAttached(*r);
    }
}

// Contacts
// -----------------------------------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<Collider2D::Impl*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D::Impl*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    // Reads the objects' layers as they are now, not the copy in the collider, so a layer set by
    // assignment counts here without a refresh.
    return !CollisionMatrix::Ignores(a->owner->gameObject()->layer, b->owner->gameObject()->layer);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* ia = reinterpret_cast<Collider2D::Impl*>(fa->GetUserData().pointer);
    auto* ib = reinterpret_cast<Collider2D::Impl*>(fb->GetUserData().pointer);
    if (!ia || !ib || ia == ib) return;
    // Box2D may hand over the fixtures in either order. Sorting by serial gives the two colliders
    // one key, and the fixtures are swapped along so that points and velocities stay on the right
    // side.
    bool flip = ia->serial > ib->serial;
    if (flip) {
        std::swap(ia, ib);
        std::swap(fa, fb);
    }
    PairKey k{ia->serial, ib->serial};
    auto [it, fresh] = pairs_.try_emplace(k);
    Pair& p = it->second;
    if (fresh) {
        p.ia = ia;
        p.ib = ib;
        p.a = ia->owner;
        p.b = ib->owner;
        ++ia->pairs;
        ++ib->pairs;
    }
    // `count` is the number of touching fixture pairs. A collider made of two convex pieces
    // resting on one box reaches 2 but is entered once, with the points of the first contact.
    if (p.count++ > 0) return;
    p.sensor = fa->IsSensor() || fb->IsSensor();
    p.points.clear();
    // Points, normal and velocities are copied now, because the contact may have changed or gone
    // by the time callbacks run.
    if (!p.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from its fixture A to B; after a swap it is negated so that it
        // points from p.a to p.b.
        b2Vec2 n = flip ? -wm.normal : wm.normal;
        int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i) p.points.push_back({{wm.points[i].x, wm.points[i].y}, {n.x, n.y}});
        p.normal = {n.x, n.y};
        b2Vec2 at = count > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
        p.velA = {va.x, va.y};
        p.velB = {vb.x, vb.y};
    }
    MarkDirty(k, p);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    auto* ia = reinterpret_cast<Collider2D::Impl*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* ib = reinterpret_cast<Collider2D::Impl*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!ia || !ib || ia == ib) return;
    PairKey k{std::min(ia->serial, ib->serial), std::max(ia->serial, ib->serial)};
    auto it = pairs_.find(k);
    // FlushPairsOf may already have set the count to 0 or erased the pair; going below zero would
    // break the touching test.
    if (it == pairs_.end() || it->second.count == 0) return;
    if (--it->second.count == 0) MarkDirty(k, it->second);
}

void PhysicsWorld::MarkDirty(const PairKey& k, Pair& p) {
    // The epoch is renewed even when the pair is already listed, so Settle can tell that it
    // changed during a dispatch. The key itself is listed once.
    p.dirtyEpoch = epoch_;
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(k);
}

void PhysicsWorld::Dispatch() {
    if (dirty_.empty()) return;
    std::vector<PairKey> work;
    work.swap(dirty_);
    // Pairs changed by callbacks of this dispatch (a query moving a collider) wait for the next step.
    uint32_t epoch = epoch_++;
    for (const PairKey& k : work) Settle(k, epoch);
}

void PhysicsWorld::Erase(const PairKey& k) {
    auto it = pairs_.find(k);
    if (it == pairs_.end()) return;
    // These counts let FlushPairsOf return at once for a collider without pairs, so they must
    // follow each insertion and removal.
    --it->second.ia->pairs;
    --it->second.ib->pairs;
    pairs_.erase(it);
}

void PhysicsWorld::Settle(const PairKey& k, uint32_t epoch) {
    auto it = pairs_.find(k);
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    // UINT32_MAX settles the pair at once, whether or not it is marked dirty.
    if (epoch != UINT32_MAX) {
        // A flush during an earlier callback may have settled this pair already.
        if (!p.dirty) return;
        if (p.dirtyEpoch > epoch) {
            dirty_.push_back(k);
            return;
        }
    }
    p.dirty = false;
    bool touching = p.count > 0;
    // What counts is the net change since the last report: a touch that began and ended between
    // two dispatches is erased unheard, and one that broke and came back stays as it is.
    if (touching == p.reported) {
        if (!touching) Erase(k);
        return;
    }
    if (touching) {
        Collider2D* a = p.a.Get();
        Collider2D* b = p.b.Get();
        // The pair stays unreported, so no exit follows for an enter that was not sent.
        if (!a || !b || a->IsDestroyPending() || b->IsDestroyPending()) return;
        // Set before delivery: StillReported looks at it before each call, and a flush from inside
        // a callback needs it to send the exit.
        p.reported = true;
        if (p.sensor) {
            DeliverTrigger(true, a, b, k);
        } else {
            Pair copy = p;  // callbacks may change the table
            DeliverCollision(a, b, copy, k);
        }
        return;
    }
    // The pair leaves the table before the callbacks, so what they need is copied first. Exits go
    // out for triggers; a solid pair ends silently.
    bool sensor = p.sensor;
    Ref<Collider2D> a = p.a, b = p.b;
    Erase(k);
    if (sensor && a && b) DeliverTrigger(false, a.Get(), b.Get(), k);
}

void PhysicsWorld::FlushPairsOf(const Collider2D::Impl& c, bool notify) {
    if (c.pairs == 0) return;
    // Keys are gathered first because Settle and Erase change the table, and callbacks may change
    // it further.
    std::vector<PairKey> keys;
    for (auto& [k, p] : pairs_)
        if (p.ia == &c || p.ib == &c) {
            p.count = 0;  // its fixtures are gone, and with them every Box2D contact
            keys.push_back(k);
        }
    // The map's order is its hash's, which differs between standard libraries: exits go out by serials.
    std::sort(keys.begin(), keys.end(),
              [](const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    for (const PairKey& k : keys) {
        if (notify)
            Settle(k);
        else
            Erase(k);
    }
}

// Turns false when a callback has made the pair end, for example by disabling one of the
// colliders.
bool PhysicsWorld::StillReported(const PairKey& k) const {
    auto it = pairs_.find(k);
    return it != pairs_.end() && it->second.reported;
}

// The components on the collider's own node come first, then those on its body's node if that is
// another one. Held as Ref because an earlier callback may destroy a later receiver.
std::vector<Ref<Behaviour>> PhysicsWorld::Receivers(const Collider2D& c) const {
    std::vector<Ref<Behaviour>> r;
    SceneObject* go = c.gameObject();
    for (auto& b : go->Components()) r.emplace_back(b.get());
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && rb->gameObject() != go)
        for (auto& b : rb->gameObject()->Components()) r.emplace_back(b.get());
    return r;
}

void PhysicsWorld::DeliverTrigger(bool enter, Collider2D* a, Collider2D* b, const PairKey& k) {
    Ref<Collider2D> ra(a), rb(b);
    auto toA = Receivers(*a);
    auto toB = Receivers(*b);
    auto send = [&](std::vector<Ref<Behaviour>>& to, Ref<Collider2D>& other) {
        for (auto& r : to) {
            // Once a callback has ended the pair, its exit has been delivered, so the remaining
            // receivers must not get an enter after it. Exits are not cut short this way.
            if (enter && !StillReported(k)) return;
            Behaviour* x = r.Get();
            Collider2D* o = other.Get();
            if (!o) return;
            if (!Receives(x)) continue;
            if (enter)
                x->OnTriggerEnter2D(o);
            else
                x->OnTriggerExit2D(o);
        }
    };
    send(toA, rb);
    send(toB, ra);
}

void PhysicsWorld::DeliverCollision(Collider2D* a, Collider2D* b, const Pair& p, const PairKey& k) {
    Ref<Collider2D> ra(a), rb(b);
    auto toA = Receivers(*a);
    auto toB = Receivers(*b);
    auto send = [&](std::vector<Ref<Behaviour>>& to, Ref<Collider2D>& self, Ref<Collider2D>& other,
                    float sign, Vec2 relative) {
        for (auto& r : to) {
            if (!StillReported(k) || !self || !other) return;
            Behaviour* x = r.Get();
            if (!Receives(x)) continue;
            Collision2D col;
            col.collider = other.Get();
            col.otherCollider = self.Get();
            col.gameObject = other->gameObject();
            col.rigidbody = other->attachedRigidbody();
            // With a on the left of b the stored normal is (1, 0): a's receivers get (-1, 0) and
            // b's get (1, 0). If a moves right at 3 and b rests, the relative velocities are (3,
            // 0) and (-3, 0).
            for (const ContactPoint2D& cp : p.points) col.contacts.push_back({cp.point, cp.normal * sign});
            col.relativeVelocity = relative;
            x->OnCollisionEnter2D(col);
        }
    };
    // The stored normal points from a to b; each side sees it pointing from the other towards itself.
    send(toA, ra, rb, -1.0f, p.velA - p.velB);
    send(toB, rb, ra, 1.0f, p.velB - p.velA);
}

}  // namespace eng

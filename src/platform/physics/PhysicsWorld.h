#pragma once
// Internal to src/platform/physics (pulls in Box2D; never include it from elsewhere): the Box2D world behind
// PhysicsModule and the records that tie Box2D bodies and fixtures to the components.
//
// Ownership: a collider that is enabled on an active object owns its fixtures (one per convex piece or edge
// segment). When a Rigidbody2D sits on its object or an ancestor, they hang on that body, in body
// space. Otherwise the collider is static: its fixtures go, in world space, on one of a pool of static bodies
// at the origin (at most kCollidersPerStaticBody colliders each): Box2D walks every body several times per
// step, and 20,000 static bodies would cost half a millisecond a step. Moving a static collider rebuilds its
// fixtures. A disabled collider has nothing in Box2D. A Rigidbody2D owns its body; disabling it disables the
// body (its colliders stay on it, out of the simulation). The queries do not walk Box2D's broad phase but a
// grid that holds the same fixtures (QueryGrid.h), kept in step wherever fixtures are made, destroyed,
// enabled, disabled or moved with their body; the grid's entries lead to the colliders' outlines, kept
// beside them wherever a layer generation moves (OutlineStore.h).
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Types.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/OutlineStore.h"
#include "platform/physics/QueryGrid.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

class Scene;
class World;
class PhysicsWorld;

// A 2D affine map (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Xf2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Xf2 Linear() const { return {a, b, c, d, 0, 0}; }
    // The larger of the two axis scales (circle radii).
    float MaxScale() const;
    // Same linear part within `eps` and same translation within `tolT`.
    bool Near(const Xf2& o, float eps, float tolT) const;
    static Xf2 OfNode(const SceneObject& o);
    // Node space into the local frame of a body.
    static Xf2 RelativeTo(const b2Transform& body, const Xf2& node);
};

struct Collider2D::Impl {
    explicit Impl(Collider2D* o);
    Collider2D* owner;
    uint64_t serial;                  // creation order: the order of overlap results and of tie breaks
    PhysicsWorld* world = nullptr;    // set while enabled in a world with physics
    Rigidbody2D::Impl* rb = nullptr;  // the attached body, null for a static collider
    b2Body* body = nullptr;           // a static pool body or the attached body
    std::vector<b2Fixture*> fixtures;
    uint32_t filed = 0;          // its fixtures in the world's grid while Box2D's broad phase has them
    size_t index = 0;            // in the world's list of enabled colliders
    Impl* nextOnNode = nullptr;  // the next enabled collider on the same node
    Xf2 built;                   // collider space -> body space when the fixtures were made
    int pairs = 0;               // touching pairs this collider is part of
    uint64_t stamp = 0;          // marks a collider already taken by the running query
    int hitIndex = -1;           // its entry in the running all-hits query
    int layer = 0;               // its object's layer when its layer's generation last moved for it
    uint32_t outline = 0;        // its entry in the world's outlines while enabled
};

struct Rigidbody2D::Impl {
    explicit Impl(Rigidbody2D* o) : owner(o) {}
    Rigidbody2D* owner;
    PhysicsWorld* world = nullptr;  // set once the body exists
    b2Body* body = nullptr;
    bool enabled = false;        // OnEnable ran and OnDisable has not
    bool dying = false;          // being destroyed: colliders look past it
    uint32_t syncedVersion = 0;  // node transform version the body last matched
    b2Vec2 lastPos{0, 0};
    float lastAngle = 0;
    bool hasMove = false;
    b2Vec2 moveTarget{0, 0};
    b2Vec2 pendingForce{0, 0};
    Vec2 velocity;  // kept while there is no body
    std::vector<Collider2D::Impl*> attached;
};

// Builds the Box2D shapes of a collider in body space (`m` maps collider space to body space).
struct ShapeSet {
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    std::vector<b2EdgeShape> edges;
};
void BuildShapes(const Collider2D& c, const Xf2& m, ShapeSet& out);

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The simulation of the current eng::World, or null when it has no physics module.
    static PhysicsWorld* Current();

    const b2BroadPhase& BroadPhase() const { return world_.GetContactManager().m_broadPhase; }
    // The fixtures Box2D's broad phase holds, filed again for the queries.
    QueryGrid& Grid() { return grid_; }
    // The enabled colliders' outlines, by the tags their fixtures are filed with in the grid.
    OutlineStore& Outlines() { return outlines_; }
    uint64_t NextStamp() { return ++stamp_; }

    // Collider and body lifecycle, called by the components.
    void EnableCollider(Collider2D::Impl& c);
    void DisableCollider(Collider2D::Impl& c);  // ends its contacts now, with exits
    void RebuildCollider(Collider2D::Impl& c);  // shape fields changed
    void ForgetCollider(Collider2D::Impl& c);   // destructor path: no callbacks
    b2Body* EnsureBody(Rigidbody2D::Impl& r);
    void EnableBody(Rigidbody2D::Impl& r);
    void DisableBody(Rigidbody2D::Impl& r, bool notify = true);  // ends its colliders' contacts now
    void DestroyBody(Rigidbody2D::Impl& r, bool notify = true);
    void ApplyMass(Rigidbody2D::Impl& r);
    void SetBodyType(Rigidbody2D::Impl& r, Rigidbody2D::BodyType t);

    // Moves colliders and bodies after the nodes that moved since the last call.
    void SyncTransforms();
    // Sync, step, write back, dispatch.
    void Step(float dt);

    // A scene that unloads tells nobody of its contacts ending; cleared at the end of the frame.
    void SceneUnloading(const Scene& s) { unloading_.insert(&s); }
    void EndFrame() { unloading_.clear(); }

    // Physics2D::Generation: the latest generation of the layers in `mask`.
    uint64_t Generation(LayerMask mask) const;

    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    size_t TouchingPairCount() const;

private:
    struct PairKey {
        uint64_t a = 0, b = 0;  // a < b
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const { return size_t(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct Pair {
        Collider2D::Impl* ia = nullptr;
        Collider2D::Impl* ib = nullptr;
        Ref<Collider2D> a, b;
        int count = 0;          // touching Box2D contacts between the two colliders
        bool reported = false;  // the behaviours were told of an enter and not yet of an exit
        bool sensor = false;
        bool dirty = false;
        uint32_t dirtyEpoch = 0;
        // Solid begin, seen from a: normal from a towards b.
        std::vector<ContactPoint2D> points;
        Vec2 normal;
        Vec2 velA, velB;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    Rigidbody2D::Impl* FindBodyFor(const Collider2D& c) const;
    void Attach(Collider2D::Impl& c);
    void Detach(Collider2D::Impl& c);
    void Unregister(Collider2D::Impl& c);
    void BuildFixtures(Collider2D::Impl& c);
    void File(Collider2D::Impl& c);
    void Unfile(Collider2D::Impl& c);
    // The body moved: its fixtures' bounds changed.
    void Refile(const Rigidbody2D::Impl& r);
    void Rehome(Collider2D::Impl& c);
    void SyncBody(Rigidbody2D::Impl& r);
    void SyncCollider(Collider2D::Impl& c);
    void WriteBack();
    // Moves the generation of a layer, of a collider's layers (the one it was counted on and its object's
    // now; its outline is read again), of every collider of a body, or of every layer.
    void Touch(int layer);
    void Touch(Collider2D::Impl& c);
    void TouchAttached(const Rigidbody2D::Impl& r);
    void TouchAll();
    b2Body* TakeStaticBody();
    void ReleaseStaticBody(b2Body* b);

    void MarkDirty(const PairKey& k, Pair& p);
    // Reports the pairs whose touching state changed since they were last reported.
    void Dispatch();
    // Settles one pair: enter, exit or nothing. `epoch` limits it to pairs marked before that dispatch began.
    void Settle(const PairKey& k, uint32_t epoch = UINT32_MAX);
    void Erase(const PairKey& k);
    std::vector<Ref<Behaviour>> Receivers(const Collider2D& c) const;
    // Ends the pairs of a collider that just left the simulation.
    void FlushPairsOf(const Collider2D::Impl& c, bool notify);
    void DeliverTrigger(bool enter, Collider2D* a, Collider2D* b, const PairKey& k);
    void DeliverCollision(Collider2D* a, Collider2D* b, const Pair& p, const PairKey& k);
    bool StillReported(const PairKey& k) const;

    struct NodeEntry {
        Rigidbody2D::Impl* rb = nullptr;
        Collider2D::Impl* first = nullptr;  // its enabled colliders in order of enabling (Impl::nextOnNode)
        Collider2D::Impl* last = nullptr;
    };

    b2World world_;
    World* owner_ = nullptr;
    bool inStep_ = false;
    uint32_t epoch_ = 0;
    uint64_t stamp_ = 0;
    std::unordered_set<const Scene*>
        unloading_;  // scenes being torn down this frame: their contacts end silently
    std::unordered_map<const SceneObject*, NodeEntry> nodes_;
    std::vector<Collider2D::Impl*> colliders_;        // enabled colliders (Impl::index)
    std::vector<Rigidbody2D::Impl*> bodies_;          // enabled bodies, in order of enabling
    std::unordered_set<Rigidbody2D::Impl*> created_;  // every body made in this world
    struct StaticSlot {
        b2Body* body;
        int colliders;
    };
    static constexpr int kCollidersPerStaticBody = 64;
    std::vector<StaticSlot> statics_;  // body user data holds the slot index + 1
    size_t firstFree_ = 0;             // no slot before this one has room
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    std::vector<PairKey> dirty_;
    QueryGrid grid_;
    OutlineStore outlines_;
    ShapeSet shapes_;  // BuildFixtures' scratch
    // Per layer, when something a query could see last changed there. Values come from one process-wide
    // clock, so a number taken from another world never matches one of this world.
    uint64_t base_ = 0;
    std::array<uint64_t, 32> layerGeneration_{};
};

inline b2BodyType ToB2(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Dynamic:
            return b2_dynamicBody;
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace eng

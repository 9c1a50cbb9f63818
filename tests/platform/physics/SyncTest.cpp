// Colliders and bodies follow their nodes: moves, quarter turns, scaling, re-parenting, activation.
#include "PhysicsFixture.h"

namespace phystest {
namespace {

namespace P = eng::Physics2D;
using PhysicsSync = PhysicsTest;

// Looks on every layer and matches by name, so names must be unique within a test. Callers query
// straight after changing a node, without a step, which makes the query itself responsible for
// seeing the change.
bool Finds(Vec2 p, const std::string& name) {
    for (auto* c : P::OverlapPointAll(p))
        if (c->gameObject()->name == name) return true;
    return false;
}

TEST_F(PhysicsSync, StaticColliderFollowsItsNode) {
    eng::SceneObject* w = Wall("W", {0, 0}, {1, 1});
    w->SetPosition({5, 0, 0});
    EXPECT_TRUE(Finds({5, 0}, "W"));
    EXPECT_FALSE(Finds({0, 0}, "W"));
}

TEST_F(PhysicsSync, QuarterTurnOfATileMovesEveryChildCollider) {
    // Node takes world positions, also under a parent: W1 is 2 to the right of the tile, not 12.
    eng::SceneObject* tile = Node("Tile", {10, 0});
    AddBox(Node("W1", {12, 0}, 0, tile), {1, 0.5f});
    AddCircle(Node("W2", {10, 3}, 0, tile), 0.5f);
    // W3 hangs one level deeper, so the turn has to reach grandchildren as well.
    eng::SceneObject* group = Node("Group", {10, -2}, 0, tile);
    AddBox(Node("W3", {11, -2}, 0, group), {0.5f, 0.5f});
    auto before = tile->Find("W1")->GetComponent<eng::BoxCollider2D>()->WorldPoints();

    tile->SetEulerAngles({0, 0, 90});
    struct Case {
        const char* name;
        // A quarter turn takes an offset (x, y) from the tile to (-y, x). W3's (1, -2) becomes (2,
        // 1), which is (12, 1) in the world.
        Vec2 now, was;
    } cases[] = {{"W1", {10, 2}, {12, 0}}, {"W2", {7, 0}, {10, 3}}, {"W3", {12, 1}, {11, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Finds(c.now, c.name));
        EXPECT_FALSE(Finds(c.was, c.name));
    }
    // W1's box turned with it: long side now along y.
    EXPECT_TRUE(Finds({10, 2.45f}, "W1"));
    // The half width along x is now 0.25, so the box ends at 10.25; unturned it would have reached
    // 10.5.
    EXPECT_FALSE(Finds({10.4f, 2}, "W1"));

    // Each turn starts from the angle read back, so an error in storing it would add up over the
    // full circle and show in the exact comparison below.
    for (int i = 0; i < 3; ++i) tile->SetEulerAngles({0, 0, tile->eulerAngles().z + 90});
    EXPECT_TRUE(Finds({12.45f, 0}, "W1"));
    auto after = tile->Find("W1")->GetComponent<eng::BoxCollider2D>()->WorldPoints();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << "four quarter turns are exact";
}

TEST_F(PhysicsSync, ScalingAParentScalesItsColliders) {
    eng::SceneObject* parent = Node("Parent", {0, 0});
    AddBox(Node("Child", {1, 0}, 0, parent), {1, 1});
    // Before scaling, the child's right edge is at 1.5.
    EXPECT_FALSE(Finds({2.9f, 0}, "Child"));
    parent->SetLocalScale({2, 2, 1});
    EXPECT_TRUE(Finds({2.9f, 0}, "Child"));  // centre (2, 0), half size 1
    EXPECT_FALSE(Finds({3.1f, 0}, "Child"));
}

TEST_F(PhysicsSync, ReparentingMovesColliders) {
    eng::SceneObject* p1 = Node("P1", {0, 0});
    eng::SceneObject* p2 = Node("P2", {20, 0});
    eng::SceneObject* c = Node("C", {1, 0}, 0, p1);
    AddBox(c, {0.5f, 0.5f});
    // With true the world position is kept, so the local one becomes 1 - 20 = -19. The later calls
    // with false keep that -19 and let the world position change instead.
    c->SetParent(p2, true);
    EXPECT_TRUE(Finds({1, 0}, "C"));
    c->SetParent(p1, false);  // keeps local (-19, 0) under P1
    EXPECT_TRUE(Finds({-19, 0}, "C"));
    c->SetParent(p2, false);
    EXPECT_TRUE(Finds({1, 0}, "C"));
    // The local -19 now counts from 30, which gives x = 11.
    p2->SetPosition({30, 5, 0});
    EXPECT_TRUE(Finds({11, 5}, "C"));
    EXPECT_FALSE(Finds({1, 0}, "C"));
}

TEST_F(PhysicsSync, ReparentingOntoABodyAttachesTheCollider) {
    eng::SceneObject* agent = Agent("Agent", {0, 0});
    eng::SceneObject* c = Wall("Plate", {0, 2}, {0.5f, 0.5f});
    auto* box = c->GetComponent<eng::BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    c->SetParent(agent, true);
    // Brings the new parent into the physics world before attachedRigidbody is read; the same is
    // done after the plate is taken off again.
    P::SyncTransforms();
    EXPECT_EQ(box->attachedRigidbody(), Body(agent));
    Body(agent)->MovePosition({1.5f, 0});
    Step(1);
    // The plate keeps its offset (0, 2) from the body, so it moves along to x = 1.5.
    EXPECT_TRUE(Finds({1.5f, 2}, "Plate"));
    EXPECT_FALSE(Finds({0, 2}, "Plate"));
    c->SetParent(nullptr, true);
    P::SyncTransforms();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Body(agent)->MovePosition({-1.5f, 0});
    Step(1);
    // Let go, the plate stays where it was. Still attached, it would have followed the body to x =
    // -1.5.
    EXPECT_TRUE(Finds({1.5f, 2}, "Plate"));
}

TEST_F(PhysicsSync, ABodyAddedAfterItsCollidersTakesThemOver) {
    eng::SceneObject* o = Wall("Late", {0, 0}, {1, 1}, kMonsters);
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    // No sync or step comes between: adding the body takes over the existing collider at once.
    EXPECT_EQ(o->GetComponent<eng::BoxCollider2D>()->attachedRigidbody(), rb);
    // One step is 1/32 s, so 32 units a second moves the body exactly one unit.
    rb->SetVelocity({32, 0});
    Step(1);
    EXPECT_NEAR(o->position().x, 1, 1e-5f);
    EXPECT_TRUE(Finds({1.4f, 0}, "Late"));
}

TEST_F(PhysicsSync, ADisabledBodyTakesItsCollidersOutUntilItComesBack) {
    eng::SceneObject* a = Agent("Agent", {0, 0});
    AddBox(Node("Shield", {1, 0}, kMonsters, a), {0.5f, 0.5f});
    // Switches off the body alone. Its object stays active, yet its own collider and the child's
    // both leave the queries.
    Body(a)->SetEnabled(false);
    EXPECT_FALSE(Finds({0, 0}, "Agent"));
    // Moving the node while the body is off must not bring the colliders back, but the new place
    // has to hold once it is on again.
    a->SetPosition({10, 0, 0});
    EXPECT_FALSE(Finds({11, 0}, "Shield"));
    Body(a)->SetEnabled(true);
    EXPECT_TRUE(Finds({10, 0}, "Agent"));
    EXPECT_TRUE(Finds({11, 0}, "Shield"));
    EXPECT_FALSE(Finds({1, 0}, "Shield"));
}

TEST_F(PhysicsSync, InactiveObjectsLeaveAndComeBackWhereTheyAre) {
    eng::SceneObject* w = Wall("W", {0, 0}, {1, 1});
    w->SetActive(false);
    EXPECT_FALSE(Finds({0, 0}, "W"));
    // The collider is gone from the physics world, not just skipped by queries.
    EXPECT_EQ(physics->ColliderCount(), 0u);
    w->SetPosition({4, 0, 0});
    w->SetActive(true);
    EXPECT_TRUE(Finds({4, 0}, "W"));
    EXPECT_FALSE(Finds({0, 0}, "W"));
}

TEST_F(PhysicsSync, MovingABodysNodeTeleportsTheBody) {
    eng::SceneObject* a = Agent("Agent", {0, 0});
    Body(a)->SetVelocity({1, 0});
    a->SetPosition({5, 5, 0});
    EXPECT_EQ(Body(a)->position(), (Vec2{5, 5}));  // at once, so a MovePosition from it is right
    // The teleport changes the place and leaves the velocity, so the next steps carry on from (5,
    // 5).
    EXPECT_EQ(Body(a)->velocity(), (Vec2{1, 0}));
    Step(2);
    EXPECT_NEAR(a->position().x, 5 + 2 * kDt, 1e-5f);
    EXPECT_NEAR(Body(a)->position().x, 5 + 2 * kDt, 1e-5f);
    EXPECT_TRUE(Finds({5.4f + 2 * kDt, 5}, "Agent"));
}

TEST_F(PhysicsSync, ABodyMovesCollidersOnItsChildren) {
    eng::SceneObject* a = Node("Body", {0, 0}, kMonsters);
    a->AddComponent<eng::Rigidbody2D>();
    eng::SceneObject* child = Node("Feet", {0, -1}, kMonsters, a);
    auto* feet = AddCircle(child, 0.25f);
    EXPECT_EQ(feet->attachedRigidbody(), Body(a));
    // One step lifts the body from 0 to 1, and the feet, 1 below it, from -1 to 0.
    Body(a)->SetVelocity({0, 32});
    Step(1);
    EXPECT_NEAR(child->position().y, 0, 1e-5f);
    EXPECT_TRUE(Finds({0, 0.2f}, "Feet"));
    EXPECT_FALSE(Finds({0, -1}, "Feet"));
}

}  // namespace
}  // namespace phystest

// Trigger enter and exit (including colliders that leave by deactivation, disabling or destruction), solid
// contact begins with their points, and who receives the callbacks.
#include "PhysicsFixture.h"

namespace phystest {
namespace {

namespace P = eng::Physics2D;
constexpr int kWater = 4;

// Pool covers x 4 to 6 and y -1 to 1; the agent is a circle of radius 0.5 at the origin, so
// nothing touches until a test moves it. Both carry a Listener, whose log shows what each side was
// told and in what order.
class PhysicsCallbacks : public PhysicsTest {
protected:
    // A water area first (so it is side a of the pair), then an agent standing in it.
    void SetUp() override {
        // The base adds the physics module and creates the scene, so it must run before any object
        // is made.
        PhysicsTest::SetUp();
        pool = Wall("Pool", {5, 0}, {2, 2}, kWater, true);
        // Wall() adds no Listener, while Agent() does; without this one Log(pool) would have
        // nothing to return.
        pool->AddComponent<Listener>();
        agent = Agent("Agent", {0, 0});
    }
    // Teleports the agent to the pool's centre. The overlap is found and reported by the step, not
    // by the move.
    void StepInto() {
        agent->SetPosition({5, 0, 0});
        Step(1);
    }
    eng::SceneObject* pool = nullptr;
    eng::SceneObject* agent = nullptr;
    using Lines = std::vector<std::string>;
};

TEST_F(PhysicsCallbacks, TriggerEnterAndExitReachBothSides) {
    StepInto();
    EXPECT_EQ(Log(pool)->log, Lines{"Enter Agent"});
    EXPECT_EQ(Log(agent)->log, Lines{"Enter Pool"});
    Step(3);  // staying inside reports nothing more
    // At x = 10 the circle spans 9.5 to 10.5, well past the pool's far face at 6.
    agent->SetPosition({10, 0, 0});
    Step(1);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(Log(pool)->log, (Lines{"Enter Agent", "Exit Agent"}));
    EXPECT_EQ(Log(agent)->log, (Lines{"Enter Pool", "Exit Pool"}));
    EXPECT_EQ(physics->TouchingPairCount(), 0u);
}

// Each case builds its own pair, ends the contact in one way, and compares both logs right after
// the call and again two steps later.
TEST_F(PhysicsCallbacks, LeavingTheSimulationEndsContactsAtOnceWithOneExit) {
    struct Case {
        const char* what;
        // Called with the pool first. The cases pass generic lambdas, so the object's type is
        // dependent there and GetComponent needs the template keyword.
        std::function<void(eng::SceneObject* pool, eng::SceneObject* agent)> leave;
        Lines poolHears, agentHears;  // after the enters
    };
    // What decides who hears the exit is whether the listener's own object is still active.
    // Deactivating an object silences its own side, while disabling one component leaves its
    // Listener working, so both sides are told.
    const Case cases[] = {
        {"agent deactivated", [](auto*, auto* a) { a->SetActive(false); }, {"Exit A"}, {}},
        {"agent's collider disabled",
         [](auto*, auto* a) { a->template GetComponent<eng::CircleCollider2D>()->SetEnabled(false); },
         {"Exit A"},
         {"Exit P"}},
        {"agent's body disabled",
         [](auto*, auto* a) { a->template GetComponent<eng::Rigidbody2D>()->SetEnabled(false); },
         {"Exit A"},
         {"Exit P"}},
        {"pool deactivated", [](auto* p, auto*) { p->SetActive(false); }, {}, {"Exit P"}},
        {"pool's collider disabled",
         [](auto* p, auto*) { p->template GetComponent<eng::BoxCollider2D>()->SetEnabled(false); },
         {"Exit A"},
         {"Exit P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built at x = 20, out of reach of the fixture's pool and agent. Both share one centre, so
        // they touch in the first step.
        eng::SceneObject* p = Wall("P", {20, 0}, {2, 2}, kWater, true);
        p->AddComponent<Listener>();
        eng::SceneObject* a = Agent("A", {20, 0});
        Step(1);
        auto* poolLog = Log(p);
        auto* agentLog = Log(a);
        // Drops the enters, so the comparisons below see just what the leave produced.
        poolLog->log.clear();
        agentLog->log.clear();
        c.leave(p, a);
        // Delivered inside the call, no step needed, and nothing follows.
        EXPECT_EQ(poolLog->log, c.poolHears);
        EXPECT_EQ(agentLog->log, c.agentHears);
        // A second exit, or one delivered late by the simulation, would show up in these steps.
        Step(2);
        EXPECT_EQ(poolLog->log, c.poolHears);
        EXPECT_EQ(agentLog->log, c.agentHears);
        eng::Destroy(p);
        eng::Destroy(a);
        // Destroy takes effect at the end of the frame, so this step clears the pair away before
        // the next case builds at the same place.
        Step(1);
    }
    EXPECT_EQ(physics->TouchingPairCount(), 0u);
}

// No step runs between the two SetActive calls, and the agent does not move. The exit still comes
// from the first call, and the next step reports the overlap as a new enter.
TEST_F(PhysicsCallbacks, ComingBackInsideEntersAgain) {
    StepInto();
    agent->SetActive(false);
    agent->SetActive(true);
    Step(1);
    EXPECT_EQ(Log(pool)->log, (Lines{"Enter Agent", "Exit Agent", "Enter Agent"}));
}

TEST_F(PhysicsCallbacks, ADestroyedColliderIsReportedOnceOnItsWayOutAndNeverAfter) {
    // The agent's own log dies with it, so both listeners also write here. That keeps its lines
    // readable and shows the order across the two sides.
    Lines all;
    Log(pool)->shared = &all;
    Log(agent)->shared = &all;
    StepInto();
    eng::Destroy(agent);
    EXPECT_EQ(Log(pool)->log, Lines{"Enter Agent"});  // destruction happens at the end of the frame
    Step(1);
    EXPECT_EQ(Log(pool)->log, (Lines{"Enter Agent", "Exit Agent"}));
    // The dying side hears nothing of its own exit.
    EXPECT_EQ(all, (Lines{"Pool: Enter Agent", "Agent: Enter Pool", "Pool: Exit Agent"}));
    Step(3);
    EXPECT_EQ(Log(pool)->log.size(), 2u);
    EXPECT_EQ(P::OverlapBoxAll({5, 0}, {2, 2}, 0).size(), 1u);  // the pool alone
    // The agent had the only Rigidbody2D; the pool is a collider without one, so no body is left.
    EXPECT_EQ(physics->BodyCount(), 0u);
}

// Unlike Destroy, unloading a scene gives the surviving side no exit, though the pair itself is
// dropped.
TEST_F(PhysicsCallbacks, UnloadingASceneEndsItsContactsSilently) {
    // Pool2 has to live in a scene of its own to outlast the unload. Wall() takes no scene, so the
    // object is put together by hand.
    eng::Scene* other = world.CreateScene("Other");
    eng::SceneObject* pool2 = world.CreateObject("Pool2", nullptr, other);
    pool2->layer = kWater;
    pool2->SetPosition({20, 0, 0});
    AddBox(pool2, {2, 2}, true);
    pool2->AddComponent<Listener>();
    agent->SetPosition({20, 0, 0});
    Step(1);
    ASSERT_EQ(Log(pool2)->log, Lines{"Enter Agent"});
    world.UnloadSceneNow(scene);  // the agent's scene
    EXPECT_EQ(Log(pool2)->log, Lines{"Enter Agent"});
    // Checked before any step: the pair must be gone as soon as the unload returns.
    EXPECT_EQ(physics->TouchingPairCount(), 0u);
    Step(1);
    EXPECT_EQ(Log(pool2)->log, Lines{"Enter Agent"});
}

// The agent is moved and marked for destruction before any step, so the step meets an overlap with
// an object that is on its way out. The agent's log is not read, as the agent is gone by then.
TEST_F(PhysicsCallbacks, NoEnterForAColliderWhoseDestructionIsPending) {
    agent->SetPosition({5, 0, 0});
    eng::Destroy(agent);
    Step(2);
    EXPECT_TRUE(Log(pool)->log.empty());
}

TEST_F(PhysicsCallbacks, OverlappingPoolsAreEnteredAndLeftOneByOne) {
    eng::SceneObject* second = Wall("Pool2", {6, 0}, {2, 2}, kWater, true);
    // A changed radius is applied with Refresh(), as the fixture's helpers do.
    agent->GetComponent<eng::CircleCollider2D>()->radius = 0.25f;
    agent->GetComponent<eng::CircleCollider2D>()->Refresh();
    // Pool spans x 4 to 6 and Pool2 5 to 7. With radius 0.25 the agent covers 4.25 to 4.75 (Pool),
    // then 5.25 to 5.75 (both), then 6.55 to 7.05 (Pool2 alone), which gives the three lines in
    // this order.
    for (float x : {4.5f, 5.5f, 6.8f}) {
        agent->SetPosition({x, 0, 0});
        Step(1);
    }
    EXPECT_EQ(Log(agent)->log, (Lines{"Enter Pool", "Enter Pool2", "Exit Pool"}));
    EXPECT_NE(second, nullptr);
}

TEST_F(PhysicsCallbacks, ACollidersPiecesMakeOneContact) {
    std::vector<Vec2> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                              {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    eng::SceneObject* c = Node("Comb", {20, 0}, kWater);
    AddPoints<eng::PolygonCollider2D>(c, comb, true);
    // In the comb's own coordinates the circle sits at (2.5, 2) and spans x 0.9 to 4.1, so it
    // reaches all three teeth (0 to 1, 2 to 3, 4 to 5) and the bar below y = 1.
    agent->GetComponent<eng::CircleCollider2D>()->radius = 1.6f;
    agent->GetComponent<eng::CircleCollider2D>()->Refresh();
    agent->SetPosition({22.5f, 2, 0});
    Step(2);
    // However many convex pieces overlap the circle, the two colliders count as one pair.
    EXPECT_EQ(physics->TouchingPairCount(), 1u);
    agent->SetPosition({40, 0, 0});
    Step(1);
    EXPECT_EQ(Log(agent)->log, (Lines{"Enter Comb", "Exit Comb"}));
}

TEST_F(PhysicsCallbacks, SolidContactBeginsOnceWithPointsSeenFromEachSide) {
    eng::SceneObject* wall = Wall("Wall", {-2, 0}, {1, 4});  // near face at x = -1.5
    wall->AddComponent<Listener>();
    // The circle meets the wall when its centre is near x = -1, after about four moves of 0.25.
    // The remaining moves keep pushing, and must not report another begin.
    for (int i = 0; i < 20; ++i) {
        Body(agent)->MovePosition(Body(agent)->position() - Vec2{0.25f, 0});
        Step(1);
    }
    ASSERT_EQ(Log(agent)->hits.size(), 1u);
    ASSERT_EQ(Log(wall)->hits.size(), 1u);
    // A Collision2D is written from the listener's view: gameObject, collider and rigidbody
    // describe the other side, and otherCollider is the listener's own.
    const eng::Collision2D& mine = Log(agent)->hits[0];
    EXPECT_EQ(mine.gameObject, wall);
    EXPECT_EQ(mine.collider, wall->GetComponent<eng::BoxCollider2D>());
    EXPECT_EQ(mine.otherCollider, agent->GetComponent<eng::CircleCollider2D>());
    // The wall has no Rigidbody2D, so there is none to report.
    EXPECT_EQ(mine.rigidbody, nullptr);
    ASSERT_FALSE(mine.contacts.empty());
    EXPECT_NEAR(mine.contacts[0].point.x, -1.5f, 0.02f);
    EXPECT_NEAR(mine.contacts[0].point.y, 0, 1e-3f);
    EXPECT_NEAR(mine.contacts[0].normal.x, 1, 1e-4f);  // from the wall towards the agent
    EXPECT_LT(mine.relativeVelocity.x, 0);             // the agent was moving into the wall

    // The same contact from the wall's side: the points are equal, while the normal and the
    // relative velocity change sign.
    const eng::Collision2D& theirs = Log(wall)->hits[0];
    EXPECT_EQ(theirs.gameObject, agent);
    EXPECT_EQ(theirs.rigidbody, Body(agent));
    ASSERT_EQ(theirs.contacts.size(), mine.contacts.size());
    EXPECT_NEAR(theirs.contacts[0].normal.x, -1, 1e-4f);
    EXPECT_EQ(theirs.contacts[0].point, mine.contacts[0].point);
    EXPECT_EQ(theirs.relativeVelocity, -mine.relativeVelocity);
}

// The body sits on the root and the collider on a child. Both objects' listeners hear the enter,
// but the pool is told the collider's object, Feet.
TEST_F(PhysicsCallbacks, TheBodysObjectHearsItsChildrensContacts) {
    eng::SceneObject* root = Node("Walker", {20, 0}, kMonsters);
    root->AddComponent<eng::Rigidbody2D>();
    root->AddComponent<Listener>();
    // Positions are set in world space, so this puts the feet one unit below the root, and they
    // keep that offset when it moves.
    eng::SceneObject* feet = Node("Feet", {20, -1}, kMonsters, root);
    AddCircle(feet, 0.25f);
    feet->AddComponent<Listener>();
    root->SetPosition({5, 1, 0});  // feet at (5, 0), in the pool
    Step(1);
    EXPECT_EQ(Log(root)->log, Lines{"Enter Pool"});
    EXPECT_EQ(Log(feet)->log, Lines{"Enter Pool"});
    EXPECT_EQ(Log(pool)->log, Lines{"Enter Feet"});
}

TEST_F(PhysicsCallbacks, CallbacksSurviveObjectsChangedDuringDispatch) {
    // The pool is side a: its behaviours hear the enter first and switch the agent off.
    Log(pool)->onEnter = [](eng::Collider2D* other) { other->gameObject()->SetActive(false); };
    StepInto();
    // Listener writes its line before running onEnter, so the exit delivered inside
    // SetActive(false) comes second in the log.
    EXPECT_EQ(Log(pool)->log, (Lines{"Enter Agent", "Exit Agent"}));
    // The agent is already inactive when its turn comes, so it gets neither the enter nor the
    // exit.
    EXPECT_TRUE(Log(agent)->log.empty());

    // The agent still stands in the pool, so switching it on brings a fresh enter in the next
    // step, this time answered by Destroy.
    agent->SetActive(true);
    Log(pool)->log.clear();
    Log(pool)->onEnter = [](eng::Collider2D* other) { eng::Destroy(other->gameObject()); };
    Step(1);
    // One step holds both lines: the enter during the simulation, and the exit when the
    // destruction is carried out at the end of that frame.
    EXPECT_EQ(Log(pool)->log, (Lines{"Enter Agent", "Exit Agent"}));
    Step(1);
    EXPECT_EQ(physics->TouchingPairCount(), 0u);
}

}  // namespace
}  // namespace phystest

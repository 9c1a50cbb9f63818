// Bodies: MovePosition, forces and drag against Box2D's integration, mass, kinematic bodies, the collision
// matrix, and bodies that never sleep.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"

namespace phystest {
namespace {

namespace P = eng::Physics2D;
using PhysicsBodies = PhysicsTest;

// Drives bodies through the component interface, steps the world, and compares positions,
// velocities and recorded contacts with values worked out by hand or by repeating the integration
// beside the engine. Forces, velocities and move targets are set before the step that uses them.
// Tests that loop over cases destroy their objects and step once more, so that nothing is left at
// the same spot for the next case. The collision matrix is shared static state, set directly in
// one test and loaded from JSON in another.
TEST_F(PhysicsBodies, MovePositionLandsOnTheTargetAndRestoresTheVelocity) {
    // Damping scales the velocity within a step, so a move made with the plain distance over time
    // would fall short at drag 3. Both values must reach the target.
    for (float drag : {0.0f, 3.0f}) {
        SCOPED_TRACE(drag);
        eng::SceneObject* a = Agent("Agent", {0, 0});
        Body(a)->SetLinearDrag(drag);
        Body(a)->MovePosition({1, 0.5f});
        Step(1);
        EXPECT_NEAR(a->position().x, 1, 1e-5f);
        EXPECT_NEAR(a->position().y, 0.5f, 1e-5f);
        EXPECT_EQ(Body(a)->velocity(), (Vec2{0, 0}));
        Step(1);
        EXPECT_NEAR(a->position().x, 1, 1e-5f);  // one step only
        eng::Destroy(a);
        Step(1);
    }
}

TEST_F(PhysicsBodies, MovePositionIsStoppedByAWall) {
    Wall("Wall", {2, 0}, {1, 4});  // near face at x = 1.5
    eng::SceneObject* a = Agent("Agent", {0, 0}, 0.5f);
    for (int i = 0; i < 40; ++i) {
        // The target is set from where the body really is, so blocked moves don't pile up. The 40
        // moves ask for 10 units in all, far past the wall.
        Body(a)->MovePosition(Body(a)->position() + Vec2{0.25f, 0});
        Step(1);
    }
    // The face at 1.5 less the radius of 0.5 puts the centre at 1. The upper bound allows slight
    // overlap, and the lower one proves that the agent got there.
    EXPECT_LE(a->position().x, 1.0f + 0.01f);
    EXPECT_GE(a->position().x, 0.95f);
    EXPECT_NEAR(a->position().y, 0, 1e-4f);
}

TEST_F(PhysicsBodies, ForceAndDragFollowTheSemiImplicitIntegration) {
    struct Case {
        float mass, drag;
        Vec2 force, v0;
        int steps;
    } cases[] = {
        {1, 0, {10, 0}, {0, 0}, 5},
        {2, 3, {10, -4}, {1, 1}, 10},
        {0.5f, 10, {0, 0}, {4, 0}, 8},  // drag alone
        {3, 1.5f, {-6, 2}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        eng::SceneObject* a = Agent("Agent", {0, 0});
        Body(a)->SetMass(c.mass);
        Body(a)->SetLinearDrag(c.drag);
        Body(a)->SetVelocity(c.v0);
        Vec2 v = c.v0, p{0, 0};
        for (int i = 0; i < c.steps; ++i) {
            // Has to be repeated for each step, because a force is used up by the step that
            // follows it.
            Body(a)->AddForce(c.force);
            Step(1);
            // The order matters: force first, then division by the drag term, then the position
            // from the new velocity. In the second case the first step gives x velocity (1 + 5 *
            // kDt) / (1 + 3 * kDt).
            v = (v + c.force * (kDt / c.mass)) / (1 + kDt * c.drag);
            p += v * kDt;
        }
        EXPECT_NEAR(Body(a)->velocity().x, v.x, 1e-4f);
        EXPECT_NEAR(Body(a)->velocity().y, v.y, 1e-4f);
        EXPECT_NEAR(a->position().x, p.x, 1e-4f);
        EXPECT_NEAR(a->position().y, p.y, 1e-4f);
        eng::Destroy(a);
        Step(1);
    }
}

TEST_F(PhysicsBodies, ForcesAddUpForTheNextStepOnly) {
    eng::SceneObject* a = Agent("Agent", {0, 0});
    Body(a)->AddForce({16, 0});
    Body(a)->AddForce({16, 0});
    Step(1);
    EXPECT_NEAR(Body(a)->velocity().x, 32 * kDt, 1e-6f);
    Step(1);
    // Without drag the speed stays as it was. A force kept for a second step would have doubled it
    // to 64 * kDt.
    EXPECT_NEAR(Body(a)->velocity().x, 32 * kDt, 1e-6f);
}

TEST_F(PhysicsBodies, MassIsTheBodysWhateverItsColliders) {
    eng::SceneObject* a = Agent("Agent", {0, 0});
    // A child collider belongs to the same body and could change a mass worked out from shapes.
    // With the mass set to 4, a force of 8 must still give an acceleration of 2.
    AddBox(Node("Pack", {0, 1}, kMonsters, a), {2, 2});
    Body(a)->SetMass(4);
    Body(a)->AddForce({8, 0});
    Step(1);
    EXPECT_NEAR(Body(a)->velocity().x, 2 * kDt, 1e-6f);
}

TEST_F(PhysicsBodies, KinematicBodiesMoveByVelocityWithoutDrag) {
    eng::SceneObject* a = Agent("Agent", {0, 0});
    Body(a)->SetBodyType(eng::Rigidbody2D::BodyType::Kinematic);
    Body(a)->SetLinearDrag(5);
    Body(a)->SetVelocity({2, 0});
    Step(1);
    EXPECT_NEAR(a->position().x, 2 * kDt, 1e-6f);
    // On a dynamic body a drag of 5 would have cut the speed to 2 / (1 + 5 * kDt); here it must
    // stay exactly 2.
    EXPECT_EQ(Body(a)->velocity(), (Vec2{2, 0}));
    Body(a)->MovePosition({-1, 0});
    Step(1);
    EXPECT_NEAR(a->position().x, -1, 1e-5f);
}

TEST_F(PhysicsBodies, BodiesNeverSleep) {
    eng::SceneObject* a = Agent("Agent", {0, 0});
    eng::SceneObject* pool = Wall("Pool", {10, 0}, {2, 2}, 4, true);
    pool->AddComponent<Listener>();
    Step(300);  // far longer than Box2D's time to sleep
    // Moves the pool onto the agent through its scene object, with no force or velocity to wake
    // either body. Both sides must still report one Enter.
    pool->SetPosition({0, 0, 0});
    Step(1);
    EXPECT_EQ(Log(pool)->log, std::vector<std::string>{"Enter Agent"});
    EXPECT_EQ(Log(a)->log, std::vector<std::string>{"Enter Pool"});
}

TEST_F(PhysicsBodies, IgnoredLayersPassThroughEachOther) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        eng::CollisionMatrix::SetIgnore(kMonsters, kWalls, ignore);
        eng::SceneObject* w = Wall("Wall", {2, 0}, {1, 4});
        eng::SceneObject* a = Agent("Agent", {0, 0});
        for (int i = 0; i < 20; ++i) {
            // The 20 moves add up to 5 units, which is where the agent ends when the layers ignore
            // each other.
            Body(a)->MovePosition(Body(a)->position() + Vec2{0.25f, 0});
            Step(1);
        }
        if (ignore)
            EXPECT_NEAR(a->position().x, 5, 1e-4f);
        else
            EXPECT_LT(a->position().x, 1.02f);
        EXPECT_EQ(Log(a)->hits.size(), ignore ? 0u : 1u);
        eng::Destroy(a);
        eng::Destroy(w);
        Step(1);
    }
    // The pair was set as monsters and walls and is read the other way round, so the matrix must
    // be symmetric.
    EXPECT_TRUE(eng::CollisionMatrix::Ignores(kWalls, kMonsters));
}

TEST_F(PhysicsBodies, TheMatrixIsReadFromLayersJson) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "physics_layers_test";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the module reads it.
    std::ofstream(dir / "layers.json")
        << R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "Tiles",
        "Water", "UI", "Walls", "Player", "Monsters"],
        "ignoreCollisions": [["Monsters", "Monsters"], ["Nope", "Walls"], "bad", ["Player", "Water"]]})";
    // The content roots are shared by the process, so they are saved here and put back as soon as
    // the module has been created.
    auto roots = eng::Content::Get().Roots();
    eng::Content::Get().SetRoots({dir.string()});
    eng::LogCapture log;
    // Creating the module is what loads the matrix; the module itself isn't kept. The log capture
    // must already exist, or the warnings checked below would be missed.
    eng::CreatePhysicsModule({});
    eng::Content::Get().SetRoots(roots);
    fs::remove_all(dir);

    EXPECT_TRUE(eng::CollisionMatrix::Ignores(8, 8));
    // Indices follow the order of the layer list: Water is 4, Player 7, Monsters 8. This pair
    // comes after the two bad entries, so a bad entry is skipped without ending the read.
    EXPECT_TRUE(eng::CollisionMatrix::Ignores(4, 7));
    EXPECT_FALSE(eng::CollisionMatrix::Ignores(6, 8));
    EXPECT_TRUE(log.Has("layers.json: ignoreCollisions[1]: unknown layer \"Nope\""));
    EXPECT_TRUE(log.Has("layers.json: ignoreCollisions[2]: expected a pair of layer names"));
}

}  // namespace
}  // namespace phystest

#pragma once
// The base of the tests' small scenes: a fresh process before each test (from its construction on, so that a
// fixture's constructor and member initialisers see it) and after it (ProcessWide.h), a world
// stepped at the fixed frame time of tests (1/32 s, exact in binary), and the pieces most scenes need: the
// physics module with one fixed step per frame, walls and areas, a player.
//
// The world goes first at the end of a test (TearDown), before anything a fixture keeps for it: templates,
// clips and data assets that its objects point at.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace eng {
class PhysicsModule;
class SceneObject;
}  // namespace eng

namespace testsupport {

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;
    static constexpr int kWalls = 6, kPlayerLayer = 7;

    WorldTest();
    void TearDown() override;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }
    // Frames of `seconds` at the fixed frame time, rounded to the nearest frame.
    void StepSeconds(double seconds) { Step(int(seconds / kDt + 0.5)); }

    // The physics module; fixed steps of kDt, so one physics step a frame.
    eng::PhysicsModule* AddPhysics();
    // A box collider on `layer` (solid unless `trigger`), named "Wall" or "Area".
    eng::SceneObject* MakeWall(eng::Vec2 centre, eng::Vec2 size, int layer = kWalls, bool trigger = false);
    // The player (tag "Player", kPlayerLayer): a body and a 0.4 circle, and with `movement` a PlayerMovement
    // with no joystick, which holds it still. Also kept in `player`.
    eng::SceneObject* MakePlayer(eng::Vec2 at = {0, 0}, bool movement = true);

private:
    std::unique_ptr<eng::World> world_ = std::make_unique<eng::World>();

protected:
    eng::World& world = *world_;
    eng::SceneObject* player = nullptr;
};

}  // namespace testsupport

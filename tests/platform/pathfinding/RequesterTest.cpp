// PathRequester: results in a later frame on the game thread, the grid as it stood at the request, and
// requests dropped safely when what they depend on goes away.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "support/ProcessWide.h"
#include "support/WorldTest.h"

using namespace eng;

namespace {

// Runs a function in its Update, once per frame while set.
class Caller : public Behaviour {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class PathfindingRequester : public testsupport::WorldTest {
public:
    void SetUp() override {
        world.CreateScene("Test");
        // The caller is enabled first, so its Update runs before the requester's in the same frame.
        caller = world.CreateObject("Caller")->AddComponent<Caller>();
        finderObject = world.CreateObject("PathFinder");
        finder = finderObject->AddComponent<PathFinder>();
        agent = world.CreateObject("Agent");
        seeker = agent->AddComponent<PathRequester>();
        // A 20 x 20 grid of 1-unit nodes over [0, 20] x [0, 20], filled by hand: no physics involved.
        finder->graph().Reset(20, 20, 1, {10, 10});
        Step();  // Start runs
    }
    // Requests a path across the grid; records each delivery's frame.
    void Request(const Object* owner = nullptr) {
        requestFrames.push_back(Time().frameCount);
        seeker->RequestPath(
            Vec3{1.5f, 1.5f, 0}, Vec3{18.5f, 17.5f, 0},
            [this](const PathResult& r) {
                results.push_back(r);
                deliveryFrames.push_back(Time().frameCount);
            },
            owner);
    }

    Caller* caller = nullptr;
    SceneObject* finderObject = nullptr;
    PathFinder* finder = nullptr;
    SceneObject* agent = nullptr;
    PathRequester* seeker = nullptr;
    std::vector<PathResult> results;
    std::vector<int64_t> requestFrames, deliveryFrames;
};

TEST_F(PathfindingRequester, DeliversInTheNextFrameNeverInsideTheCall) {
    bool asked = false;
    caller->onUpdate = [&] {
        if (!asked) Request();
        asked = true;
    };
    Step();  // the request is made in this frame's Update, before the requester's own Update
    EXPECT_TRUE(results.empty());
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(deliveryFrames[0], requestFrames[0] + 1);
    ASSERT_FALSE(results[0].hasError);
    EXPECT_EQ(results[0].waypoints.back(), (Vec2{18.5f, 17.5f}));

    Request();  // between frames
    EXPECT_EQ(results.size(), 1u);
    Step();
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(seeker->PendingCount(), 0u);
}

TEST_F(PathfindingRequester, SearchesTheGridAsItStoodAtTheRequest) {
    Request();
    finder->graph().Fill(false);  // a later rescan blocks everything
    Request();
    Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].hasError);
    EXPECT_TRUE(results[1].hasError);
    EXPECT_TRUE(results[1].waypoints.empty());
}

TEST_F(PathfindingRequester, ResultsComeInRequestOrderAndACallbackMayAskAgain) {
    int order = 0;
    std::vector<int> seen;
    seeker->RequestPath(Vec3{1, 1, 0}, Vec3{5, 5, 0}, [&](const PathResult&) {
        seen.push_back(order++);
        // Asked again from inside a delivery: comes in the following frame, not this one.
        seeker->RequestPath(Vec3{1, 1, 0}, Vec3{2, 2, 0}, [&](const PathResult&) { seen.push_back(100); });
    });
    seeker->RequestPath(Vec3{1, 1, 0}, Vec3{6, 6, 0}, [&](const PathResult&) { seen.push_back(order++); });
    Step();
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    Step();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 100}));
}

struct DropCase {
    const char* name;
    void (*before)(PathfindingRequester& t, SceneObject* owner);
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

const DropCase kDrops[] = {
    {"PathFinderDestroyed", [](PathfindingRequester& t, SceneObject*) { Destroy(t.finderObject); }},
    {"OwnerDestroyed", [](PathfindingRequester&, SceneObject* owner) { Destroy(owner); }},
    {"RequesterDestroyed", [](PathfindingRequester& t, SceneObject*) { Destroy(t.agent); }},
    {"RequesterDisabled", [](PathfindingRequester& t, SceneObject*) { t.seeker->SetEnabled(false); }},
    {"AgentDeactivated", [](PathfindingRequester& t, SceneObject*) { t.agent->SetActive(false); }},
};

class PathfindingRequesterDrop : public PathfindingRequester,
                                 public ::testing::WithParamInterface<DropCase> {};

TEST_P(PathfindingRequesterDrop, DroppedWithoutACall) {
    SceneObject* owner = world.CreateObject("Owner");
    Request(owner);
    GetParam().before(*this, owner);
    Ref<SceneObject> agentRef = agent;
    Step(3);  // destroys take effect at the end of the first frame; nothing may arrive, nothing may crash
    EXPECT_TRUE(results.empty());
    if (agentRef) {  // switched back on: a dropped result stays dropped
        agent->SetActive(true);
        seeker->SetEnabled(true);
        Step(2);
        EXPECT_TRUE(results.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(, PathfindingRequesterDrop, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathfindingRequesterAlone, WithoutAPathFinderAnErrorArrivesAndOneWarningIsLogged) {
    testsupport::ResetProcessWide();
    World world;
    world.CreateScene("Test");
    auto* seeker = world.CreateObject("Agent")->AddComponent<PathRequester>();
    world.Frame(1.0f / 32);
    LogCapture log;
    std::vector<PathResult> got;
    for (int i = 0; i < 2; ++i)
        seeker->RequestPath(Vec3{0, 0, 0}, Vec3{1, 1, 0}, [&](const PathResult& r) { got.push_back(r); });
    world.Frame(1.0f / 32);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].hasError);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has("PathRequester: no PathFinder in the loaded scenes"));
}

}  // namespace

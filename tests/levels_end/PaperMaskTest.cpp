// The paper mask: its circuit over every roaming point, the chase that the chase effects start, the give-up
// timer and the return to the nearest point, where it heads while chasing, and the computer menu making the
// player its target with stats of its own once close.
#include "LevelsEndFixture.h"
#include "levels/theend/PaperMaskMovement.h"
#include "monsters/MonsterChaseGFX.h"
#include "monsters/MonsterClose.h"
#include "monsters/MonsterInfo.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "platform/render/PostProcessVolume.h"
#include "player/PlayerMovement.h"

using namespace endtest;
using State = game::PaperMaskMovement::MonsterState;

namespace {

// Checks the mask's state, target and stats frame by frame in a small world built for each test.
// Spawn() puts a mask and its roaming points into that world; a test then moves objects with
// Teleport(), raises chase reports and calls Step() to let the mask react. Every stats asset has
// zero speed, so the mask stays where a test puts it and distances can be worked out by hand. The
// player starts at (200, 200), far from each mask placed here until a test brings it closer.
class LevelsPaperMask : public LevelsEndTest {
protected:
    void SetUp() override {
        LevelsEndTest::SetUp();
        MakePlayer({200, 200})->AddComponent<game::PlayerMovement>();
        world.CreateObject("Monster Chase Post Processing")->AddComponent<eng::PostProcessVolume>();
        chase = world.CreateObject("Monster Chase GFX")->AddComponent<game::MonsterChaseGFX>();
        chase->doChaseGFX = false;  // reports are raised by hand unless a test turns it on
        chase->obstructingObstaclesMask = WallMask();
        auto* finder = world.CreateObject("PathFinder")->AddComponent<eng::PathFinder>();
        finder->obstacleMask = WallMask();
        float speed = 100;
        // In list order linearDrag runs from 100 for regular to 106 for computer, so no two assets
        // hold the same values.
        for (game::MonsterStats* s : {&regular, &slow, &close, &farClear, &farBlocked, &pool, &computer}) {
            s->speed = 0;  // the tests place the paper mask themselves
            s->nextWaypointDistance = 0.25f;
            s->linearDrag = speed;  // tells the assets apart
            speed += 1;
        }
    }

    // A paper mask at `at` with roaming points at the given places.
    game::PaperMaskMovement* Spawn(Vec2 at, const std::vector<Vec2>& points, float delay = 1) {
        SceneObject* m = world.CreateObject("Paper Mask");
        // The object stays inactive until its components, stats and points are all set, so
        // activation finds them in place.
        m->SetActive(false);
        m->layer = kMonsterLayer;
        m->SetPosition(at);
        m->AddComponent<eng::Rigidbody2D>()->mass = 1;
        m->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
        m->AddComponent<eng::PathRequester>();
        auto* pm = m->AddComponent<game::PaperMaskMovement>();
        pm->regularStats = &regular;
        pm->slowStats = &slow;
        pm->closeToPlayerStats = &close;
        pm->farUnobstructing = &farClear;
        pm->farObstructing = &farBlocked;
        pm->inPoolStats = &pool;
        pm->playerInComputerUIStats = &computer;
        pm->slowThreshold = -1;  // never slow: the situation alone decides
        pm->startDelayUntilRoam = delay;
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject* p = world.CreateObject("Roaming Point " + std::to_string(i));
            p->SetPosition(points[i]);
            pm->roamingPoints.emplace_back(p);
        }
        m->AddComponent<game::MonsterClose>()->obstacleMask = WallMask();
        m->AddComponent<game::MonsterInfo>()->monsterName = "Paper Mask";
        m->SetActive(true);
        mask = pm;
        return pm;
    }
    SceneObject* Self() { return mask->gameObject(); }
    // Gives the index of the current target among the roaming points, or -1 when the target is
    // something else, such as the player. If one object filled several slots, the first slot would
    // be returned.
    int TargetIndex() {
        for (size_t i = 0; i < mask->roamingPoints.size(); ++i)
            if (mask->CurrentTarget() == mask->roamingPoints[i].Get()) return int(i);
        return -1;
    }
    // A chase report for some monster, as the chase effects raise it.
    void ReportChase() { chase->MonsterIsClose.Invoke(Self()); }

    game::MonsterStats regular, slow, close, farClear, farBlocked, pool, computer;
    game::MonsterChaseGFX* chase = nullptr;
    game::PaperMaskMovement* mask = nullptr;
};

// Walks the circuit by standing on each target in turn; returns the targets in the order visited.
struct CircuitCase {
    const char* name;
    int points;
    int startIndex;
    // Expected target indices, each read before the mask is moved onto that target, so the first
    // one equals startIndex.
    std::vector<int> visits;
};
// Makes GoogleTest print the case's name in its reports; without it the struct would be shown as
// raw bytes.
void PrintTo(const CircuitCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsPaperMaskCircuit : public LevelsPaperMask, public ::testing::WithParamInterface<CircuitCase> {};

// Speed is zero, so the test does the walking: it notes the target, puts the mask on it and steps
// one frame for the next to be chosen. With four points starting at index 2 the mask stands on
// (20, 40), (30, 40), (0, 40), (10, 40) and (20, 40), which gives 2, 3, 0, 1, 2.
TEST_P(LevelsPaperMaskCircuit, VisitsEveryPointInOrderAndWraps) {
    const CircuitCase& c = GetParam();
    std::vector<Vec2> points;
    for (int i = 0; i < c.points; ++i) points.push_back({float(10 * i), 40});
    // The mask starts away from the row of points, so it has reached none of them before the first
    // index is noted. The start index is set after Spawn() but before the first Step(), early
    // enough to decide the first target.
    Spawn({-50, -50}, points)->targetPointIndex = c.startIndex;
    Step();
    std::vector<int> visited;
    for (size_t i = 0; i < c.visits.size(); ++i) {
        visited.push_back(TargetIndex());
        Teleport(Self(), mask->CurrentTarget()->position().xy());
        Step();
    }
    EXPECT_EQ(visited, c.visits);
    EXPECT_EQ(mask->currentMonsterState, State::Roaming);
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, LevelsPaperMaskCircuit,
    ::testing::Values(CircuitCase{"four points from the first", 4, 0, {0, 1, 2, 3, 0, 1, 2, 3, 0}},
                      CircuitCase{"four points from the third", 4, 2, {2, 3, 0, 1, 2}},
                      CircuitCase{"two points alternate", 2, 0, {0, 1, 0, 1}},
                      CircuitCase{"one point stays", 1, 0, {0, 0, 0}}));

// Calls the increment directly, without frames or movement. Index 3 of 4 points gives 0, and a
// single point gives itself again.
TEST_F(LevelsPaperMask, IncrementWrapsAtTheCount) {
    struct Case {
        int count, index, next;
    } cases[] = {{4, 0, 1}, {4, 2, 3}, {4, 3, 0}, {2, 0, 1}, {2, 1, 0}, {1, 0, 0}};
    Spawn({0, 0}, {{5, 5}});
    for (const Case& c : cases) {
        // Only the number of points matters here, so the player fills every slot.
        mask->roamingPoints.assign(size_t(c.count), eng::Ref<SceneObject>(player));
        mask->targetPointIndex = c.index;
        EXPECT_EQ(mask->IncrementTargetPoint(), c.next) << c.count << " points at " << c.index;
    }
}

// The start index is 1, not 0, so a mask that ignored targetPointIndex would fail. The give-up
// timer must also begin at its full delay.
TEST_F(LevelsPaperMask, StartsRoamingTowardItsFirstPoint) {
    Spawn({0, 0}, {{10, 0}, {20, 0}, {30, 0}})->targetPointIndex = 1;
    Step();
    EXPECT_EQ(mask->currentMonsterState, State::Roaming);
    EXPECT_EQ(mask->targetPoint.Get(), mask->roamingPoints[1].Get());
    EXPECT_EQ(TargetIndex(), 1);
    EXPECT_FLOAT_EQ(mask->currentDelayUntilRoam, mask->startDelayUntilRoam);
}

// The report names the player instead of the mask, and the chase starts all the same. State and
// target are checked without a Step(), so both must change while the event is being raised.
TEST_F(LevelsPaperMask, AnyChaseReportStartsTheChase) {
    Spawn({20, 0}, {{0, 10}, {30, 30}});
    Step();
    chase->MonsterIsClose.Invoke(player);  // whatever monster is reported
    EXPECT_EQ(mask->currentMonsterState, State::Chasing);
    EXPECT_EQ(mask->CurrentTarget(), player);
}

// Here the real chase effects raise the report. Two frames with the player far off leave the mask
// roaming; at (25, 0) the player is 5 units away and one frame is enough.
TEST_F(LevelsPaperMask, TheChaseEffectsStartTheChaseWhenItComesNearThePlayer) {
    chase->doChaseGFX = true;
    Spawn({20, 0}, {{0, 10}, {30, 30}});
    Step(2);
    EXPECT_EQ(mask->currentMonsterState, State::Roaming);
    Teleport(player, {25, 0});
    Step();
    EXPECT_EQ(mask->currentMonsterState, State::Chasing);
    EXPECT_EQ(mask->CurrentTarget(), player);
}

// The same report is raised twice: it does nothing while the object is inactive and starts the
// chase once it is active again, so listening has to resume on reactivation.
TEST_F(LevelsPaperMask, ADisabledPaperMaskDoesNotListen) {
    Spawn({20, 0}, {{0, 10}});
    Step();
    Self()->SetActive(false);
    ReportChase();
    EXPECT_EQ(mask->currentMonsterState, State::Roaming);
    Self()->SetActive(true);
    ReportChase();
    EXPECT_EQ(mask->currentMonsterState, State::Chasing);
}

TEST_F(LevelsPaperMask, ChasingHeadsForThePlayerWhenCloseElseWhereItLastHadIt) {
    // The delay of 100 keeps the give-up timer out of this test.
    Spawn({20, 0}, {{0, 10}, {30, 30}}, 100);
    Step();
    ReportChase();
    Teleport(player, {40, 0});
    EXPECT_EQ(mask->TargetPoint(), Vec2(0, 0))
        << "never close while chasing yet: its last position is the origin";

    Teleport(player, {23, 1});
    EXPECT_EQ(mask->TargetPoint(), Vec2(23, 1));
    // What is remembered is the mask's own place while the player was close, not the player's. The
    // player at (23, 1) is about 3.2 units from the mask at (20, 0), so (20, 0) is stored.
    EXPECT_EQ(mask->lastMonsterPos, Vec2(20, 0));

    // The mask has moved on to (21, 0) and the player is 39 units away, so the answer must be the
    // stored (20, 0) and not where the mask stands now.
    Teleport(Self(), {21, 0});
    Teleport(player, {60, 0});
    EXPECT_EQ(mask->TargetPoint(), Vec2(20, 0)) << "out of reach it goes back and waits";
}

// From (20, 0) the points are about 22.4, 11.2, 3.6 and 58.3 units away, so index 2 wins. Giving
// up takes two frames: one changes the state, the next changes the target and targetPointIndex.
TEST_F(LevelsPaperMask, GivesUpOutOfReachAndReturnsToTheNearestPoint) {
    // Nearest to (20, 0): the third point.
    Spawn({20, 0}, {{0, 10}, {30, 5}, {22, 3}, {50, 50}}, 1);
    Step();
    ReportChase();
    StepSeconds(1);
    EXPECT_EQ(mask->currentMonsterState, State::Chasing) << "a second of scaled time out of reach";
    Step();
    EXPECT_EQ(mask->currentMonsterState, State::Roaming);
    EXPECT_EQ(mask->CurrentTarget(), player) << "the switch back comes in the next frame";
    Step();
    EXPECT_EQ(TargetIndex(), 2);
    EXPECT_EQ(mask->targetPointIndex, 2);

    // The timer is not reset by a new report: out of reach, the next chase ends in its first frame.
    ReportChase();
    Step();
    EXPECT_EQ(mask->currentMonsterState, State::Roaming);
    Step();
    EXPECT_EQ(TargetIndex(), 2);
}

// Three seconds pass with a delay of only 1, yet the chase goes on, because the timer does not run
// while the player is 4 units away. It must still read its full value at the end.
TEST_F(LevelsPaperMask, APlayerInReachIsChasedForEver) {
    Spawn({20, 0}, {{0, 10}}, 1);
    Step();
    ReportChase();
    Teleport(player, {24, 0});
    StepSeconds(3);
    EXPECT_EQ(mask->currentMonsterState, State::Chasing);
    EXPECT_FLOAT_EQ(mask->currentDelayUntilRoam, 1);
    EXPECT_EQ(mask->CurrentStats(), &close);
}

TEST_F(LevelsPaperMask, TheOpenComputerMenuMakesThePlayerTheTargetWithItsOwnStatsWhenClose) {
    SceneObject* menu = world.CreateObject("Computer Menu");
    menu->SetActive(false);
    Spawn({20, 0}, {{0, 10}, {30, 30}});
    // Assigned after Spawn() but before the first frame; while the menu object is inactive the
    // mask keeps to its roaming points.
    mask->computerUI = menu;
    Step();
    EXPECT_EQ(TargetIndex(), 0);
    EXPECT_FALSE(mask->playerInComputerUI());

    menu->SetActive(true);
    Teleport(player, {45, 0});  // far and in sight
    Step();
    EXPECT_TRUE(mask->playerInComputerUI());
    EXPECT_EQ(mask->CurrentTarget(), player);
    EXPECT_EQ(mask->currentMonsterState, State::Roaming) << "no chase: it simply heads for the player";
    EXPECT_EQ(mask->CurrentStats(), &farClear);

    // Same menu, new distance: at 25 units the mask used the stats for a far player in plain view,
    // at 4 units it takes the computer ones. Closing the menu at that distance switches to the
    // ordinary close stats.
    Teleport(player, {24, 0});
    Step();
    EXPECT_EQ(mask->CurrentStats(), &computer);

    menu->SetActive(false);
    Step();
    EXPECT_EQ(mask->CurrentTarget(), player) << "the target stays after the menu closes";
    EXPECT_EQ(mask->CurrentStats(), &close);
}

}  // namespace

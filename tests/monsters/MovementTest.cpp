// Monster movement: the order of the stats rules, re-planning on a change of stats, the waypoint walk, the
// freeze during a jumpscare, and a hunt around a wall on the real path finder.
#include "support/MonstersFixture.h"

using namespace montest;

namespace {

// Checks which stats a monster uses, where it heads and when it asks for a new path. The fixture
// sets up a player and a path finder, and each test then spawns its own monsters. Stats are shared
// objects compared by address, so a test can change them before or after a spawn. Some tests feed
// paths straight into OnPathComplete and read TargetPoint, while others run frames and watch the
// body or the finder's grid centre.
class MonstersMovement : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        MakePlayer();
        finder = MakePathFinder();
    }
    // A path request moves this finder's gridCenter, which is how the tests notice one.
    eng::PathFinder* finder = nullptr;
};

struct StatsCase {
    const char* name;
    float distance;  // the player stands this far along +x
    bool wall, slow, inPool;
    // A member pointer, because the table is built before any fixture exists; the test applies it
    // to its own stats.
    game::MonsterStats StatsSet::*expected;
};
void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersMovementStats : public MonstersMovement, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(MonstersMovementStats, FirstSituationThatHoldsWins) {
    const StatsCase& c = GetParam();
    Teleport(player, {c.distance, 0});
    // Halfway between the two and 20 high, so it cuts the straight line: for a distance of 3 it
    // covers x from 1 to 2.
    if (c.wall) MakeWall({c.distance / 2, 0}, {1, 20});
    SceneObject* m = Spawn(MonsterTemplate("Smiler"), {0, 0});
    Step();
    auto* mm = Movement(m);
    // Set after the frame and read without another one, so that no update can replace the flags in
    // between.
    mm->isSlow = c.slow;
    mm->monsterIsInPool = c.inPool;
    EXPECT_EQ(mm->CurrentStats(), &(stats.*c.expected));
}

// The order is pool, close, slow, far, regular. The distances keep well away from the limits of 8
// and 25, as the monster may move a little in the first frame. At 3 behind a wall it is neither
// close nor far, so only slow can still win over regular.
INSTANTIATE_TEST_SUITE_P(
    Rules, MonstersMovementStats,
    ::testing::Values(StatsCase{"in the pool whatever else", 3, false, true, true, &StatsSet::pool},
                      StatsCase{"close in sight", 3, false, true, false, &StatsSet::close},
                      StatsCase{"slow between the thresholds", 15, false, true, false, &StatsSet::slow},
                      StatsCase{"far in sight", 30, false, false, false, &StatsSet::farClear},
                      StatsCase{"slow wins over far", 30, false, true, false, &StatsSet::slow},
                      StatsCase{"far behind walls", 30, true, false, false, &StatsSet::farBlocked},
                      StatsCase{"between the thresholds", 15, false, false, false, &StatsSet::regular},
                      StatsCase{"near behind a wall is not close", 3, true, false, false, &StatsSet::regular},
                      StatsCase{"near behind a wall, slow", 3, true, true, false, &StatsSet::slow}));

TEST_F(MonstersMovement, ChangeOfStatsRequestsAPathWithinAFrame) {
    for (game::MonsterStats* s : stats.All()) {
        s->speed = 0;
        // Ten seconds, far longer than the test runs, so the timer cannot be the cause of a
        // request.
        s->timeBeforeGenerateNextPath = 10;
    }
    Teleport(player, {30, 0});
    SceneObject* wall = MakeWall({15, 0}, {1, 20});
    SceneObject* m = Spawn(MonsterTemplate("Smiler"), {0.5f, -0.5f});
    Movement(m)->slowThreshold = -1;  // never slow: only the walls decide
    Step();
    ASSERT_EQ(Movement(m)->CurrentStats(), &stats.farBlocked);
    // Each request moves the grid to the monster first; a far-off centre shows that none came since.
    const Vec2 away{999, 999};
    finder->gridCenter = away;
    Step(5);
    EXPECT_EQ(finder->gridCenter, away);

    // Nobody moves; only the line of sight opens, which turns far blocked into far clear.
    wall->SetActive(false);
    Step();
    EXPECT_EQ(Movement(m)->CurrentStats(), &stats.farClear);
    EXPECT_EQ(finder->gridCenter, Vec2(0, 0));  // 0.5 and -0.5 both round to the even 0
}

TEST_F(MonstersMovement, StatsWithoutAnIntervalRequestOncePerFrame) {
    for (game::MonsterStats* s : stats.All()) {
        s->speed = 0;
        s->timeBeforeGenerateNextPath = 0;  // refused in content; in code it must not hang the frame
    }
    // 13 away from the monster, between the close and far limits.
    Teleport(player, {15, 0});
    Spawn(MonsterTemplate("Smiler"), {2, 0});
    Step();
    for (int i = 0; i < 3; ++i) {
        // Moved away again in each round, so each of the three frames has to make a request of its
        // own.
        finder->gridCenter = {999, 999};
        Step();
        EXPECT_EQ(finder->gridCenter, Vec2(2, 0));
    }
}

TEST_F(MonstersMovement, WaypointsWrapToTheFirstAfterTheLast) {
    // 12 away and therefore not close; a close monster would ignore its waypoints.
    Teleport(player, {15, 0});
    SceneObject* m = Spawn(MonsterTemplate("Smiler"), {3, 0});
    Step();
    auto* mm = Movement(m);
    eng::PathResult p;
    p.waypoints = {{1, 0}, {2, 0}, {3, 0}};
    mm->OnPathComplete(p);
    mm->currentWaypoint = 2;
    m->GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
    mm->IncrementWaypointIfCloseEnough();  // the body stands on the last waypoint
    // The index may stand one past the last waypoint. TargetPoint brings it back to 0, so reading
    // the target also changes the state.
    EXPECT_EQ(mm->currentWaypoint, 3);
    EXPECT_EQ(mm->TargetPoint(), Vec2(1, 0));
    EXPECT_EQ(mm->currentWaypoint, 0);

    eng::PathResult failed;
    failed.hasError = true;
    // Not 0, so that a failed path that restarted the walk would show.
    mm->currentWaypoint = 1;
    mm->OnPathComplete(failed);  // ignored: the previous path stays
    EXPECT_EQ(mm->currentWaypoint, 1);
    EXPECT_EQ(mm->TargetPoint(), Vec2(2, 0));
}

TEST_F(MonstersMovement, CloseMonsterHeadsStraightAtItsTarget) {
    // A distance of 5, inside the close limit of 8.
    Teleport(player, {4, 3});
    SceneObject* m = Spawn(MonsterTemplate("Smiler"), {0, 0});
    Step();
    auto* mm = Movement(m);
    eng::PathResult p;
    // Directly behind the monster, so following the path cannot be mistaken for heading at the
    // player.
    p.waypoints = {{-5, 0}};
    mm->OnPathComplete(p);
    EXPECT_TRUE(Close(m)->IsClose());
    EXPECT_EQ(mm->TargetPoint(), Vec2(4, 3));
}

TEST_F(MonstersMovement, EveryMonsterStandsStillDuringAJumpscare) {
    SceneObject* tmpl = MonsterTemplate("Smiler");
    std::vector<SceneObject*> monsters = {Spawn(tmpl, {6, 0}), Spawn(tmpl, {0, -6})};
    Step(10);
    for (SceneObject* m : monsters)
        EXPECT_GT(m->GetComponent<eng::Rigidbody2D>()->velocity().SqrMagnitude(), 0.0f);

    // One flag for the whole run, not one per monster, so both must obey it.
    game::DeathManager::Run().jumpscareIsPlaying = true;
    // The freeze takes hold during this frame; the positions are noted only afterwards.
    Step();
    std::vector<Vec2> held;
    for (SceneObject* m : monsters) held.push_back(m->position().xy());
    Step(20);
    for (size_t i = 0; i < monsters.size(); ++i) {
        EXPECT_EQ(monsters[i]->GetComponent<eng::Rigidbody2D>()->velocity(), Vec2(0, 0));
        EXPECT_EQ(monsters[i]->position().xy(), held[i]);
    }
}

TEST_F(MonstersMovement, DestroyedTargetIsReplacedByThePlayerNextFrame) {
    SceneObject* m = Spawn(MonsterTemplate("Smiler"), {0, 0});
    SceneObject* decoy = world.CreateObject("Partygoer");
    decoy->SetPosition({2, 0});
    Step();
    Movement(m)->ChangeTarget(decoy);
    eng::Destroy(decoy);
    // Destroy only marks the object. Carrying it out here makes the next frame meet a target that
    // is already gone.
    world.ProcessDestroys();
    Step();
    EXPECT_EQ(Movement(m)->CurrentTarget(), player);
}

TEST_F(MonstersMovement, HuntsThePlayerAroundAWall) {
    // A wall between them, open round both ends: heading straight at the player would stick at the wall.
    Teleport(player, {6, 0});
    // Covers y from -6 to 8, so the way round the lower end is shorter.
    MakeWall({3, 1}, {1, 14});
    SceneObject* m = Spawn(MonsterTemplate("Smiler"), {0, 0});
    // Reaches the monster already spawned, since it reads these same stats objects.
    for (game::MonsterStats* s : stats.All()) s->speed = 600;
    float nearest = 1e9f;
    // At most 640 frames, ending early once the monster comes within 1 of the player.
    for (int i = 0; i < 32 * 20 && nearest > 1; ++i) {
        Step();
        nearest = std::min(nearest, Vec2::Distance(m->position().xy(), player->position().xy()));
    }
    EXPECT_LT(nearest, 1.0f);
}

}  // namespace

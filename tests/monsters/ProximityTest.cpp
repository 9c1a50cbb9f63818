// Monster proximity: the three answers at and around the thresholds, walls and trigger areas on the line,
// a destroyed target, and the two events over an approach.
#include "support/MonstersFixture.h"

using namespace montest;

namespace {

// Checks the close and far answers and the events raised when closeness changes. Speed is 0, so
// the monster stays at the origin and the player's x is the exact distance between them. The
// answers are worked out when asked, so those tests need no frame after moving something, while
// the events come only from running frames. SetUp already runs one frame with the player 2 away,
// which leaves the monster in the close state.
class MonstersProximity : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        MakePlayer({2, 0});
        for (game::MonsterStats* s : stats.All()) s->speed = 0;
        monster = Spawn(MonsterTemplate("Smiler"), {0, 0});
        Step();
    }
    SceneObject* monster = nullptr;
};

enum class Between { Nothing, Wall, Trigger };
struct ProximityCase {
    const char* name;
    float distance;
    Between between;
    // At most one is true; between the limits, or near but behind a wall, all three are false.
    bool close, farClear, farBlocked;
};
void PrintTo(const ProximityCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersProximityAnswers : public MonstersProximity,
                                 public ::testing::WithParamInterface<ProximityCase> {};

TEST_P(MonstersProximityAnswers, DistanceAndLineOfSight) {
    const ProximityCase& c = GetParam();
    Teleport(player, {c.distance, 0});
    if (c.between == Between::Wall) MakeWall({c.distance / 2, 0}, {0.5f, 4});
    // Same place, size and layer as the wall, so only being a trigger can explain a different
    // answer.
    if (c.between == Between::Trigger) MakeWall({c.distance / 2, 0}, {0.5f, 4}, kWalls, true);
    auto* mc = Close(monster);
    EXPECT_EQ(mc->IsClose(), c.close);
    EXPECT_EQ(mc->IsFarUnobstructing(), c.farClear);
    EXPECT_EQ(mc->IsFarObstructing(), c.farBlocked);
    EXPECT_TRUE(eng::Physics2D::queriesHitTriggers);  // restored after each read
}

// The close limit is exclusive and the far limit inclusive: 7.99 is close and 8 is not, 24.99 is
// not far and 25 is.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, MonstersProximityAnswers,
    ::testing::Values(ProximityCase{"just inside close", 7.99f, Between::Nothing, true, false, false},
                      ProximityCase{"exactly close threshold", 8, Between::Nothing, false, false, false},
                      ProximityCase{"just short of far", 24.99f, Between::Nothing, false, false, false},
                      ProximityCase{"exactly far threshold", 25, Between::Nothing, false, true, false},
                      ProximityCase{"far behind a wall", 25, Between::Wall, false, false, true},
                      ProximityCase{"near behind a wall", 3, Between::Wall, false, false, false},
                      ProximityCase{"a trigger area never blocks", 3, Between::Trigger, true, false, false},
                      ProximityCase{"far through a trigger area", 30, Between::Trigger, false, true, false}));

TEST_F(MonstersProximity, DestroyedTargetAnswersFalse) {
    SceneObject* decoy = world.CreateObject("Partygoer");
    decoy->SetPosition({2, 0});
    Movement(monster)->ChangeTarget(decoy);
    // Proves that the decoy was seen, so the later false answers come from its destruction.
    ASSERT_TRUE(Close(monster)->IsClose());
    eng::World::Current()->Destroy(decoy);
    // No frame follows, because the next one would make the player the target again. The player
    // stands 2 away as well, so a query that fell back to the player would wrongly answer close.
    world.ProcessDestroys();
    auto* mc = Close(monster);
    EXPECT_FALSE(mc->IsClose());
    EXPECT_FALSE(mc->IsFarUnobstructing());
    EXPECT_FALSE(mc->IsFarObstructing());
}

TEST_F(MonstersProximity, EventsAlternateFromTheFirstFrameNotClose) {
    // The fixture's first frame already ran with the player beside the monster: close, so nothing was raised.
    int escaped = 0, close = 0;
    Close(monster)->PlayerHasEscaped.Subscribe([&] { ++escaped; });
    Close(monster)->MonsterIsClose.Subscribe([&] { ++close; });
    Step(3);
    EXPECT_EQ(escaped + close, 0);

    // Each entry is the player's x, then the totals of escapes and approaches so far. Going from 5
    // to 12 counts as an escape although 12 is far below the far limit: leaving the close range is
    // enough.
    const std::vector<std::pair<float, std::pair<int, int>>> walk = {{20, {1, 0}}, {20, {1, 0}}, {5, {1, 1}},
                                                                     {5, {1, 1}},  {12, {2, 1}}, {3, {2, 2}}};
    for (auto& [x, counts] : walk) {
        Teleport(player, {x, 0});
        // Two frames, so an event raised again on every frame would show in the totals.
        Step(2);
        EXPECT_EQ(escaped, counts.first) << "player at " << x;
        EXPECT_EQ(close, counts.second) << "player at " << x;
    }
}

}  // namespace

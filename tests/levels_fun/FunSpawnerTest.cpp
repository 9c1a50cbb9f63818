// The party level's spawner: the fixed order of templates, the first delay, and the order moving on with
// every run of the task, whether it spawns or not.
#include "LevelsFixture.h"
#include "levels/fun/LVLFunSpawner.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "streaming/TileLoader.h"

using namespace levelstest;
using game::LVLFunSpawner;

namespace {

class LevelsFunSpawner : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        MakePlayer();
        loader = world.CreateObject("Chunks")->AddComponent<game::TileLoader>();
        loader->player = player;
        Step();  // the streamer's own first chunks come before the spawner listens
        auto* tdm = world.CreateObject("TileDataManager")->AddComponent<game::TileDataManager>();
        for (Vec2 at : {Vec2{16, 0}, Vec2{0, 24}}) {
            SceneObject* t = world.CreateObject("Corridor(Clone)");
            t->SetPosition(at);
            tdm->AddTile(t->AddComponent<game::TilePrefab>());
        }
        pooper = PlainTemplate("Partypooper");
        goer = PlainTemplate("Partygoer");
    }
    // Created inactive so the test can set fields first; Activate() wakes it and runs its start.
    LVLFunSpawner* MakeSpawner(float delay, eng::FloatRange firstTimer, eng::FloatRange timer) {
        SceneObject* o = world.CreateObject("Monster Spawner");
        o->SetActive(false);
        spawner = o->AddComponent<LVLFunSpawner>();
        spawner->possibleMonsters = {pooper, goer};
        spawner->initialEnemyOrder = {pooper, goer};
        spawner->player = player;
        spawner->maxNumMonsters = 100;
        spawner->partyPooperSpawnDelay = delay;
        spawner->maxSpawnTimeDelay = firstTimer;
        spawner->reoccurringMaxSpawnTimeDelay = timer;
        return spawner;
    }
    void Activate() {
        spawner->gameObject()->SetActive(true);
        Step();
    }
    size_t Count() const { return spawner->totalMonsters.size(); }
    // The spawned monsters' templates, by their clone names.
    std::vector<std::string> Names() const {
        std::vector<std::string> r;
        for (auto& m : spawner->totalMonsters) r.push_back(m ? m->name : "(gone)");
        return r;
    }
    // Steps until the spawner holds `n` monsters or `limit` seconds have passed; returns the time it took.
    double StepUntilCount(size_t n, double limit) {
        const double from = eng::Time().time;
        while (Count() < n && eng::Time().time - from < limit) Step();
        return eng::Time().time - from;
    }

    game::TileLoader* loader = nullptr;
    LVLFunSpawner* spawner = nullptr;
    SceneObject* pooper = nullptr;
    SceneObject* goer = nullptr;
};

const std::string kP = "Partypooper(Clone)", kG = "Partygoer(Clone)";

struct OrderCase {
    const char* name;
    float delay;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsFunSpawnerOrder : public LevelsFunSpawner, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LevelsFunSpawnerOrder, FirstWaitsTheDelayThenEntriesComeZeroOneOneZeroOneZero) {
    // The base timer (3 s) would come first if the first run used it.
    MakeSpawner(GetParam().delay, {3, 3}, {2, 2});
    const double start = eng::Time().time;
    Activate();
    StepUntilCount(1, 30);
    ASSERT_EQ(Count(), 1u);
    EXPECT_NEAR(eng::Time().time - start, std::max(GetParam().delay, kDt), 2 * kDt);

    StepUntilCount(6, 60);
    EXPECT_EQ(Names(), (std::vector<std::string>{kP, kG, kG, kP, kG, kP}));
    EXPECT_EQ(spawner->currentIteration, 6);
}

INSTANTIATE_TEST_SUITE_P(Delays, LevelsFunSpawnerOrder,
                         ::testing::Values(OrderCase{"no delay", 0}, OrderCase{"ten seconds", 10}));

struct CoolDownCase {
    const char* name;
    bool chunkDuringCoolDown;
    std::vector<std::string> names;
};
void PrintTo(const CoolDownCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsFunSpawnerCoolDown : public LevelsFunSpawner,
                                 public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(LevelsFunSpawnerCoolDown, ARunDuringTheCoolDownUsesUpItsEntry) {
    stats.speed = 0;  // the guard stays where it is put
    SceneObject* guard = Spawn(MonsterTemplate("Hound", true), {3, 0});
    MakeSpawner(1, {50, 50}, {2, 2});
    Activate();
    StepUntilCount(1, 5);
    ASSERT_EQ(Count(), 1u);
    Step(3);
    ASSERT_FALSE(spawner->canSpawnMonster);  // the deadly guard keeps the spawner cooling down

    if (GetParam().chunkDuringCoolDown) {
        loader->ChunkSpawned.Invoke(25);  // (25 + 25) mod 25 = 0: a run, but no monster
        EXPECT_EQ(Count(), 1u);
        EXPECT_EQ(spawner->currentIteration, 2);
    }
    guard->SetActive(false);
    StepUntilCount(3, 20);
    EXPECT_EQ(Names(), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelsFunSpawnerCoolDown,
                         ::testing::Values(CoolDownCase{"no trigger", false, {kP, kG, kG}},
                                           CoolDownCase{
                                               "chunk count during the cool-down", true, {kP, kG, kP}}));

TEST_F(LevelsFunSpawner, AChunkCountReplacesTheWaitingTimer) {
    MakeSpawner(0.5f, {50, 50}, {5, 5});
    Activate();
    StepUntilCount(1, 2);
    Step(2);  // nothing chases: the cool-down ends and the next run (entry 1) waits its 5 s timer
    ASSERT_TRUE(spawner->canSpawnMonster);
    ASSERT_EQ(spawner->currentIteration, 2);
    const double armed = eng::Time().time;

    StepSeconds(2);
    loader->ChunkSpawned.Invoke(25);  // the run after it (entry 1 again) spawns at once
    ASSERT_EQ(Count(), 2u);
    // The first timer would have spawned 5 s after it was armed; only the one armed after the chunk spawn
    // runs.
    StepSeconds(4);
    EXPECT_EQ(Count(), 2u);
    StepUntilCount(3, 3);
    EXPECT_NEAR(eng::Time().time - armed, 7.0, 3 * kDt);
    EXPECT_EQ(Names(), (std::vector<std::string>{kP, kG, kP}));
}

TEST_F(LevelsFunSpawner, NeedsTwoEntriesInTheOrder) {
    MakeSpawner(0, {1, 1}, {1, 1});
    spawner->initialEnemyOrder = {pooper};
    EXPECT_NE(spawner->Validate().find("initialEnemyOrder"), std::string::npos);
    spawner->initialEnemyOrder = {pooper, goer};
    EXPECT_EQ(spawner->Validate(), "");
}

}  // namespace

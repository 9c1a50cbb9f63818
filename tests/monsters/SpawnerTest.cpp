// The monster spawner: chunk-count and timer rules, the cool-down, the monster limit, and the choice of tile
// and template.
#include "monsters/MonsterSpawnTiles.h"
#include "monsters/MonsterSpawner.h"
#include "streaming/TileLoader.h"
#include "support/MonstersFixture.h"

using namespace montest;
using game::MonsterSpawner;

namespace {

class MonstersSpawner : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        MakePlayer();
        loader = world.CreateObject("Chunks")->AddComponent<game::TileLoader>();
        loader->player = player;
        Step();  // the streamer's own first chunks come before the spawner listens
        plain = PlainTemplate("Smiler");
    }
    // A template that never chases: only its identity.
    SceneObject* PlainTemplate(const std::string& name) {
        auto root = std::make_unique<SceneObject>(name);
        root->AddComponent<game::MonsterInfo>()->monsterName = name;
        templates.push_back(std::move(root));
        return templates.back().get();
    }
    // Created inactive so the test can set fields before it wakes; Activate() wakes it and runs its start.
    MonsterSpawner* MakeSpawner() {
        SceneObject* o = world.CreateObject("MonsterSpawner");
        o->SetActive(false);
        spawner = o->AddComponent<MonsterSpawner>();
        spawner->possibleMonsters = {plain};
        spawner->player = player;
        spawner->maxNumMonsters = 100;
        spawner->maxSpawnTimeDelay = {100, 100};
        spawner->reoccurringMaxSpawnTimeDelay = {100, 100};
        return spawner;
    }
    void Activate() {
        spawner->gameObject()->SetActive(true);
        Step();
    }
    size_t Count() const { return spawner->totalMonsters.size(); }
    Vec2 LastPosition() const { return spawner->totalMonsters.back()->position().xy(); }
    std::string LastName() const { return spawner->totalMonsters.back()->name; }
    void FarTiles() {
        AddTile("Corridor(Clone)", {16, 0});
        AddTile("Corridor(Clone)", {0, 24});
    }

    game::TileLoader* loader = nullptr;
    MonsterSpawner* spawner = nullptr;
    SceneObject* plain = nullptr;
};

struct ChunkCase {
    const char* name;
    int first, recurring;
    bool spawnedBefore;
    std::vector<int> spawnsAt;  // chunk counts from 1 to 80 that spawn
};
void PrintTo(const ChunkCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersSpawnerChunks : public MonstersSpawner, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(MonstersSpawnerChunks, SpawnOnTheRuleOfTheirPhase) {
    const ChunkCase& c = GetParam();
    FarTiles();
    MakeSpawner();
    spawner->chunksBeforeSpawn = c.first;
    spawner->reoccurringChunksBeforeSpawn = c.recurring;
    spawner->hasSpawnedOnce = c.spawnedBefore;
    Activate();
    std::vector<int> got;
    for (int n = 1; n <= 80; ++n) {
        const size_t before = Count();
        loader->ChunkSpawned.Invoke(n);  // the spawn happens inside the announcement
        if (Count() > before) got.push_back(n);
        spawner->canSpawnMonster = true;  // skip the cool-down: only the rule is under test
    }
    EXPECT_EQ(got, c.spawnsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MonstersSpawnerChunks,
    ::testing::Values(ChunkCase{"defaults", 25, 25, false, {25, 50, 75}},
                      ChunkCase{"10 and 15 after a first attempt", 10, 15, true, {5, 20, 35, 50, 65, 80}},
                      ChunkCase{"10 and 15 from the start", 10, 15, false, {10, 20, 35, 50, 65, 80}}));

TEST_F(MonstersSpawner, TimerSpawnSwitchesToTheRecurringRuleAndRange) {
    FarTiles();
    MakeSpawner();
    spawner->chunksBeforeSpawn = 10;
    spawner->reoccurringChunksBeforeSpawn = 15;
    spawner->maxSpawnTimeDelay = {1, 1};
    spawner->reoccurringMaxSpawnTimeDelay = {3, 3};
    Activate();
    const double armed = eng::Time().time;
    while (Count() == 0 && eng::Time().time < 5) Step();
    EXPECT_NEAR(eng::Time().time - armed, 1.0, kDt);
    EXPECT_TRUE(spawner->hasSpawnedOnce);

    Step(2);  // nothing chases the player: the cool-down ends and a 3 s timer is armed
    EXPECT_TRUE(spawner->canSpawnMonster);
    const double rearmed = eng::Time().time;
    loader->ChunkSpawned.Invoke(10);  // the first rule would spawn here
    EXPECT_EQ(Count(), 1u);
    loader->ChunkSpawned.Invoke(20);  // (20 + 10) mod 15 = 0
    ASSERT_EQ(Count(), 2u);

    // The chunk spawn stopped the waiting timer; the cool-down arms a new one of the recurring range.
    while (!spawner->canSpawnMonster && eng::Time().time < rearmed + 1) Step();
    const double third = eng::Time().time;
    while (Count() == 2 && eng::Time().time < third + 10) Step();
    EXPECT_EQ(Count(), 3u);
    EXPECT_NEAR(eng::Time().time - third, 3.0, kDt);
}

struct TimerStopCase {
    const char* name;
    bool firstFindsNoTile;  // else the first attempt spawns too
};
void PrintTo(const TimerStopCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersSpawnerTimerStop : public MonstersSpawner,
                                 public ::testing::WithParamInterface<TimerStopCase> {};

// A chunk-count attempt arms the next timer inside its own first step; the next chunk-count spawn must stop
// that timer, or it spawns one monster too many.
TEST_P(MonstersSpawnerTimerStop, AChunkSpawnStopsTheTimerAnEarlierInstantAttemptArmed) {
    AddTile("Corridor(Clone)", {3, 0});  // too near the player
    if (!GetParam().firstFindsNoTile) AddTile("Corridor(Clone)", {16, 0});
    MakeSpawner();
    spawner->chunksBeforeSpawn = 10;
    spawner->reoccurringChunksBeforeSpawn = 15;
    spawner->reoccurringMaxSpawnTimeDelay = {4, 4};
    Activate();
    loader->ChunkSpawned.Invoke(10);
    EXPECT_EQ(Count(), GetParam().firstFindsNoTile ? 0u : 1u);
    Step(2);
    EXPECT_TRUE(spawner->canSpawnMonster) << "nothing chases the player: ready, with a 4 s timer";
    StepSeconds(1);
    if (GetParam().firstFindsNoTile) AddTile("Corridor(Clone)", {16, 0});
    const size_t before = Count();
    loader->ChunkSpawned.Invoke(20);  // (20 + 10) mod 15 = 0
    ASSERT_EQ(Count(), before + 1);
    // From here one timer runs, armed by this spawn's cool-down: one monster 4 s later, none before.
    StepSeconds(3.9f);
    EXPECT_EQ(Count(), before + 1) << "the earlier attempt's timer spawned an extra monster";
    StepSeconds(0.2f);
    EXPECT_EQ(Count(), before + 2);
    StepSeconds(3.7f);
    EXPECT_EQ(Count(), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonstersSpawnerTimerStop,
                         ::testing::Values(TimerStopCase{"the first attempt found no tile", true},
                                           TimerStopCase{"the first attempt spawned", false}));

struct CoolDownCase {
    const char* name;
    bool deadly;
    bool ready;  // the spawner is ready again while the close monster stays
};
void PrintTo(const CoolDownCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersSpawnerCoolDown : public MonstersSpawner, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(MonstersSpawnerCoolDown, LastsWhileADeadlyMonsterIsCloseAndForgetsTriggers) {
    for (game::MonsterStats* s : stats.All()) s->speed = 0;
    SceneObject* chaser = Spawn(MonsterTemplate("Hound", GetParam().deadly), {3, 0});
    FarTiles();
    MakeSpawner();
    Activate();
    ASSERT_TRUE(Close(chaser)->IsClose());

    loader->ChunkSpawned.Invoke(25);
    ASSERT_EQ(Count(), 1u);
    Step(5);
    EXPECT_EQ(spawner->canSpawnMonster, GetParam().ready);
    if (!GetParam().ready) {
        loader->ChunkSpawned.Invoke(50);  // during the cool-down: lost, not remembered
        EXPECT_EQ(Count(), 1u);
        chaser->SetActive(false);
        Step(2);
        EXPECT_TRUE(spawner->canSpawnMonster);
        Step(10);
        EXPECT_EQ(Count(), 1u);
    }
    loader->ChunkSpawned.Invoke(75);
    EXPECT_EQ(Count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Chasers, MonstersSpawnerCoolDown,
                         ::testing::Values(CoolDownCase{"deadly monster close", true, false},
                                           CoolDownCase{"harmless monster close", false, true}));

TEST_F(MonstersSpawner, FourthMonsterDestroysTheFirst) {
    FarTiles();
    MakeSpawner();
    spawner->maxNumMonsters = 3;
    Activate();
    std::vector<eng::Ref<SceneObject>> spawned;
    for (int i = 0; i < 4; ++i) {
        spawner->SpawnMonster(nullptr);
        spawned.push_back(spawner->totalMonsters.back());
        spawner->canSpawnMonster = true;
    }
    Step();
    EXPECT_FALSE(spawned[0]);
    ASSERT_EQ(Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(spawned[size_t(i) + 1]);
        EXPECT_EQ(spawner->totalMonsters[size_t(i)].Get(), spawned[size_t(i) + 1].Get());
    }
}

// With no spawn radius the spawn point is the player's position (the origin), so the nearest tile that is not
// too near the player wins.
struct TileChoiceCase {
    const char* name;
    std::vector<Vec2> tiles;  // in registry order
    Vec2 chosen;
};
void PrintTo(const TileChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersSpawnerTiles : public MonstersSpawner, public ::testing::WithParamInterface<TileChoiceCase> {};

TEST_P(MonstersSpawnerTiles, ChoosesTheNearestAllowedTile) {
    for (Vec2 p : GetParam().tiles) AddTile("Corridor(Clone)", p);
    MakeSpawner();
    Activate();
    spawner->SpawnMonster(nullptr);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(LastPosition(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, MonstersSpawnerTiles,
    ::testing::Values(TileChoiceCase{"exactly the minimum distance may be chosen", {{0, -9}, {7, 0}}, {7, 0}},
                      TileChoiceCase{"just inside the minimum is skipped", {{6.99f, 0}, {0, -9}}, {0, -9}},
                      TileChoiceCase{
                          "equal distances keep registry order", {{10, 0}, {0, 10}, {-10, 0}}, {10, 0}},
                      TileChoiceCase{"equal distances, other order", {{0, 10}, {10, 0}, {-10, 0}}, {0, 10}}));

struct NameCase {
    const char* name;
    const char* allowedTemplate;  // the name of the tile template the monster may appear on
    std::vector<std::pair<const char*, float>> tiles;  // placed tile name and its distance along +x
    float chosenX;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersSpawnerNames : public MonstersSpawner, public ::testing::WithParamInterface<NameCase> {};

TEST_P(MonstersSpawnerNames, SpawnTilesMatchByContainedName) {
    auto roomTemplate = std::make_unique<SceneObject>(GetParam().allowedTemplate);
    auto* room = roomTemplate->AddComponent<game::TilePrefab>();
    templates.push_back(std::move(roomTemplate));
    plain->AddComponent<game::MonsterSpawnTiles>()->possibleSpawnTiles = {room};
    for (auto& [name, x] : GetParam().tiles) AddTile(name, {x, 0});
    MakeSpawner();
    Activate();
    spawner->SpawnMonster(nullptr);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(LastPosition().x, GetParam().chosenX);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MonstersSpawnerNames,
    ::testing::Values(
        NameCase{"BigRoom contains Room",
                 "Room",
                 {{"Corridor(Clone)", 8}, {"BigRoom(Clone)", 9}, {"Room(Clone)", 10}},
                 9},
        NameCase{
            "Room itself", "Room", {{"Corridor(Clone)", 8}, {"Room(Clone)", 9}, {"BigRoom(Clone)", 10}}, 9},
        NameCase{"(Clone) is taken off the allowed name",
                 "Room(Clone)",
                 {{"Corridor(Clone)", 8}, {"BigRoom(Clone)", 9}},
                 9},
        NameCase{"the test is case-sensitive", "Room", {{"room(Clone)", 8}, {"Room(Clone)", 12}}, 12}));

TEST_F(MonstersSpawner, TemplateOutsidePossibleMonstersIsReplacedWithAnError) {
    FarTiles();
    SceneObject* hound = PlainTemplate("Hound");
    SceneObject* stray = PlainTemplate("Stray");
    MakeSpawner();
    spawner->possibleMonsters = {plain, hound};
    Activate();
    eng::LogCapture logs;
    spawner->SpawnMonster(hound);
    EXPECT_EQ(LastName(), "Hound(Clone)");
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0);

    spawner->canSpawnMonster = true;
    spawner->possibleMonsters = {plain};
    spawner->SpawnMonster(stray);
    EXPECT_EQ(logs.Count(eng::LogLevel::Error, "Monster Stray is not in possibleMonsters"), 1);
    EXPECT_EQ(LastName(), "Smiler(Clone)");
}

struct GiveUpCase {
    const char* name;
    bool tileTooNear;  // else: no template
};
void PrintTo(const GiveUpCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersSpawnerGiveUp : public MonstersSpawner, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(MonstersSpawnerGiveUp, AttemptWithNothingToPlaceLeavesTheNextTriggerToTry) {
    AddTile("Corridor(Clone)", {3, 0});
    MakeSpawner();
    spawner->reoccurringMaxSpawnTimeDelay = {1, 1};
    if (!GetParam().tileTooNear) {
        AddTile("Corridor(Clone)", {16, 0});
        spawner->possibleMonsters.clear();
    }
    Activate();
    spawner->SpawnMonster(nullptr);
    EXPECT_EQ(Count(), 0u);
    EXPECT_TRUE(spawner->hasSpawnedOnce);
    EXPECT_TRUE(spawner->canSpawnMonster);

    if (GetParam().tileTooNear)
        AddTile("Corridor(Clone)", {16, 0});
    else
        spawner->possibleMonsters = {plain};
    StepSeconds(1.1f);  // a new timer of the recurring range
    EXPECT_EQ(Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonstersSpawnerGiveUp,
                         ::testing::Values(GiveUpCase{"every tile too near the player", true},
                                           GiveUpCase{"no template", false}));

}  // namespace

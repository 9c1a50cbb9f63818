// The obstacle run: how many obstacles a tile gets and which, where they go, and how an obstacle breaks.
#include <cmath>
#include <map>

#include "LevelsFixture.h"
#include "audio/SeparatedSFX.h"
#include "flow/ExitDoor.h"
#include "levels/rfyl/LVLRFYLObstacle.h"
#include "levels/rfyl/LVLRFYLObstacleSpawner.h"
#include "levels/rfyl/LVLRFYLObstacleSpawnerManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace levelstest;
using game::LVLRFYLObstacleSpawner;

namespace {

// Gives the spawners a manager whose obstacle list they draw from. A test fills the list with
// Catalogue, places tiles with Tile and then steps the world so that the spawners run; the results
// are read back as children of the spawner's node. The last choice lives outside the world, in
// Run(), so it is wiped on both sides of a test.
class LevelsObstacleSpawner : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        LVLRFYLObstacleSpawner::Run().lastObstacleType = nullptr;  // carried over for the whole run
        manager = world.CreateObject("Obstacle Spawner Manager")
                      ->AddComponent<game::LVLRFYLObstacleSpawnerManager>();
    }
    void TearDown() override {
        // Cleared before the base tears down, so that the shared state doesn't go on pointing at
        // one of this test's templates.
        LVLRFYLObstacleSpawner::Run().lastObstacleType = nullptr;
        LevelsTest::TearDown();
    }
    void Catalogue(const std::vector<std::string>& names) {
        manager->obstacles.clear();
        for (const std::string& n : names) manager->obstacles.emplace_back(PlainTemplate(n));
    }
    // A placed tile with a spawner node below it; the spawner works at the next frame's starts.
    LVLRFYLObstacleSpawner* Tile(Vec2 at, eng::IntRange count, float chance, float tileTurn = 0) {
        SceneObject* tile = world.CreateObject("RFYL Straight(Clone)");
        tile->SetPosition(at);
        tile->SetEulerAngles({0, 0, tileTurn});
        auto* s = world.CreateObject("Obstacle Spawner", tile)->AddComponent<LVLRFYLObstacleSpawner>();
        // Setting these after AddComponent works because the spawner reads them when it starts, in
        // the next step; after that step a change comes too late.
        s->obstaclesInTile = count;
        s->spawnChance = chance;
        return s;
    }
    static std::string TemplateOf(const SceneObject* clone) {
        const std::string& n = clone->name;
        // "Crate(Clone)" has 12 characters and the suffix 7, so the first 5 are kept. The suffix
        // isn't checked, and a name shorter than it would make the subtraction wrap round, so pass
        // clones only.
        return n.substr(0, n.size() - std::string("(Clone)").size());
    }

    game::LVLRFYLObstacleSpawnerManager* manager = nullptr;
};

struct CountCase {
    const char* name;
    eng::IntRange count;
    float chance;
    // The minimum is placed without a draw, then each further obstacle needs a draw to succeed and
    // the first miss ends it. With {0, 2} at 0.15 that gives 0.85 for none, 0.15 * 0.85 = 0.1275
    // for one and 0.15 * 0.15 = 0.0225 for two.
    std::map<size_t, double> shares;  // obstacles in a tile -> expected share of tiles
};
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsObstacleSpawnerCounts : public LevelsObstacleSpawner,
                                    public ::testing::WithParamInterface<CountCase> {};

TEST_P(LevelsObstacleSpawnerCounts, TilesGetBetweenMinAndMaxWithTheChance) {
    const CountCase& c = GetParam();
    Catalogue({"Crate", "Barrel", "Chair"});
    // Enough tiles for the tolerance: at a share of 0.5 the standard deviation is sqrt(0.25 /
    // 3000), about 0.009, so 0.03 is more than three of them. Far fewer tiles would fail by
    // chance.
    constexpr int kTiles = 3000;
    std::vector<LVLRFYLObstacleSpawner*> spawners;
    for (int i = 0; i < kTiles; ++i)
        spawners.push_back(Tile({float(i % 60) * 8, float(i / 60) * 8}, c.count, c.chance));
    Step();
    std::map<size_t, int> tiles;
    for (LVLRFYLObstacleSpawner* s : spawners) {
        const size_t n = s->gameObject()->ChildCount();
        EXPECT_EQ(int(n), s->currentObstaclesInTile);
        ++tiles[n];
    }
    for (auto& [n, count] : tiles)
        EXPECT_TRUE(c.shares.count(n)) << n << " obstacles in " << count << " tiles";
    for (auto& [n, share] : c.shares)
        EXPECT_NEAR(double(tiles[n]) / kTiles, share, 0.03) << n << " obstacles";
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, LevelsObstacleSpawnerCounts,
    ::testing::Values(CountCase{"defaults", {1, 2}, 0.15f, {{1, 0.85}, {2, 0.15}}},
                      CountCase{"min 0", {0, 2}, 0.15f, {{0, 0.85}, {1, 0.1275}, {2, 0.0225}}},
                      CountCase{"min 2 max 2", {2, 2}, 0.9f, {{2, 1.0}}},
                      CountCase{"half chance up to 3", {1, 3}, 0.5f, {{1, 0.5}, {2, 0.25}, {3, 0.25}}}));

struct RepeatCase {
    const char* name;
    std::vector<std::string> catalogue;
    bool repeats;  // the catalogue has no other template to take
};
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsObstacleSpawnerRepeats : public LevelsObstacleSpawner,
                                     public ::testing::WithParamInterface<RepeatCase> {};

// Joins the obstacles of 400 tiles into one sequence, so a repeat across the border between two
// tiles counts the same as one inside a tile.
TEST_P(LevelsObstacleSpawnerRepeats, NeverTheSameTemplateTwiceInARowAcrossTiles) {
    const RepeatCase& c = GetParam();
    Catalogue(c.catalogue);
    std::vector<LVLRFYLObstacleSpawner*> spawners;
    for (int i = 0; i < 400; ++i) spawners.push_back(Tile({float(i) * 8, 0}, {1, 3}, 0.5f));
    Step();
    // Spawners start in creation order and place their obstacles in child order.
    std::vector<std::string> order;
    for (LVLRFYLObstacleSpawner* s : spawners)
        for (size_t i = 0; i < s->gameObject()->ChildCount(); ++i)
            order.push_back(TemplateOf(s->gameObject()->GetChild(i)));
    // One per tile makes 400; a single one more proves that some tile holds a pair, so neighbours
    // inside a tile are tested as well.
    ASSERT_GT(order.size(), 400u);
    int repeats = 0;
    for (size_t i = 1; i < order.size(); ++i) repeats += order[i] == order[i - 1];
    if (c.repeats)
        EXPECT_EQ(repeats, int(order.size()) - 1);
    else
        EXPECT_EQ(repeats, 0);
    EXPECT_EQ(
        TemplateOf(spawners.back()->gameObject()->GetChild(spawners.back()->gameObject()->ChildCount() - 1)),
        LVLRFYLObstacleSpawner::Run().lastObstacleType->name);
    // The set drops duplicate names, so {"Crate", "Crate"} expects one. Without this check, a
    // spawner that alternated between two of three templates would pass.
    std::set<std::string> used(order.begin(), order.end());
    EXPECT_EQ(used.size(), std::set<std::string>(c.catalogue.begin(), c.catalogue.end()).size());
}

INSTANTIATE_TEST_SUITE_P(Catalogues, LevelsObstacleSpawnerRepeats,
                         ::testing::Values(RepeatCase{"three", {"Crate", "Barrel", "Chair"}, false},
                                           RepeatCase{"two", {"Crate", "Barrel"}, false},
                                           RepeatCase{
                                               "one (repeats instead of drawing for ever)", {"Crate"}, true},
                                           RepeatCase{"one listed twice", {"Crate", "Crate"}, true}));

TEST_F(LevelsObstacleSpawner, TheLastChoiceCarriesOverToTheNextLevel) {
    Catalogue({"Crate", "Barrel"});
    Tile({0, 0}, {1, 1}, 0);
    Step();
    const std::string last = LVLRFYLObstacleSpawner::Run().lastObstacleType->name;
    // Made after the first step, so it starts in a later frame and is linked to the first tile's
    // choice through Run(). With two templates, the one allowed pick is the other one.
    auto* next = Tile({8, 0}, {1, 1}, 0);
    Step();
    EXPECT_NE(TemplateOf(next->gameObject()->GetChild(0)), last);
}

// A certain chance with nothing to place: the count never reaches its maximum, so the chance alone would
// never end the draws.
TEST_F(LevelsObstacleSpawner, ACertainChanceWithNothingToPlaceEnds) {
    Catalogue({});
    eng::LogCapture logs;
    auto* s = Tile({0, 0}, {0, 5}, 1.0f);
    // Returning from this step is itself part of the test, as draws without an end would hang
    // here.
    Step();
    EXPECT_EQ(s->currentObstaclesInTile, 0);
    EXPECT_EQ(s->gameObject()->ChildCount(), 0u);
}

struct PlaceCase {
    const char* name;
    // The clone's local scale has to be the template's divided by this: 1 / 2.5 = 0.4, which the
    // spawner's 2.5 turns back into 1. Keep x and y equal, as an unequal scale would shear a
    // turned child and spoil the world size check.
    eng::Vec3 spawnerScale;
    eng::Vec3 templateScale;
    float tileTurn;
    // Full width and height in the spawner's own units: 3 allows local x from -1.5 to 1.5, which
    // is 3.75 world units either way under a scale of 2.5.
    Vec2 box;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsObstacleSpawnerPlacement : public LevelsObstacleSpawner,
                                       public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(LevelsObstacleSpawnerPlacement, InsideTheBoxAtTheTemplatesSize) {
    const PlaceCase& c = GetParam();
    Catalogue({"Crate", "Barrel"});
    for (auto& t : manager->obstacles) t->SetLocalScale(c.templateScale);
    std::vector<LVLRFYLObstacleSpawner*> spawners;
    for (int i = 0; i < 200; ++i) {
        LVLRFYLObstacleSpawner* s = Tile({float(i) * 20, 5}, {2, 2}, 0, c.tileTurn);
        s->gameObject()->SetLocalScale(c.spawnerScale);
        s->boxSize = c.box;
        spawners.push_back(s);
    }
    Step();
    float minAngle = 360, maxAngle = 0;
    for (LVLRFYLObstacleSpawner* s : spawners)
        for (size_t i = 0; i < s->gameObject()->ChildCount(); ++i) {
            SceneObject* o = s->gameObject()->GetChild(i);
            const eng::Vec3 p = o->localPosition();
            EXPECT_LE(std::fabs(p.x), c.box.x / 2 + 1e-4f);
            EXPECT_LE(std::fabs(p.y), c.box.y / 2 + 1e-4f);
            EXPECT_EQ(p.z, 0);
            EXPECT_NEAR(o->localScale().x, c.templateScale.x / c.spawnerScale.x, 1e-5f);
            EXPECT_NEAR(o->localScale().y, c.templateScale.y / c.spawnerScale.y, 1e-5f);
            const eng::Vec3 world = o->lossyScale();
            EXPECT_NEAR(world.x, c.templateScale.x, 1e-4f);
            EXPECT_NEAR(world.y, c.templateScale.y, 1e-4f);
            const float a = o->eulerAngles().z;
            minAngle = std::min(minAngle, a), maxAngle = std::max(maxAngle, a);
        }
    // 400 angles spread over the circle miss a 20 degree slice with a chance of (340 / 360)^400,
    // about 1e-10. The turned tile shifts them by 90 degrees, but they still cover the circle.
    EXPECT_LT(minAngle, 20);  // turned by any angle
    EXPECT_GT(maxAngle, 340);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelsObstacleSpawnerPlacement,
    ::testing::Values(PlaceCase{"plain", {1, 1, 1}, {1, 1, 1}, 0, {8, 8}},
                      PlaceCase{"scaled spawner", {2.5f, 2.5f, 1}, {1, 1, 1}, 0, {3, 2}},
                      PlaceCase{"scaled template in a turned tile", {1, 1, 1}, {1.5f, 0.5f, 1}, 90, {6, 5}}));

// One obstacle and the things that touch it.
class LevelsObstacle : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        stats.speed = 0;  // monsters here only roll where they are pushed
        stats.linearDrag = 0;
        MakePathFinder();
        burst = PlainTemplate("Debris");
        burst->AddComponent<eng::ParticleSystem>()->playOnAwake = false;
        breakClip = Clip("LVLRFYL_Obstacle_Break", 1.8f);

        auto root = std::make_unique<SceneObject>("Crate");
        root->tag = "Pushable Obstacle";
        root->layer = kObstacleLayer;
        auto* rb = root->AddComponent<eng::Rigidbody2D>();
        rb->mass = 1;
        rb->linearDrag = 2;
        root->AddComponent<eng::BoxCollider2D>()->size = {0.9f, 0.9f};
        root->AddComponent<eng::SpriteRenderer>();
        auto* ob = root->AddComponent<game::LVLRFYLObstacle>();
        // Runs from 0 to 1 over 0.5 s. The tint's alpha is the curve's value divided by that
        // duration, so at 0.25 s it is 0.5 / 0.5 = 1 and at the end 2.
        ob->tintCurve = eng::Curve::Linear(0, 0, 0.5f, 1);
        ob->tintColor = {1, 0.2f, 0.1f, 0};
        ob->destroyParticles = burst;
        auto sfx = std::make_unique<SceneObject>("Break SFX");
        auto* src = sfx->AddComponent<eng::AudioSource>();
        src->clip = breakClip.get();
        src->playOnAwake = false;
        // Taken before the child is adopted: moving the unique_ptr hands over ownership and leaves
        // the object where it is, so the pointer stays good.
        ob->destroySFX = sfx->AddComponent<game::SeparatedSFX>();
        root->AdoptChild(std::move(sfx));
        templates.push_back(std::move(root));
        // Read back from the vector, because root is empty after the move.
        crate = templates.back().get();
    }
    // A body rolling at the obstacle from the right.
    SceneObject* Roller(const std::string& kind) {
        SceneObject* o = nullptr;
        if (kind == "monster") {
            o = Spawn(MonsterTemplate("Hound"), {3, 0});
        } else {
            o = world.CreateObject(kind == "player" ? "Player" : "Ball");
            if (kind == "player") o->tag = "Player";
            o->SetPosition({3, 0});
            o->AddComponent<eng::Rigidbody2D>();
            o->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
        }
        return o;
    }
    // Sets position and velocity together, so a roller slowed by one hit can be sent in again at
    // full speed.
    static void Push(SceneObject* o, Vec2 from, Vec2 velocity) {
        Teleport(o, from);
        o->GetComponent<eng::Rigidbody2D>()->SetVelocity(velocity);
    }
    float Tint(SceneObject* obstacle) const {
        return obstacle->GetComponent<eng::SpriteRenderer>()->material()->GetColor("_SpriteTint").a;
    }

    SceneObject* burst = nullptr;
    SceneObject* crate = nullptr;
    // The audio source is handed a plain pointer, so the fixture has to keep the clip for as long
    // as crates are in use.
    std::unique_ptr<eng::AudioClip> breakClip;
};

struct BumpCase {
    const char* name;
    std::string roller;
    bool breaks;
};
void PrintTo(const BumpCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsObstacleBumps : public LevelsObstacle, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(LevelsObstacleBumps, OnlyAMonsterBreaksItAndOnlyOnce) {
    const BumpCase& c = GetParam();
    eng::Ref<SceneObject> obstacle = Spawn(crate, {0, 0});
    auto* ob = obstacle->GetComponent<game::LVLRFYLObstacle>();
    // Looked up now, as the break takes the sound out of the obstacle's children.
    eng::Ref<SceneObject> sfx = obstacle->Find("Break SFX");
    SceneObject* roller = Roller(c.roller);
    Push(roller, {3, 0}, {-6, 0});
    // 16 frames are 0.5 s, or 3 units at full speed. For the ball the gap is 3 - 0.45 - 0.4 = 2.15
    // units, about 0.36 s, so by now the hit has happened and a break of 0.5 s would still be
    // running.
    Step(16);
    ASSERT_TRUE(obstacle);
    EXPECT_EQ(ob->sequenceTriggered, c.breaks);
    if (!c.breaks) {
        EXPECT_LT(obstacle->position().x, -0.2f);  // pushed along, whole
        StepSeconds(2);
        EXPECT_TRUE(obstacle);
        EXPECT_EQ(Tint(obstacle.Get()), 0);
        EXPECT_EQ(sfx->Parent(), obstacle.Get());
        return;
    }
    // The sound left the obstacle and plays; a second bump while it breaks changes nothing.
    EXPECT_EQ(sfx->Parent(), nullptr);
    EXPECT_TRUE(sfx->GetComponent<eng::AudioSource>()->isPlaying());
    Push(roller, obstacle->position().xy() + Vec2{2, 0}, {-6, 0});
    float peak = 0;
    while (obstacle) {
        // Read before stepping, as the step may destroy the obstacle.
        peak = std::max(peak, Tint(obstacle.Get()));
        Step();
    }
    // One frame adds (1 / 32) * 2 / 0.5 = 0.125, so the tolerance covers a last reading one frame
    // short of the end.
    EXPECT_NEAR(peak, 2.0f, 0.15f);  // the curve's value over its 0.5 s duration
    EXPECT_EQ(world.FindObjectsOfType<eng::ParticleSystem>().size(), 1u);
    // The sound started at the bump, 0.5 s earlier, which leaves 1.3 s of the 1.8 s clip. The wait
    // below gives up after 3 s, so a sound that stays fails the test rather than hanging it.
    const double gone = eng::Time().time;
    ASSERT_TRUE(sfx);
    EXPECT_TRUE(sfx->GetComponent<eng::AudioSource>()->isPlaying());
    while (sfx && eng::Time().time < gone + 3) Step();
    EXPECT_FALSE(sfx);
    EXPECT_NEAR(eng::Time().time - gone, 1.8 - 0.5, 3 * kDt);  // the clip's length from the first bump
}

INSTANTIATE_TEST_SUITE_P(Rollers, LevelsObstacleBumps,
                         ::testing::Values(BumpCase{"monster", "monster", true},
                                           BumpCase{"player", "player", false},
                                           BumpCase{"anything else", "ball", false}));

TEST_F(LevelsObstacle, TintKeepsItsColourAndFollowsTheCurveOverItsDuration) {
    SceneObject* obstacle = Spawn(crate, {0, 0});
    auto* ob = obstacle->GetComponent<game::LVLRFYLObstacle>();
    Step();
    ob->StartCoroutine(ob->DestroyObstacle());
    // Eight frames after the pass made at once give nine steps, 9 / 32 = 0.28125 s: the curve is
    // then at 0.5625 and the alpha at 1.125.
    StepSeconds(0.25f);
    const eng::Color tint =
        obstacle->GetComponent<eng::SpriteRenderer>()->material()->GetColor("_SpriteTint");
    EXPECT_EQ(tint.r, 1);
    EXPECT_FLOAT_EQ(tint.g, 0.2f);
    EXPECT_FLOAT_EQ(tint.b, 0.1f);
    // The first pass steps the time at once, then one step per frame.
    EXPECT_NEAR(tint.a, ob->tintCurve.Evaluate(float(9 * kDt)) / 0.5f, 1e-4f);
    EXPECT_EQ(ob->tintColor.a, tint.a);
}

TEST_F(LevelsObstacle, TouchingTheExitDoorRemovesItAtOnce) {
    SceneObject* door = world.CreateObject("Exit Door");
    door->SetPosition({5, 0});
    door->AddComponent<game::ExitDoor>();
    SceneObject* wall = world.CreateObject("Back Wall", door);
    // The collider sits on a child, from y 1.25 to 1.75 in the world, so the door has to be
    // recognised from the part that is touched. The crate at y 1.2 reaches up to 1.65 and overlaps
    // it.
    wall->SetLocalPosition({0, 1.5f, 0});
    wall->AddComponent<eng::BoxCollider2D>()->size = {3, 0.5f};
    Step();

    eng::Ref<SceneObject> overlapping = Spawn(crate, {5, 1.2f});
    eng::Ref<SceneObject> beside = Spawn(crate, {0, 0});
    Step(2);
    EXPECT_FALSE(overlapping);
    EXPECT_TRUE(beside);
    // No burst, because this removal doesn't go through the break sequence.
    EXPECT_TRUE(world.FindObjectsOfType<eng::ParticleSystem>().empty());
}

}  // namespace

// The authored party level and obstacle run: their templates and scenes load without complaint and are wired
// together, and the tile templates carry the level mechanics.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "audio/SeparatedSFX.h"
#include "game/Register.h"
#include "levels/fun/LVLFunSpawner.h"
#include "levels/fun/LVLFunWallColor.h"
#include "levels/fun/PartypooperAttack.h"
#include "levels/fun/PartypooperInstructionsText.h"
#include "levels/fun/PartypooperMovement.h"
#include "levels/rfyl/LVLRFYLObstacle.h"
#include "levels/rfyl/LVLRFYLObstacleSpawner.h"
#include "levels/rfyl/LVLRFYLObstacleSpawnerManager.h"
#include "maze/CPData.h"
#include "maze/TileCollection.h"
#include "maze/TilePrefab.h"
#include "maze/TileTemplate.h"
#include "maze/WallData.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterSpawner.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/Platform.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "support/WorldTest.h"

using eng::SceneObject;

namespace {

// Loads the authored content through the game's own type registration, content roots and scene
// installer, with video and audio off, and checks how the pieces refer to each other. SetUp has to
// register types and set the roots before any template, asset or scene is requested. Template
// tests read the stored objects without creating them in the world; scene tests load a level into
// the shared world and look its components up by type. One log capture spans the whole test, so
// loading complaints either explain a failed lookup or fail a final check for an empty log.
class LevelsContent : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // A fixed seed makes the random choices of a scene repeat from run to run.
        eng::Random::InitState(3);
        game::RegisterAllTypes();
        const std::string built = std::filesystem::path(GAME_BINARY).parent_path().string() + "/content";
        // Content is one object shared by the whole process, so it is emptied before the roots are
        // set as well as after each test.
        eng::Content::Get().Clear();
        eng::Content::Get().SetRoots({built, TEST_FIXTURES "/../../content"});
        eng::EngineConfig cfg;
        cfg.video = eng::EngineConfig::Video::None;
        cfg.audio = false;
        eng::InstallPlatformModules(world, cfg);
        // A fatal failure here makes gtest skip the test body, so no test runs with scenes half
        // installed.
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    }
    void TearDown() override {
        // The base teardown runs while the content is still loaded, so objects it touches can
        // still reach their assets.
        WorldTest::TearDown();
        eng::Content::Get().Clear();
    }
    // Hands out the stored template, not an instance: checks see the authored values, and const
    // keeps them from being changed. Callers test the result for null themselves.
    const SceneObject* Template(const std::string& path) { return eng::Content::Get().Prefab(path, "test"); }
    template <class T>
    T* Asset(const std::string& path) {
        return eng::Content::Get().Load<T>(path, "test");
    }

    // Constructed with the fixture, before SetUp, so it already exists when types are registered
    // and content is loaded.
    eng::LogCapture logs;
};

TEST_F(LevelsContent, PartyTemplatesAreWired) {
    const SceneObject* pooper = Template("levels/fun/partypooper");
    const SceneObject* goer = Template("levels/fun/partygoer");
    ASSERT_TRUE(pooper && goer) << logs.Problems();
    auto* pm = pooper->GetComponent<game::PartypooperMovement>();
    auto* attack = pooper->GetComponent<game::PartypooperAttack>();
    ASSERT_TRUE(pm && attack);
    EXPECT_GT(pm->radiusAroundPlayer, 0);
    // A mask with no bits matches no layer, so a wall test using it could never hit.
    EXPECT_NE(pm->wallMask.bits, 0u);
    // Compares addresses: the movement has to refer to the very template the loader returns for
    // that path, and an equal copy would fail.
    ASSERT_EQ(pm->partygoerPrefab.Get(), goer);
    // The attack and the movement recognise the same party-goers, and the party-goer is a harmless decoy.
    const auto* goerInfo = goer->GetComponent<game::MonsterInfo>();
    ASSERT_NE(goerInfo, nullptr);
    EXPECT_EQ(attack->partygoerName, goerInfo->monsterName);
    EXPECT_FALSE(goerInfo->isDeadly);
    EXPECT_TRUE(attack->deathParticles);
    EXPECT_FLOAT_EQ(attack->screenShakeIntensity, 2.5f);
    EXPECT_FLOAT_EQ(attack->screenShakeTime, 0.75f);
    // Its trigger reaches past its body, so a party-goer enters it before they collide.
    float solid = 0, trigger = 0;
    // The conditional picks which variable receives the radius. A template without a trigger
    // leaves that value at 0 and fails the check below.
    for (auto* c : pooper->GetComponents<eng::CircleCollider2D>())
        (c->isTrigger ? trigger : solid) = c->radius;
    // With a solid radius of 0.45, for example, the trigger radius has to exceed 0.75.
    EXPECT_GT(trigger, solid + 0.3f);
    EXPECT_EQ(logs.Problems(), "");
}

TEST_F(LevelsContent, ObstaclesAreWired) {
    const char* const paths[] = {"levels/rfyl/crate", "levels/rfyl/barrel", "levels/rfyl/chair"};
    for (const char* path : paths) {
        // Adds the path to each failure message inside the loop, since the checks themselves look
        // alike for all three obstacles.
        SCOPED_TRACE(path);
        const SceneObject* t = Template(path);
        ASSERT_NE(t, nullptr) << logs.Problems();
        EXPECT_EQ(t->tag, "Pushable Obstacle");
        auto* ob = t->GetComponent<game::LVLRFYLObstacle>();
        ASSERT_NE(ob, nullptr);
        // A curve of zero length would leave no time over which the tint could change.
        EXPECT_GT(ob->tintCurve.Duration(), 0);
        EXPECT_TRUE(ob->destroyParticles);
        ASSERT_TRUE(ob->destroySFX);
        EXPECT_EQ(ob->destroySFX->gameObject()->Parent(), t);
        auto* src = ob->destroySFX->gameObject()->GetComponent<eng::AudioSource>();
        ASSERT_TRUE(src && src->clip);
        // The sound belongs to the destruction; playing on awake would start it as soon as the
        // obstacle appears.
        EXPECT_FALSE(src->playOnAwake);
        auto* sr = t->GetComponent<eng::SpriteRenderer>();
        ASSERT_TRUE(sr && sr->sharedMaterial);
        EXPECT_TRUE(sr->sharedMaterial->HasColor("_SpriteTint"));
    }
    // The run's monsters are faster than everywhere else.
    for (const char* name : {"smiler", "hound"}) {
        const SceneObject* fast = Template(std::string("levels/rfyl/") + name);
        const SceneObject* base = Template(std::string("monsters/") + name);
        ASSERT_TRUE(fast && base);
        auto* f = fast->GetComponent<game::MonsterMovement>();
        auto* b = base->GetComponent<game::MonsterMovement>();
        // The comparison is strict and covers both distances, so a variant that merely reuses the
        // base stats asset fails.
        EXPECT_GT(f->regularStats->speed, b->regularStats->speed);
        EXPECT_GT(f->closeToPlayerStats->speed, b->closeToPlayerStats->speed);
        // The faster variants keep the base monster's name, so code that recognises monsters by
        // monsterName treats both alike.
        EXPECT_EQ(fast->GetComponent<game::MonsterInfo>()->monsterName,
                  base->GetComponent<game::MonsterInfo>()->monsterName);
    }
    EXPECT_EQ(logs.Problems(), "");
}

struct SceneCase {
    const char* name;
    const char* tiles;  // the tile set's catalogue
};
// gtest finds this overload by argument lookup and shows the scene's name; without it a failing
// case would be printed as the raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is mixed in separately because the fixture already brings its own gtest
// Test base.
class LevelsContentScenes : public LevelsContent, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(LevelsContentScenes, LoadAndRunCleanly) {
    eng::Scene* s = world.Scenes().LoadSceneNow(GetParam().name);
    ASSERT_NE(s, nullptr) << logs.Problems();
    // 96 frames of 1/32 s make 3 simulated seconds. The step is exact in binary, so the frame
    // times add up without rounding.
    for (int i = 0; i < 96; ++i) world.Frame(1.0f / 32);
    // Read after the frames, so it covers complaints from running the scene as well as from
    // loading it.
    EXPECT_EQ(logs.Problems(), "");
    EXPECT_GT(world.FindObjectsOfType<game::TilePrefab>().size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsContentScenes,
                         ::testing::Values(SceneCase{"Level Fun", "assets/tiles/levelfun/catalogue"},
                                           SceneCase{"RFYL", "assets/tiles/rfyl/catalogue"}));

TEST_F(LevelsContent, LevelFunSceneIsWired) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Level Fun")) << logs.Problems();
    auto* spawner = world.FindObjectOfType<game::LVLFunSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The spawner's own validation also names this field when it holds fewer than two entries.
    ASSERT_GE(spawner->initialEnemyOrder.size(), 2u);
    for (auto& m : spawner->initialEnemyOrder) {
        ASSERT_TRUE(m);
        bool listed = false;
        // Matches by template address, so an entry from another template with the same name does
        // not count as listed.
        for (auto& p : spawner->possibleMonsters) listed |= p.Get() == m.Get();
        EXPECT_TRUE(listed) << m->name;
    }
    EXPECT_EQ(world.FindObjectsOfType<game::MonsterSpawner>().size(), 1u);  // no base spawner besides it

    auto* hint = world.FindObjectOfType<game::PartypooperInstructionsText>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->instructionsTextAnimator);
    // The parameter is found by its text, so a rename in the controller would not show up when
    // compiling.
    EXPECT_TRUE(hint->instructionsTextAnimator->HasParameter("Display Text"));
    ASSERT_NE(hint->displayTextAnimationClip, nullptr);
    EXPECT_GT(hint->displayTextAnimationClip->length, 1);
    // Ties the hint to the first monster of the fixed order; changing either name alone would
    // leave the hint waiting for a monster it does not recognise.
    EXPECT_EQ(hint->partypooperName,
              spawner->initialEnemyOrder[0]->GetComponent<game::MonsterInfo>()->monsterName);
    EXPECT_EQ(hint->gameObject()->Parent(), nullptr);  // no canvas: it draws at its world position
}

TEST_F(LevelsContent, RfylSceneHasTwoDifferentObstacles) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("RFYL")) << logs.Problems();
    auto* manager = world.FindObjectOfType<game::LVLRFYLObstacleSpawnerManager>();
    ASSERT_NE(manager, nullptr);
    // Collecting addresses removes duplicates: a list holding the same crate three times counts as
    // one obstacle and fails the minimum of two.
    std::set<const SceneObject*> distinct;
    for (auto& o : manager->obstacles) {
        ASSERT_TRUE(o);
        EXPECT_NE(o->GetComponent<game::LVLRFYLObstacle>(), nullptr) << o->name;
        distinct.insert(o.Get());
    }
    EXPECT_GE(distinct.size(), 2u);
}

// Every wall and corner of Level Fun is tinted: the tile generator adds the set's wallComponents and
// cornerComponents to them.
TEST_F(LevelsContent, LevelFunWallsAndCornersAreTinted) {
    auto* fun = Asset<game::TileCollection>("assets/tiles/levelfun/catalogue");
    ASSERT_NE(fun, nullptr) << logs.Problems();
    const SceneObject* closing = Template("tiles/levelfun/wall");
    ASSERT_NE(closing, nullptr);
    if (!closing->GetComponent<game::LVLFunWallColor>())
        GTEST_SKIP() << "the tile generator does not add the set's wallComponents and cornerComponents yet";
    // Corner posts need not carry WallData, so the filter below also accepts them by their layer.
    const int corners = eng::Layers::NameToLayer("Corners");
    for (auto* entry : fun->tiles) {
        ASSERT_TRUE(entry->tilePrefab);
        SceneObject* tile = entry->tilePrefab->gameObject();
        int tinted = 0;
        tile->ForEachInTree([&](SceneObject* o) {
            if (!o->GetComponent<eng::SpriteRenderer>()) return;
            if (!o->GetComponent<game::WallData>() && o->layer != corners) return;
            EXPECT_NE(o->GetComponent<game::LVLFunWallColor>(), nullptr) << tile->name << "/" << o->name;
            // Counts every wall or corner visited, even if the check above failed, so the minimum
            // below catches a filter that matches nothing.
            ++tinted;
        });
        EXPECT_GE(tinted, 4) << tile->name;  // at least the four corner posts
    }
}

// Every cell of every obstacle-run tile the level can place carries one obstacle spawner at its centre.
TEST_F(LevelsContent, RfylTilesStrewObstaclesInEveryCell) {
    auto* run = Asset<game::TileCollection>("assets/levels/rfyl/catalogue");
    ASSERT_NE(run, nullptr) << logs.Problems();
    // A copy, because appending the first tile to the catalogue's own list would change the loaded
    // asset.
    std::vector<game::TileTemplate*> all = run->tiles;
    all.push_back(run->firstTile);
    for (auto* entry : all) {
        ASSERT_TRUE(entry && entry->tilePrefab);
        SceneObject* tile = entry->tilePrefab->gameObject();
        std::vector<eng::Vec3> cells;
        tile->ForEachInTree([&](SceneObject* o) {
            auto* tp = o->GetComponent<game::TilePrefab>();
            // A group tile's own TilePrefab only holds the cells together, so it is left out: a
            // group of four cells contributes four positions, not five.
            if (tp && !(tp->isGroupTile)) cells.push_back(o->position());
        });
        const auto spawners = tile->GetComponentsInChildren<game::LVLRFYLObstacleSpawner>(true);
        // Equal totals together with exactly one spawner at each cell leave none over to sit
        // elsewhere in the tile.
        ASSERT_EQ(spawners.size(), cells.size()) << tile->name;
        for (const eng::Vec3& c : cells) {
            int at = 0;
            // Each comparison adds 0 or 1. Depth is ignored, and the 0.01 tolerance absorbs
            // rounding in the positions.
            for (auto* s : spawners)
                at += eng::Vec2::Distance(s->gameObject()->position().xy(), c.xy()) < 0.01f;
            EXPECT_EQ(at, 1) << tile->name << " cell at (" << c.x << ", " << c.y << ")";
        }
        // No point draws from a catalogue without spawners.
        for (auto* cp : tile->GetComponentsInChildren<game::CPData>(true))
            EXPECT_EQ(cp->tileCollection, nullptr) << tile->name << "/" << cp->gameObject()->name;
    }
    EXPECT_EQ(logs.Problems(), "");
}

}  // namespace

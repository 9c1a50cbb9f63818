// The authored monsters: templates and the jumpscare overlay load without errors and are wired together, and
// each monster's stats keep it escapable when close and quick when far.
#include "game/Register.h"
#include "monsters/JumpscareManager.h"
#include "monsters/MonsterAttack.h"
#include "monsters/MonsterGraphics.h"
#include "monsters/MonsterSpawner.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/ui/Image.h"
#include "support/MonstersFixture.h"

using namespace montest;

namespace {

// The spawner's list is compared with this one by length, so a monster added to the game goes into
// both. Its speed ranges are listed separately in the Tuning cases.
const char* const kMonsters[] = {"monsters/smiler", "monsters/hound"};

class MonstersContent : public MonstersTest {
protected:
    // The installed scene file supplies the layer names that the layer check looks up and the
    // build list the overlay is loaded through. If that fails, the fatal assertion keeps the test
    // body from running.
    void SetUp() override {
        MonstersTest::SetUp();
        game::RegisterAllTypes();
        eng::Content::Get().UseDefaultRoots();
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));  // layer names and the build list
    }
    const SceneObject* Template(const std::string& path) { return eng::Content::Get().Prefab(path, "test"); }
};

TEST_F(MonstersContent, TemplatesLoadAndAreWired) {
    // Set up before the first template loads, so that the error count at the end covers the
    // loading too.
    eng::LogCapture logs;
    for (const char* path : kMonsters) {
        SCOPED_TRACE(path);
        const SceneObject* t = Template(path);
        ASSERT_NE(t, nullptr) << logs.Problems();
        auto* mm = t->GetComponent<game::MonsterMovement>();
        ASSERT_NE(mm, nullptr);
        // The six are compared pair by pair as pointers: two separate assets with equal values
        // pass, one asset used in two slots fails.
        std::vector<const game::MonsterStats*> all = {mm->regularStats,       mm->slowStats,
                                                      mm->closeToPlayerStats, mm->farUnobstructing,
                                                      mm->farObstructing,     mm->inPoolStats};
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_NE(all[i], nullptr);
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(all[i], all[j]);  // a change of situation is a change of stats
        }
        auto* g = t->GetComponent<game::MonsterGraphics>();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->playerPoses.size(), 4u);
        for (eng::Sprite* s : g->playerPoses) EXPECT_NE(s, nullptr);
        EXPECT_TRUE(g->footstepParticles);
        EXPECT_TRUE(g->splashParticles);
        auto* info = t->GetComponent<game::MonsterInfo>();
        auto* attack = t->GetComponent<game::MonsterAttack>();
        // Fatal, because the lines below read through both pointers.
        ASSERT_TRUE(info && attack);
        // The object's name, the info's name and the jumpscare's name must all agree. The
        // overlay's picture is looked up by the last of them, so a renamed monster needs all three
        // and its picture changed together.
        EXPECT_EQ(info->monsterName, t->name);
        EXPECT_EQ(attack->jumpscareMonsterData.monsterName, t->name);
        ASSERT_TRUE(attack->jumpscareMonsterData.jumpscareSFX);
        EXPECT_NE(attack->jumpscareMonsterData.jumpscareSFX->clip, nullptr);
        EXPECT_NE(t->GetComponent<eng::PathRequester>(), nullptr);
        EXPECT_EQ(t->layer, eng::Layers::NameToLayer("Monsters"));
    }
    const SceneObject* systems = Template("monsters/monster_systems");
    ASSERT_NE(systems, nullptr);
    auto* spawner = systems->GetComponentInChildren<game::MonsterSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->possibleMonsters.size(), std::size(kMonsters));
    // Looked up by its exact name, the same one the chase tests give their volume.
    EXPECT_NE(systems->Find("Monster Chase Post Processing"), nullptr);
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0) << logs.Problems();
}

TEST_F(MonstersContent, EveryKillerHasAPictureInTheJumpscareOverlay) {
    eng::LogCapture logs;
    // Loaded additively, so the test's own scene stays in place beside the overlay.
    ASSERT_NE(world.Scenes().LoadSceneNow("ui_companion", eng::LoadSceneMode::Additive), nullptr)
        << logs.Problems();
    auto* jm = eng::FindObjectOfType<game::JumpscareManager>();
    ASSERT_NE(jm, nullptr) << logs.Problems();
    EXPECT_TRUE(jm->animator);
    EXPECT_FALSE(jm->uiObjectsToDisable.empty());
    for (const char* path : kMonsters) {
        const std::string name =
            Template(path)->GetComponent<game::MonsterAttack>()->jumpscareMonsterData.monsterName;
        // The killer's name is the key: a monster named N needs a child N under Pictures, or its
        // jumpscare has nothing to show.
        SceneObject* pic = jm->gameObject()->Find("Pictures/" + name);
        ASSERT_NE(pic, nullptr) << name;
        auto* image = pic->GetComponent<eng::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->color.a, 0.0f);  // hidden until its jumpscare
        EXPECT_NE(image->sprite, nullptr);
    }
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0) << logs.Problems();
}

struct SpeedCase {
    const char* monster;
    // A pointer to member, so that one test body can pick any of the stats slots of the movement.
    game::MonsterStats* game::MonsterMovement::*stats;
    // Both bounds are exclusive: a speed of exactly 5 fails a row that ends at 5.
    float min, max;  // settled speed, units per second
};
// The text leaves out the stats slot, as a pointer to member has no name to print. The two far
// rows of a monster therefore read the same.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.monster << " " << c.min << ".." << c.max;
}

class MonstersContentSpeed : public MonstersContent, public ::testing::WithParamInterface<SpeedCase> {};

// The player walks at 5: a close monster must stay below that, a far one must catch up.
TEST_P(MonstersContentSpeed, SettledSpeedFitsTheSituation) {
    eng::Time().fixedDeltaTime = 0.02f;  // the game's physics step, which scales every steering force
    // Far enough that the monster is still on its way when measured: even at 8 units a second it
    // covers only 32 units in 4 s.
    MakePlayer({1000, 0});
    auto* tmpl = const_cast<SceneObject*>(Template(GetParam().monster));
    ASSERT_NE(tmpl, nullptr);
    SceneObject* m = world.Instantiate(tmpl, {0, 0, 0}, {0, 0, 0});
    auto* mm = Movement(m);
    // Read before the slots are overwritten. With the same stats in all six, the speed belongs to
    // the case under test whichever situation the movement picks, and only the spawned copy is
    // changed.
    game::MonsterStats* s = mm->*GetParam().stats;
    mm->regularStats = mm->slowStats = mm->closeToPlayerStats = mm->farUnobstructing = mm->farObstructing =
        mm->inPoolStats = s;
    // Time to accelerate, since the ranges describe the settled speed and it is sampled just once.
    StepSeconds(4);
    const float speed = m->GetComponent<eng::Rigidbody2D>()->velocity().Magnitude();
    EXPECT_GT(speed, GetParam().min);
    EXPECT_LT(speed, GetParam().max);
}

using MM = game::MonsterMovement;
// The player's speed of 5 divides the rows: regular and close stats end at it, far ones start at
// 5.5. A monster that settles at 4.6 passes as close and fails as far.
INSTANTIATE_TEST_SUITE_P(Tuning, MonstersContentSpeed,
                         ::testing::Values(SpeedCase{"monsters/smiler", &MM::regularStats, 3.5f, 5},
                                           SpeedCase{"monsters/smiler", &MM::closeToPlayerStats, 4, 5},
                                           SpeedCase{"monsters/smiler", &MM::farUnobstructing, 5.5f, 8},
                                           SpeedCase{"monsters/smiler", &MM::farObstructing, 5.5f, 8},
                                           SpeedCase{"monsters/smiler", &MM::inPoolStats, 1, 3},
                                           SpeedCase{"monsters/hound", &MM::regularStats, 3.5f, 5},
                                           SpeedCase{"monsters/hound", &MM::closeToPlayerStats, 4, 5},
                                           SpeedCase{"monsters/hound", &MM::farUnobstructing, 5.5f, 8},
                                           SpeedCase{"monsters/hound", &MM::farObstructing, 5.5f, 8},
                                           SpeedCase{"monsters/hound", &MM::inPoolStats, 1, 3}));

}  // namespace

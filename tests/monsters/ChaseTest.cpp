// Chase effects: who triggers them, once per cool-down for any number of monsters, the event for each monster
// every frame, excluded names, and the post effect's curve.
#include "monsters/MonsterChaseGFX.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterRegistry.h"
#include "platform/render/PostProcessVolume.h"
#include "player/CameraShake.h"
#include "support/MonstersFixture.h"

using namespace montest;

namespace {

// Replaces the excluded-monster hook with a counter. The override does not call the base version,
// so nothing the base does in that hook happens in these tests.
class RecordingChaseGFX : public game::MonsterChaseGFX {
public:
    void ExcludedMonsterTriggeredGFX(game::MonsterInfo*) override { ++excludedCalls; }
    int excludedCalls = 0;
};

// The chase component is never handed the volume, the audio manager or the camera shake made here.
// The tests see its effects arrive there, so it has to find them itself.
class MonstersChase : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        MakePlayer();
        // Monsters stand still, so the distance to the player stays the one a test spawns them at.
        // Any drift would blur cases such as 10 against 10.01.
        for (game::MonsterStats* s : stats.All()) s->speed = 0;
        volume = world.CreateObject("Monster Chase Post Processing")->AddComponent<eng::PostProcessVolume>();
        volume->weight = 0;
        audio = MakeAudioManager({"Monster_Chase_Activated", "Monster_Chase_Heartbeat"});
        shake = world.CreateObject("Camera")->AddComponent<game::CameraShake>();
        gfx = world.CreateObject("Chase")->AddComponent<RecordingChaseGFX>();
        gfx->obstructingObstaclesMask = WallMask();
        gfx->screenShakeIntensity = 2;
        gfx->screenShakeTime = 0.5f;
        gfx->excludedMonsterNames = {"Partygoer"};
        // Up from 0 to 1 at 0.25 s and back to 0 at 0.5 s. The last key is the value the volume's
        // weight must rest on.
        gfx->postProcessingWeightCurve = eng::Curve({{0, 0}, {0.25f, 1}, {0.5f, 0}});
        // Raised monsters are appended in the order of the events, so a test that looks at one
        // frame has to clear the list first.
        gfx->MonsterIsClose.Subscribe([this](SceneObject* m) { raised.push_back(m); });
    }
    // Counts the voices sounding now, not all that ever started: it falls back to 0 when the sound
    // ends.
    int Fired() const { return Voices(audio, "Monster_Chase_Activated"); }

    eng::PostProcessVolume* volume = nullptr;
    game::AudioManager* audio = nullptr;
    game::CameraShake* shake = nullptr;
    RecordingChaseGFX* gfx = nullptr;
    std::vector<SceneObject*> raised;
};

// The chase looks at the monsters of the registry, which must list what a search of the level finds, in its
// order: scenes in load order, objects depth first, inactive ones left out.
TEST_F(MonstersChase, TheRegistryListsWhatASearchFinds) {
    SceneObject* tmpl = MonsterTemplate("Smiler");
    SceneObject* holder = world.CreateObject("Holder");
    std::vector<SceneObject*> m;
    for (int i = 0; i < 5; ++i) m.push_back(Spawn(tmpl, {float(20 + 4 * i), 0}));
    // Holder was created before the monsters, so a depth-first walk now reaches m[3] first.
    m[3]->SetParent(holder);  // now before m[0] in the walk
    m[1]->SetActive(false);   // left out
    eng::Destroy(m[4]);       // still found until the end of the frame
    eng::Scene* later = world.CreateScene("Later");
    world.Instantiate(tmpl, world.CreateObject("Away", nullptr, later));  // after every monster of the level
    // Created after the copy in the scene Later, yet listed before it. The expected order is m[3],
    // m[0], m[2], m[4], m[5], then that copy, which a list kept in order of creation would get
    // wrong.
    m.push_back(Spawn(tmpl, {40, 0}));
    auto found = [&] {
        std::vector<game::MonsterMovement*> r = eng::FindObjectsOfType<game::MonsterMovement>();
        // Two empty lists would compare equal and prove nothing.
        EXPECT_FALSE(r.empty());
        return r;
    };
    EXPECT_EQ(game::ActiveMonsters(), found());
    Step();
    // By now m[4] is gone, and m[1] must return to its place between m[0] and m[2] instead of
    // joining at the end.
    m[1]->SetActive(true);
    EXPECT_EQ(game::ActiveMonsters(), found());
}

struct TriggerCase {
    const char* name;
    float distance;
    bool wall, check, on;
    const char* monsterName;
    bool triggers;
};
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersChaseTrigger : public MonstersChase, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(MonstersChaseTrigger, WhoStartsTheChase) {
    const TriggerCase& c = GetParam();
    // Halfway along the line: at distance 5 the wall is centred on x = 2.5 and reaches from 2.25
    // to 2.75.
    if (c.wall) MakeWall({c.distance / 2, 0}, {0.5f, 4});
    gfx->checkObstructingObjects = c.check;
    gfx->doChaseGFX = c.on;
    SceneObject* m = Spawn(MonsterTemplate(c.monsterName), {c.distance, 0});
    Step();
    EXPECT_EQ(raised, c.triggers ? std::vector<SceneObject*>{m} : std::vector<SceneObject*>{});
    EXPECT_EQ(gfx->chaseSequenceActivated, c.triggers);
    EXPECT_EQ(Fired(), c.triggers ? 1 : 0);
    EXPECT_EQ(Voices(audio, "Monster_Chase_Heartbeat"), c.triggers ? 1 : 0);
    EXPECT_EQ(shake->startingIntensity, c.triggers ? 2.0f : 0.0f);
    // The hook runs once for an excluded name, and only while the chase effects are switched on.
    EXPECT_EQ(gfx->excludedCalls, std::string(c.monsterName) == "Partygoer" && c.on ? 1 : 0);
    EXPECT_TRUE(eng::Physics2D::queriesHitTriggers);
}

// The fixture sets no trigger distance, so the rows 10 and 10.01 also pin the component's own
// default and that the limit itself still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonstersChaseTrigger,
    ::testing::Values(TriggerCase{"exactly at the threshold", 10, false, true, true, "Smiler", true},
                      TriggerCase{"a hair farther", 10.01f, false, true, true, "Smiler", false},
                      TriggerCase{"behind a wall", 5, true, true, true, "Smiler", false},
                      TriggerCase{"behind a wall without the check", 5, true, false, true, "Smiler", true},
                      TriggerCase{"excluded name", 5, false, true, true, "Partygoer", false},
                      TriggerCase{"switched off", 5, false, true, false, "Smiler", false}));

TEST_F(MonstersChase, FiresOncePerCoolDownAndRaisesTheEventPerMonsterEachFrame) {
    SceneObject* tmpl = MonsterTemplate("Smiler");
    SceneObject* a = Spawn(tmpl, {4, 0});
    SceneObject* b = Spawn(tmpl, {0, -5});
    int fires = 0, last = 0;
    // At 32 steps a second this covers 30 s, long enough for one 20 s cool-down to end but not a
    // second.
    for (int frame = 0; frame < 32 * 30; ++frame) {
        raised.clear();
        Step();
        ASSERT_EQ(raised, (std::vector<SceneObject*>{a, b})) << "frame " << frame;
        const int now = Fired();
        // Adds one only when the count rises: 0, 1, 1, 0, 1 gives two fires, however long each
        // sound lasts.
        fires += now > last;
        last = now;
        ASSERT_LE(now, 1);  // both monsters in one frame start the sounds once
    }
    EXPECT_EQ(fires, 2);  // at once and when the 20 s cool-down ends
}

TEST_F(MonstersChase, PostEffectFollowsTheCurveAndEndsAtItsLastValue) {
    Spawn(MonsterTemplate("Smiler"), {4, 0});
    Step();
    ASSERT_TRUE(gfx->chaseSequenceActivated);
    // The curve already advances in the frame that triggers the chase, so the first weight is the
    // one at one frame's time, not at 0.
    EXPECT_FLOAT_EQ(volume->weight, gfx->postProcessingWeightCurve.Evaluate(kDt));
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        peak = std::max(peak, volume->weight);
    }
    EXPECT_GT(peak, 0.95f);
    EXPECT_FLOAT_EQ(volume->weight, 0.0f);
}

}  // namespace

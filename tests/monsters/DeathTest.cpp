// Attack, death and jumpscare: one jumpscare and one reload however many touches, the reload one second of
// scaled time later, the sequence surviving its monster, the flag always cleared, and what a touch ignores.
#include "monsters/JumpscareManager.h"
#include "monsters/MonsterAttack.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/RunReport.h"
#include "platform/ui/Image.h"
#include "support/MonstersFixture.h"

using namespace montest;
using game::DeathManager;

namespace {

// The death manager, the overlay and the joystick are separate objects, none of them part of a
// monster, so a test can destroy or switch off one and watch what the others do. Scene loads are
// faked and counted.
class MonstersDeath : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        world.Scenes().SetBuildList({{"Test Level", "scenes/test_level"}});
        // Stands in for building the scene from its file: a reload only raises the count and
        // reports success, so the objects of the test are not built again.
        world.Scenes().SetBuilder([this](eng::Scene&) {
            ++loads;
            return true;
        });
        // Opens entry 0 of the run report, where the death is recorded and later read back.
        eng::RunReport::Get().BeginScene(0, "Test Level");

        MakePlayer();
        deaths = world.CreateObject("Managers")->AddComponent<DeathManager>();
        // Must match the name in the build list, as this is the scene that is loaded again.
        deaths->currentScene = {"Test Level", 0};

        // No transition is set up that could use the trigger up, so it can still be read as set
        // after the step that fired it.
        controller.parameters = {{"Jumpscare Template", eng::AnimatorController::ParamKind::Trigger, 0}};
        controller.states = {eng::AnimatorController::State{}};
        controller.states[0].name = "Hidden";
        SceneObject* overlay = world.CreateObject("Jumpscare");
        // Filled while inactive, so the manager becomes active only when its animator, UI list and
        // pictures are all in place.
        overlay->SetActive(false);
        overlay->AddComponent<eng::Animator>()->controller = &controller;
        jumpscares = overlay->AddComponent<game::JumpscareManager>();
        joystick = world.CreateObject("Joystick UI");
        jumpscares->uiObjectsToDisable = {joystick};
        for (const char* name : {"Smiler", "Hound"}) {
            SceneObject* pic = world.CreateObject(name, overlay);
            // Alpha 0 hides the picture. The uneven colour shows whether a jumpscare changes only
            // the alpha: red must still be 0.8 afterwards.
            pic->AddComponent<eng::Image>()->color = {0.8f, 0.7f, 0.6f, 0};
        }
        overlay->SetActive(true);
        // One second of silence: as many zero samples as the sample rate, in one channel.
        clips.push_back(
            eng::AudioClip::Create("scream", std::vector<float>(size_t(eng::kAudioSampleRate)), 1));
    }
    // A killer: a body, a collider and the attack with its jumpscare data (the scream on a child).
    SceneObject* Attacker(const std::string& name, bool deadly = true) {
        // Built outside the world as a template to spawn from. The list of templates owns it, and
        // the returned pointer stays valid when that list grows, because only the owning pointers
        // move.
        auto root = std::make_unique<SceneObject>(name);
        root->layer = kMonsterLayer;
        root->AddComponent<eng::Rigidbody2D>();
        root->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
        root->AddComponent<game::MonsterInfo>()->isDeadly = deadly;
        auto scream = std::make_unique<SceneObject>("Scream");
        auto* src = scream->AddComponent<eng::AudioSource>();
        src->clip = clips.back().get();
        src->playOnAwake = false;
        auto* attack = root->AddComponent<game::MonsterAttack>();
        attack->jumpscareMonsterData = {name, src};
        // Handing over the child moves its owner, not the object, so the audio source stored in
        // the jumpscare data stays where it is.
        root->AdoptChild(std::move(scream));
        templates.push_back(std::move(root));
        return templates.back().get();
    }
    static int Screams(SceneObject* m) {
        return m->Find("Scream")->GetComponent<eng::AudioSource>()->voiceCount();
    }
    float Alpha(const char* picture) const {
        return jumpscares->gameObject()->Find(picture)->GetComponent<eng::Image>()->color.a;
    }

    int loads = 0;
    DeathManager* deaths = nullptr;
    game::JumpscareManager* jumpscares = nullptr;
    SceneObject* joystick = nullptr;
    // The animator keeps this object's address, so it has to outlive SetUp.
    eng::AnimatorController controller;
};

class MonstersDeathTiming : public MonstersDeath, public ::testing::WithParamInterface<float> {};

TEST_P(MonstersDeathTiming, TwoTouchesInOneFrameGiveOneJumpscareAndOneReload) {
    SceneObject* smiler = Attacker("Smiler");
    // Both circles of radius 0.4 reach to 0.3 from the player's centre, one on each side. Their
    // centres are 1.4 apart, so they do not touch each other.
    SceneObject* a = Spawn(smiler, {0.7f, 0});
    SceneObject* b = Spawn(smiler, {-0.7f, 0});
    eng::LogCapture logs;
    Step();  // both bodies overlap the player: two contacts begin in the first step
    // The first contact starts the sequence, and the second finds the flag set and only warns.
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "Jumpscare already playing!"), 1);
    EXPECT_TRUE(DeathManager::Run().jumpscareIsPlaying);
    // Summed, because either of the two contacts may come first.
    EXPECT_EQ(Screams(a) + Screams(b), 1);
    EXPECT_EQ(Alpha("Smiler"), 1.0f);
    EXPECT_EQ(jumpscares->gameObject()->Find("Smiler")->GetComponent<eng::Image>()->color.r, 0.8f);
    EXPECT_EQ(Alpha("Hound"), 0.0f);
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_TRUE(jumpscares->animator->GetBool("Jumpscare Template"));

    eng::Time().timeScale = GetParam();  // the wait is in scaled time
    const double touched = eng::Time().time;
    // The limit of 3 s makes a reload that never comes fail instead of looping for ever.
    while (loads == 0 && eng::Time().time < touched + 3) {
        // Together with the check after the loop this pins the reload to the first frame that
        // reaches one second: a step that starts at or after that moment is already late.
        EXPECT_LT(eng::Time().time, touched + 1) << "loaded late";
        Step();
    }
    EXPECT_EQ(loads, 1);
    EXPECT_GE(eng::Time().time, touched + 1);
    EXPECT_FALSE(DeathManager::Run().jumpscareIsPlaying);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "Jumpscare already playing!"), 1);
    const auto& report = eng::RunReport::Get();
    ASSERT_EQ(report.SceneCount(), 1u);
    // The report returns values as JSON text, so a string keeps its quotes and a number has none.
    EXPECT_EQ(report.EntryValue(0, "endedBy"), R"("death")");
    EXPECT_EQ(report.EntryValue(0, "deaths"), "1");
    Step(40);
    EXPECT_EQ(loads, 1);
}

// At half speed, a wait in unscaled time would reload after only 0.5 s of scaled time and fail the
// lower bound.
INSTANTIATE_TEST_SUITE_P(TimeScales, MonstersDeathTiming, ::testing::Values(1.0f, 0.5f));

TEST_F(MonstersDeath, ReloadComesEvenIfTheAttackerIsDestroyedDuringTheWait) {
    SceneObject* m = Spawn(Attacker("Hound"), {0.7f, 0});
    Step();
    ASSERT_TRUE(DeathManager::Run().jumpscareIsPlaying);
    EXPECT_EQ(Alpha("Hound"), 1.0f);
    // The wait must not run on the monster, or it would end here and the level would never reload.
    eng::Destroy(m);
    StepSeconds(1.1f);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(DeathManager::Run().jumpscareIsPlaying);
}

TEST_F(MonstersDeath, FlagIsClearedWhenTheSequenceIsCutShort) {
    Spawn(Attacker("Hound"), {0.7f, 0});
    Step();
    ASSERT_TRUE(DeathManager::Run().jumpscareIsPlaying);
    deaths->gameObject()->SetActive(false);  // its tasks stop, as when its scene goes
    // Checked without a step in between, so the flag has to be cleared by the deactivation itself.
    // Left set, it would make the next touch look like a second one during a jumpscare.
    EXPECT_FALSE(DeathManager::Run().jumpscareIsPlaying);
    StepSeconds(1.1f);
    EXPECT_EQ(loads, 0);
}

struct TouchCase {
    const char* name;
    bool other;  // touches a wall or another monster instead of the player
    // Has an effect only when the other object is touched.
    bool otherHasBody;
    bool deadly;
    bool kills;
};
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersDeathTouch : public MonstersDeath, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(MonstersDeathTouch, OnlyThePlayerIsKilled) {
    const TouchCase& c = GetParam();
    Vec2 at{0.7f, 0};
    if (c.other) {
        // The wall's right edge is at 10.5 and the attacker's circle reaches back to 10.3, so they
        // overlap by 0.2, far from the player.
        at = {10.7f, 0};
        SceneObject* o = MakeWall({10, 0}, {1, 1}, kWalls);
        if (c.otherHasBody) o->AddComponent<eng::Rigidbody2D>();
    }
    Spawn(Attacker("Smiler", c.deadly), at);
    Step();
    EXPECT_EQ(DeathManager::Run().jumpscareIsPlaying, c.kills);
    StepSeconds(1.1f);
    EXPECT_EQ(loads, c.kills ? 1 : 0);
}

// The second row pins that isDeadly has no say in a touch: such a monster still kills the player.
// The last two show that neither a plain collider nor one with a body counts as the player.
INSTANTIATE_TEST_SUITE_P(Contacts, MonstersDeathTouch,
                         ::testing::Values(TouchCase{"the player", false, false, true, true},
                                           TouchCase{"the player, by a monster not deadly", false, false,
                                                     false, true},
                                           TouchCase{"a wall", true, false, true, false},
                                           TouchCase{"another monster", true, true, true, false}));

}  // namespace

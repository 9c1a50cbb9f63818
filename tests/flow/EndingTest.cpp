// The run timer's label, the ending trigger and the ending menu's restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "flow/EndingMenu.h"
#include "flow/EndingTrigger.h"
#include "flow/FinalTimeUI.h"
#include "flow/RewardedAdsMenuManager.h"
#include "flow/SceneLoader.h"
#include "flow/SceneSwitcherMenu.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Text.h"

using namespace eng;
using namespace game;

namespace {

// Covers the ending without authored content: the labels, trigger and menu are assembled in code,
// and time is either set directly or stepped. The timer, the trigger's flag and the advert
// iteration are static state that outlives a scene, so each test sets the values it depends on
// first.
class FlowEnding : public flowtest::FlowTest {
protected:
    // The label's object starts hidden, as the ending animation reveals it; shows it after a run of
    // `seconds` of real time that began at t = 7.
    std::string ShowFinalTime(double seconds) {
        SceneObject* label = world.CreateObject("Final Time");
        // Hidden before the component is added, so that FinalTimeUI does not write its text until
        // the clock has been set below.
        label->SetActive(false);
        auto* text = label->AddComponent<Text>();
        label->AddComponent<FinalTimeUI>()->finalTimeText = text;
        Time().unscaledTime = 7.0 + seconds;
        label->SetActive(true);
        // No frame is stepped after the activation, so the text has to be written during SetActive
        // itself.
        return text->text;
    }
};

TEST_F(FlowEnding, TheFinalTimeIsWrittenAsMinutesSecondsAndRoundedMilliseconds) {
    // The cases fix the format's edges. Minutes do not roll over into hours: 3725.5 s is 62 * 60 +
    // 5.5, giving 62m:05s. Milliseconds are not padded, and a half rounds up: 62.5 becomes 63.
    // Seconds are cut off before the milliseconds are rounded, with no carry, so 59.9996 s gives
    // 59s and 1000ms.
    const std::pair<double, const char*> cases[] = {
        {60.0, "Final Time: 01m:00s:0ms"},     {75.25, "Final Time: 01m:15s:250ms"},
        {3725.5, "Final Time: 62m:05s:500ms"}, {59.9996, "Final Time: 00m:59s:1000ms"},
        {0.0625, "Final Time: 00m:00s:63ms"},  {6000.25, "Final Time: 100m:00s:250ms"},
    };
    for (auto [seconds, expected] : cases) {
        FinalTimeUI::ResetTimerAt(7.0);
        EXPECT_EQ(ShowFinalTime(seconds), expected) << seconds << " s";
        EXPECT_EQ(nlohmann::json::parse(RunReport::Get().Build(0, 0, 0, 0, "frames"))["finalTime"], expected);
    }
    EXPECT_EQ(nlohmann::json::parse(RunReport::Get().Build(0, 0, 0, 0, "frames"))["endingReached"], true);
}

TEST_F(FlowEnding, SkippedLevelsHideTheTimeUntilARestart) {
    FinalTimeUI::ResetTimerAt(7.0);
    FinalTimeUI::SetLevelsSkipped(true);
    EXPECT_EQ(ShowFinalTime(12345.6), "Final Time: LEVELS SKIPPED");
    // Skipping levels changes only the label; the measured time is still stored. The tolerance
    // absorbs the rounding from adding the start time of 7 and taking it away again.
    EXPECT_NEAR(FinalTimeUI::Run().finalTime, 12345.6, 1e-9);
    // Resetting the timer also clears the skipped flag, which is why the next label shows a time
    // again.
    FinalTimeUI::ResetTimerAt(7.0);
    EXPECT_EQ(ShowFinalTime(75.25), "Final Time: 01m:15s:250ms");
}

// Calls OnTriggerEnter2D directly, so no physics or movement is involved. The one Step beforehand
// lets the trigger's start code run, which clears the stale flag.
TEST_F(FlowEnding, TheTriggerStartsTheEndingOnceAndOnlyForThePlayer) {
    auto controller = flowtest::TriggerController({"Ending Triggered"});
    Scene* scene = world.CreateScene("Ending");
    SceneObject* ui = world.CreateObject("Joystick", nullptr, scene);
    SceneObject* hud = world.CreateObject("HUD", nullptr, scene);
    SceneObject* ending = world.CreateObject("Ending", nullptr, scene);
    auto* anim = ending->AddComponent<Animator>();
    anim->controller = controller.get();
    auto* trigger = ending->AddComponent<EndingTrigger>();
    trigger->endingAnimator = anim;
    trigger->gosToDisable = {ui, hud};
    SceneObject* player = world.CreateObject("Player", nullptr, scene);
    player->tag = "Player";
    auto* playerCollider = player->AddComponent<BoxCollider2D>();
    SceneObject* monster = world.CreateObject("Monster", nullptr, scene);
    auto* monsterCollider = monster->AddComponent<BoxCollider2D>();
    EndingTrigger::Run().hasActivatedTrigger = true;  // left over from an earlier visit: cleared at start
    Step();

    trigger->OnTriggerEnter2D(monsterCollider);
    EXPECT_FALSE(EndingTrigger::HasActivatedTrigger());
    EXPECT_TRUE(ui->activeSelf());

    trigger->OnTriggerEnter2D(playerCollider);
    EXPECT_TRUE(EndingTrigger::HasActivatedTrigger());
    EXPECT_TRUE(anim->GetBool("Ending Triggered"));
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_FALSE(hud->activeSelf());

    // Undoes two effects of the first entry by hand. If a second entry acted again, it would set
    // the animator trigger and hide the joystick once more, and the checks below would see it.
    anim->ResetTrigger("Ending Triggered");
    ui->SetActive(true);
    trigger->OnTriggerEnter2D(playerCollider);
    EXPECT_FALSE(anim->GetBool("Ending Triggered"));
    EXPECT_TRUE(ui->activeSelf());
}

TEST_F(FlowEnding, TheEndingsRestartLeadsToTheFirstLevelWithOrWithoutAdvert) {
    everyScene = [](Scene& s) {
        AddRoot(s, "Managers")->AddComponent<SceneLoader>();
        SceneObject* menu = AddRoot(s, "Ending Menu");
        auto* sw = menu->AddComponent<SceneSwitcherMenu>();
        sw->firstLevel = {"Yellow Halls", 1};
        sw->rewardedAdsMenuManager = menu->AddComponent<RewardedAdsMenuManager>();
        menu->AddComponent<EndingMenu>()->sceneSwitcherMenu = sw;
        menu->AddComponent<AdsInitializer>();
    };
    for (bool advert : {true, false}) {
        SCOPED_TRACE(advert ? "after an advert" : "at once");
        // Selects the branch: with 0 the restart shows an advert first, with 1 it goes straight
        // on. It is set on each pass, so the second does not depend on what the first restart left
        // behind.
        SceneSwitcherMenu::Run().iteration = advert ? 0 : 1;
        StartAt(9);
        StepSeconds(1);
        FinalTimeUI::SetLevelsSkipped(true);
        // Taken just before the press with no frame between, so the exact comparison below holds.
        // The new run is timed from the press, not from the load that follows an advert seconds
        // later.
        const double pressed = Time().RealtimeSinceStartup();
        FindObjectOfType<EndingMenu>()->RestartGame();
        EXPECT_EQ(AdService::Get().IsShowing(), advert);
        StepSeconds(advert ? 5.5 : 0.1);
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back().index, 1);
        EXPECT_EQ(FinalTimeUI::Run().timeSubtraction, pressed);
        EXPECT_FALSE(FinalTimeUI::Run().levelsSkipped);
    }
}

}  // namespace

// The level-flow content as the game loads it: the start-up, companion and ending scenes, and the demo
// fixtures that press the menu's buttons and walk into the ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "flow/BestTimeUI.h"
#include "flow/EndingMenu.h"
#include "flow/EndingTrigger.h"
#include "flow/EpilepsyWarning.h"
#include "flow/FinalTimeUI.h"
#include "flow/LevelTransition.h"
#include "flow/PauseMenu.h"
#include "flow/RewardedAdsMenuManager.h"
#include "flow/SceneSwitcherMenu.h"
#include "flow/SettingsPanel.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/app/Comfort.h"
#include "platform/app/Platform.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace eng;
using namespace game;

namespace {

// Runs authored scenes rather than scenes built in code: the SetUp here swaps the base fixture's
// build list for the game's own, but keeps its subscription that fills `loads`. The tests then
// load a scene, step the clock past the moments at which the scene acts, and read the resulting
// state.
class FlowContent : public flowtest::FlowTest {
protected:
    // The base set-up has to come first, because it installs its own build list and scene builder,
    // which would otherwise replace the game's. The content roots are set before
    // SceneFile::Install, so that the game's files can be found by then.
    void SetUp() override {
        FlowTest::SetUp();
        const std::string built = std::filesystem::path(GAME_BINARY).parent_path().string() + "/content";
        Content::Get().Clear();
        Content::Get().SetRoots({TEST_FIXTURES "/flow", built, TEST_FIXTURES "/../../content"});
        EngineConfig cfg;
        cfg.video = EngineConfig::Video::None;
        cfg.audio = false;
        InstallPlatformModules(world, cfg);
        ASSERT_TRUE(SceneFile::Install(world.Scenes()));  // the game's build list and layers
    }
    // Content is shared by the whole process, so it is emptied for the next test, but only after
    // the base teardown has finished with the world.
    void TearDown() override {
        FlowTest::TearDown();
        Content::Get().Clear();
    }
    // Loads at once, without waiting for a frame. A failure is only an EXPECT, since a gtest
    // ASSERT cannot be used in a function that returns a value; callers wrap the call in
    // ASSERT_TRUE to stop there. Unlike StartAt it leaves `loads` alone, so earlier records
    // remain.
    Scene* Load(const std::string& scene) {
        Scene* s = world.Scenes().LoadSceneNow(scene);
        EXPECT_NE(s, nullptr) << scene;
        return s;
    }
    // A member, so it exists before SetUp runs and errors logged while the content is being
    // installed count too.
    LogCapture log;
};

// Both passes share one log, so the error count at the end covers the two of them.
TEST_F(FlowContent, TheStartupWarningStaysLongEnoughToReadAndContinueEndsItAtOnce) {
    for (bool pressContinue : {false, true}) {
        SCOPED_TRACE(pressContinue ? "Continue pressed" : "left to run");
        ASSERT_TRUE(Load("Startup"));
        auto* w = FindObjectOfType<EpilepsyWarning>();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->epilepyClip, nullptr);
        EXPECT_GE(w->epilepyClip->length, 15.0f);
        EXPECT_EQ(w->firstLevel.buildIndex, 1);
        // Without this, front() would not be the load that the warning caused: on the second pass
        // the list still holds the first pass's Yellow Halls, and the check would succeed even if
        // Continue did nothing.
        loads.clear();
        if (pressContinue) {
            Step();
            SceneObject* button = w->gameObject()->Find("Continue");
            ASSERT_NE(button, nullptr);
            button->GetComponent<Button>()->Click();
            Step();
        } else {
            StepSeconds(15);
            EXPECT_TRUE(loads.empty()) << "15 s of reading";
            // Steps over the rest of the clip plus a margin of 0.1 s. For a 20 s clip that is 5.1
            // s, ending 20.1 s after the scene was loaded.
            StepSeconds(w->epilepyClip->length - 15 + 0.1);
        }
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.front().name, "Yellow Halls");
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FlowContent, TheCompanionSceneWiresTheMenuAdvertsAndTransition) {
    ASSERT_TRUE(Load("ui_companion"));
    Step();
    auto* pause = FindObjectOfType<PauseMenu>();
    auto* sw = FindObjectOfType<SceneSwitcherMenu>();
    // The argument includes inactive objects: the advert manager belongs to the pause menu, which
    // is still closed here.
    auto* ads = FindObjectOfType<RewardedAdsMenuManager>(true);
    auto* transition = FindObjectOfType<LevelTransition>();
    ASSERT_TRUE(pause && sw && ads && transition);
    EXPECT_EQ(pause->sceneSwitcherMenu.Get(), sw);
    EXPECT_EQ(pause->startingScene.buildIndex, 1);
    EXPECT_EQ(sw->rewardedAdsMenuManager.Get(), ads);
    EXPECT_EQ(sw->firstLevel.buildIndex, 1);
    EXPECT_EQ(ads->_showAdButtons.size(), 3u);
    EXPECT_TRUE(transition->animator);
    EXPECT_NE(FindObjectOfType<OnScreenJoystick>(), nullptr);
    // Pins the position among the scene's roots, not just the presence of the object, so adding or
    // reordering roots ahead of it in the content fails here.
    EXPECT_EQ(world.Scenes().GetActiveScene()->GetRootObjects()[1]->name, "Jumpscare");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The checks fall at 1.5 s, 3 s and 8 s, between or after the scripted clicks. The second click
// comes while the time scale is 0, so the demo's script has to run on unscaled time.
TEST_F(FlowContent, TheMenuButtonsPauseAndAskForAnAdvertBeforeTheJump) {
    ASSERT_TRUE(Load("menu_demo"));  // clicks Pause at 1 s and Next Level at 2.5 s
    StepSeconds(1.5);
    EXPECT_EQ(Time().timeScale, 0);
    auto* menu = FindObjectOfType<RewardedAdsMenuManager>();
    ASSERT_NE(menu, nullptr);  // the pause menu is showing
    for (auto& b : menu->_showAdButtons) EXPECT_TRUE(b->interactable);
    StepSeconds(1.5);
    EXPECT_TRUE(AdService::Get().IsShowing());
    // Leaves time for the advert to finish. The jump must come only after it, and must also set
    // the time scale back to 1.
    StepSeconds(5);
    // A scene outside the build list counts as index -1: one forward wraps to the last scene.
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().name, "Ending");
    EXPECT_EQ(Time().timeScale, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The checks fall at 2 s with the panel open and options at their defaults, at 4 s after the
// option clicks, and at 5.5 s after Back. The settings outlive a scene, so they are reset before
// loading, or the defaults expected at 2 s could be another test's leftovers.
TEST_F(FlowContent, TheSettingsPanelOpensFromThePauseMenuAndEachButtonChangesItsOption) {
    PlayerSettings::Get().Reset();
    ResetComfort();
    // Clicks Pause at 1 s, Settings at 1.5 s, every option from 3 s on, and Back at 5 s.
    ASSERT_TRUE(Load("settings_demo"));
    StepSeconds(2);
    auto* panel = FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());
    ASSERT_TRUE(panel->pausePanel);
    EXPECT_FALSE(panel->pausePanel->activeSelf());
    ASSERT_TRUE(panel->shakeSlider && panel->shakeValueText && panel->flashesValueText &&
                panel->chaseEffectValueText && panel->joystickSideValueText && panel->joystickSizeValueText &&
                panel->hapticsValueText);
    EXPECT_EQ(panel->flashesValueText->text, "Full");
    EXPECT_EQ(panel->shakeValueText->text, "Full");
    StepSeconds(2);
    EXPECT_TRUE(Comfort().reducedFlashes);
    EXPECT_TRUE(Comfort().reducedPostGrain);
    EXPECT_TRUE(Comfort().joystickOnRight);
    EXPECT_FLOAT_EQ(Comfort().joystickScale, 1.3f);
    EXPECT_FALSE(Comfort().haptics);
    EXPECT_EQ(panel->joystickSizeValueText->text, "Large");
    // SetValue notifies the slider's listeners, which is what carries the value on to the comfort
    // options and the label. SetValueWithoutNotify would move only the slider.
    panel->shakeSlider->SetValue(0.5f);  // as a drag would
    EXPECT_FLOAT_EQ(Comfort().shakeStrength, 0.5f);
    EXPECT_EQ(panel->shakeValueText->text, "50%");
    StepSeconds(1.5);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(panel->pausePanel->activeSelf());
    EXPECT_EQ(Time().timeScale, 0);  // still paused
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Problems();
    PlayerSettings::Get().Reset();
    ResetComfort();
}

TEST_F(FlowContent, WalkingIntoTheEndingShowsTheFinalTimeAndTheMenu) {
    ASSERT_TRUE(Load("ending_demo"));  // walks up from 1 s
    StepSeconds(14);
    EXPECT_TRUE(EndingTrigger::HasActivatedTrigger());
    auto* label = FindObjectOfType<FinalTimeUI>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->finalTimeText);
    // rfind with position 0 can match only at the start, so this is a prefix test. The seconds are
    // left open because they depend on the walk; the minutes must be 00, as only 14 s have been
    // stepped.
    EXPECT_EQ(label->finalTimeText->text.rfind("Final Time: 00m:", 0), 0u) << label->finalTimeText->text;
    auto* best = FindObjectOfType<BestTimeUI>();
    ASSERT_TRUE(best && best->bestTimeText);
    EXPECT_EQ(best->bestTimeText->text.rfind("Best Time: 00m:", 0), 0u) << best->bestTimeText->text;
    EXPECT_NE(FindObjectOfType<EndingMenu>(), nullptr);
    // The joystick is expected to be inactive by now, so the search must include inactive objects;
    // otherwise it would return null and the call on it would crash.
    EXPECT_FALSE(FindObjectOfType<OnScreenJoystick>(true)->gameObject()->activeSelf());
    EXPECT_EQ(nlohmann::json::parse(RunReport::Get().Build(0, 0, 0, 0, "frames"))["endingReached"], true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace

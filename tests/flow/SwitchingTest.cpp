// Level switching through the menu, restarts, rewarded adverts and the volume slider.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/AdsInitializer.h"
#include "flow/PauseMenu.h"
#include "flow/RewardedAdsMenuManager.h"
#include "flow/SceneLoader.h"
#include "flow/SceneSwitcherMenu.h"
#include "platform/ui/Button.h"

using namespace eng;
using namespace game;

namespace {

// Fills each level through everyScene, so a test only picks a level with StartAt or Enter, acts on
// the components found there, and waits for the resulting load.
class FlowSwitching : public flowtest::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Every level holds a loader and the menu: switcher, advert manager with one advert button, pause
        // menu and the advert initialiser.
        everyScene = [this](Scene& s) {
            AddRoot(s, "Managers")->AddComponent<SceneLoader>();
            SceneObject* menu = AddRoot(s, "Menu");
            auto* sw = menu->AddComponent<SceneSwitcherMenu>();
            auto* ads = menu->AddComponent<RewardedAdsMenuManager>();
            auto* pause = menu->AddComponent<PauseMenu>();
            menu->AddComponent<AdsInitializer>();
            ads->_showAdButtons.push_back(AddChild(menu, "Next Level")->AddComponent<Button>());
            sw->firstLevel = {"Yellow Halls", 1};
            sw->rewardedAdsMenuManager = ads;
            sw->playAdEveryXIterations = period;
            pause->startingScene = {"Yellow Halls", 1};
            pause->sceneSwitcherMenu = sw;
        };
    }
    // Starts a level and lets the advert service initialise and load.
    void Enter(int index) {
        StartAt(index);
        StepSeconds(1);
    }
    // These look the component up on each call because a load replaces the scene's objects; a
    // pointer kept across a load would be stale.
    SceneSwitcherMenu* Switcher() { return FindObjectOfType<SceneSwitcherMenu>(); }
    PauseMenu* Pause() { return FindObjectOfType<PauseMenu>(); }
    Button* AdButton() { return FindObjectOfType<Button>(); }
    // Runs frames until a load happened (at most `seconds`); the index loaded, or -1.
    int NextLoad(double seconds = 0.1) {
        for (int i = 0; i < int(seconds / kDt) + 1 && loads.empty(); ++i) Step();
        return loads.empty() ? -1 : loads.back().index;
    }

    // Copied into the switcher when a scene is set up, so a test has to change it before StartAt.
    // With 2 the 1st and 3rd counted switches show an advert; with 1 none do.
    int period = 2;
};

TEST_F(FlowSwitching, JumpsAndRestartsWrapAtTheEndsOfTheBuildList) {
    period = 1;  // no adverts
    struct Case {
        bool jump;  // LoadScenePlusIndex, else IncrementLoadScene
        int from, index, to;
    };
    // A sum below 1 goes to 9 and a sum of 9 or more goes to 1, however far past the end it lies:
    // 2 - 3 gives 9 and 8 + 1 gives 1. Sums between are used as they are, such as 3 + 2 = 5.
    const Case cases[] = {
        {true, 1, -1, 9},  {true, 2, -3, 9}, {true, 8, 1, 1},  {true, 9, 1, 1},
        {true, 3, 2, 5},   {true, 7, 1, 8},  {true, 5, 0, 5},  {false, 9, -8, 1},
        {false, 1, -1, 9}, {false, 5, 4, 1}, {false, 3, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.jump ? "jump " : "restart ") + std::to_string(c.from) + " by " +
                     std::to_string(c.index));
        StartAt(c.from);
        // This flag outlives a scene load. Without the reset, a jump would leave it set for the
        // restart rows, which expect false.
        FinalTimeUI::Run().levelsSkipped = false;
        if (c.jump)
            Switcher()->LoadScenePlusIndex(c.index);
        else
            Switcher()->IncrementLoadScene(nullptr, c.index);
        EXPECT_EQ(NextLoad(), c.to);
        EXPECT_EQ(ActiveIndex(), c.to);
        EXPECT_EQ(FinalTimeUI::Run().levelsSkipped, c.jump);
        EXPECT_FALSE(AdService::Get().IsShowing());
    }
}

TEST_F(FlowSwitching, EveryOtherCountedSwitchWaitsForAWatchedAdvert) {
    Enter(3);
    ASSERT_TRUE(AdButton()->interactable);

    Switcher()->LoadScenePlusIndex(1);  // 1st: advert
    EXPECT_TRUE(AdService::Get().IsShowing());
    EXPECT_FALSE(AdButton()->interactable);
    // The level loads as the advert's reward, so nothing may happen while it still plays at 4.5 s.
    // The load must then come within the next second.
    EXPECT_EQ(NextLoad(4.5), -1);
    EXPECT_EQ(NextLoad(1), 4);

    Enter(4);
    Switcher()->LoadScenePlusIndex(1);  // 2nd: at once
    EXPECT_FALSE(AdService::Get().IsShowing());
    EXPECT_EQ(NextLoad(), 5);

    Enter(5);
    Switcher()->LoadScenePlusIndex(-2);  // 3rd: advert again
    EXPECT_TRUE(AdService::Get().IsShowing());
    EXPECT_EQ(NextLoad(6), 3);
    // The switch that went ahead without an advert is counted as well.
    EXPECT_EQ(SceneSwitcherMenu::Run().iteration, 3);
}

TEST_F(FlowSwitching, ARestartCountsAsASwitch) {
    Enter(3);
    Switcher()->LoadScenePlusIndex(1);
    EXPECT_EQ(NextLoad(6), 4);
    Enter(4);
    // This is the second counted switch, so it needs no advert. Had the restart not shared the
    // jump's counter, it would be a first one and show an advert.
    Pause()->RestartGame();
    EXPECT_FALSE(AdService::Get().IsShowing());
    EXPECT_EQ(NextLoad(), 1);
    EXPECT_EQ(SceneSwitcherMenu::Run().iteration, 2);
}

TEST_F(FlowSwitching, IndexZeroReloadsWithoutAdvertOrCountAndMarksTheRunSkipped) {
    Enter(6);
    Switcher()->LoadScenePlusIndex(0);
    EXPECT_FALSE(AdService::Get().IsShowing());
    EXPECT_EQ(NextLoad(), 6);
    EXPECT_EQ(SceneSwitcherMenu::Run().iteration, 0);
    EXPECT_TRUE(FinalTimeUI::Run().levelsSkipped);
}

TEST_F(FlowSwitching, AClosedAdvertRunsNoRewardButTheCounterMovesOn) {
    Enter(2);
    Switcher()->LoadScenePlusIndex(-1);
    ASSERT_TRUE(AdService::Get().IsShowing());
    StepSeconds(2);
    AdService::Get().Close();
    // Six seconds is longer than a full advert, so a reward that was merely late would be noticed.
    EXPECT_EQ(NextLoad(6), -1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_FALSE(AdButton()->interactable);  // no advert until a scene's set-up loads one

    // The counter moved although the advert was closed, so this is the second switch and loads at
    // once, even with no advert ready.
    Switcher()->LoadScenePlusIndex(1);
    EXPECT_EQ(NextLoad(), 3);
}

TEST_F(FlowSwitching, ASecondAdvertRequestWhileOneShowsKeepsTheFirstReward) {
    LogCapture log;
    Enter(3);
    auto* ads = FindObjectOfType<RewardedAdsMenuManager>();
    std::vector<int> rewarded;
    // Each callback notes its own number, so the list shows which reward ran and how often.
    ads->ShowAd([&rewarded] { rewarded.push_back(1); });
    ads->ShowAd([&rewarded] { rewarded.push_back(2); });
    StepSeconds(6);
    EXPECT_EQ(rewarded, std::vector<int>{1});
    EXPECT_TRUE(
        log.Has("Error showing Ad Unit Rewarded_Android: ALREADY_SHOWING - An advert is already showing"));
}

TEST_F(FlowSwitching, ARestartWhoseAdvertIsClosedKeepsTheRunTimer) {
    Enter(4);
    // Set by hand as a marker: a restart that goes through clears it, so finding it still true
    // proves that the closed advert left the run alone.
    FinalTimeUI::SetLevelsSkipped(true);
    Pause()->RestartGame();  // 1st counted switch: advert
    AdService::Get().Close();
    EXPECT_EQ(NextLoad(6), -1);
    EXPECT_TRUE(FinalTimeUI::Run().levelsSkipped);
    EXPECT_EQ(FinalTimeUI::Run().timeSubtraction, 0.0);

    // Read just before the press and compared exactly, which works because no frame runs between
    // the two.
    const double pressed = Time().RealtimeSinceStartup();
    Pause()->RestartGame();  // 2nd: at once
    EXPECT_EQ(NextLoad(), 1);
    EXPECT_FALSE(FinalTimeUI::Run().levelsSkipped);
    EXPECT_EQ(FinalTimeUI::Run().timeSubtraction, pressed);

    Enter(3);
    FinalTimeUI::SetLevelsSkipped(true);
    const double pressedAgain = Time().RealtimeSinceStartup();
    Pause()->RestartGame();  // 3rd: advert, watched; the run restarts from the press
    EXPECT_EQ(NextLoad(6), 1);
    EXPECT_FALSE(FinalTimeUI::Run().levelsSkipped);
    // The load comes seconds after the press, so this shows that the time is taken at the press
    // and not when the advert ends.
    EXPECT_EQ(FinalTimeUI::Run().timeSubtraction, pressedAgain);
}

TEST_F(FlowSwitching, AdvertsLoadOnInactiveManagersWhichStayInactive) {
    std::vector<Button*> buttons;
    std::vector<RewardedAdsMenuManager*> managers;
    setups["Dark Hall"] = [&buttons, &managers](Scene& s) {
        AddRoot(s, "Managers")->AddComponent<SceneLoader>();
        AddRoot(s, "Ads")->AddComponent<AdsInitializer>();
        // Covers both ways of being inactive: switched off itself, and active but under an
        // inactive parent.
        SceneObject* hidden = AddRoot(s, "Hidden Manager", false);
        SceneObject* panel = AddRoot(s, "Hidden Panel", false);
        SceneObject* nested = AddChild(panel, "Nested Manager");
        for (SceneObject* o : {hidden, nested}) {
            auto* m = o->AddComponent<RewardedAdsMenuManager>();
            managers.push_back(m);
            buttons.push_back(AddChild(o, "Button")->AddComponent<Button>());
            m->_showAdButtons.push_back(buttons.back());
        }
    };
    LogCapture log;
    StartAt(2);
    for (Button* b : buttons) b->interactable = false;  // as a manager's set-up leaves them
    StepSeconds(1);
    for (Button* b : buttons) EXPECT_TRUE(b->interactable);
    for (auto* m : managers) EXPECT_EQ(m->_adUnitId, "Rewarded_Android");
    EXPECT_FALSE(flowtest::Mentions(log, "Error loading Ad Unit"));
    // Roots keep the order in which the set-up added them: Managers 0, Ads 1, Hidden Manager 2,
    // Hidden Panel 3.
    EXPECT_FALSE(world.Scenes().GetActiveScene()->GetRootObjects()[2]->activeSelf());
    EXPECT_FALSE(world.Scenes().GetActiveScene()->GetRootObjects()[3]->activeSelf());

    // Initialisation was asked for once in this process: a new scene's initialiser only loads.
    AdService::Get().FailNextInitialization(AdInitializationError::InternalError, "again");
    // The set-up appends again for the new scene, and the old entries point at objects of the
    // scene being replaced.
    buttons.clear();
    managers.clear();
    Enter(2);
    for (Button* b : buttons) EXPECT_TRUE(b->interactable);
    EXPECT_FALSE(flowtest::Mentions(log, "again"));
}

TEST_F(FlowSwitching, AdvertFailuresAreLoggedAndRunNoReward) {
    LogCapture log;
    // Has to be queued before Enter, because the advert is loaded during the second that Enter
    // runs.
    AdService::Get().FailNextLoad(AdLoadError::NoFill, "nothing to show");
    Enter(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "Error loading Ad Unit Rewarded_Android: NO_FILL - nothing to show"),
              1);
    EXPECT_FALSE(AdButton()->interactable);

    // The switch is still due an advert, and a failed one gives no reward, so the level must not
    // change.
    Switcher()->LoadScenePlusIndex(1);
    EXPECT_EQ(NextLoad(6), -1);
    EXPECT_EQ(
        log.Count(LogLevel::Info,
                  "Error showing Ad Unit Rewarded_Android: NOT_READY - No advert of unit Rewarded_Android is "
                  "loaded"),
        1);
}

TEST_F(FlowSwitching, TheVolumeSliderSetsTheMasterVolumeInDecibels) {
    // The level is 20 * log10(slider): 0.5 gives -6.0206 and 0.1 gives -20. Zero and below have no
    // logarithm and get the floor of -80.
    const std::pair<float, float> cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0, -80}, {-1, -80}};
    StartAt(1);
    for (auto [slider, db] : cases) {
        Pause()->SetVolume(slider);
        // Starts at a value no case expects, so a result that was never written cannot pass.
        float got = 123;
        ASSERT_TRUE(AudioMixer::Main().GetFloat("Master Volume", got));
        EXPECT_NEAR(got, db, 1e-3) << "slider " << slider;
    }
}

TEST_F(FlowSwitching, ThePauseMenuPausesByTheTimeScaleAndEveryMenuSceneStartsUnpaused) {
    StartAt(2);
    Step();
    Pause()->Pause();
    EXPECT_EQ(Time().timeScale, 0);
    // The reload has to go through while the time scale is 0, and the new scene's set-up then puts
    // it back to 1.
    Switcher()->LoadScenePlusIndex(0);
    Step(2);
    EXPECT_EQ(Time().timeScale, 1);
}

}  // namespace

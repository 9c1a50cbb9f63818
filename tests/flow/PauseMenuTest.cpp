// The pause menu's keys (Escape, the gamepad's Start), pausing when the game goes out of sight, the volume
// slider that shows the mixer's level, and the menu in the levels' own content: above every overlay, usable
// just after a death.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/AdsInitializer.h"
#include "flow/PauseMenu.h"
#include "flow/RewardedAdsMenuManager.h"
#include "flow/SettingsPanel.h"
#include "monsters/MonsterAttack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "player/PlayerMovement.h"
#include "support/LevelWorld.h"

using namespace eng;
using namespace game;

namespace {

// Takes every Escape press in its Update, as a menu drawn below the pause menu does while it is open.
class EscapeTaker : public Behaviour {
public:
    int taken = 0;
    void Update() override { taken += Input::UseKeyDown(Key::Escape) ? 1 : 0; }
};

class FlowPause : public flowtest::FlowTest {
protected:
    // Every level: a pause button, and a hidden menu with a resume button and the volume slider, wired in
    // code as the companion scene wires them in content.
    void SetUp() override {
        FlowTest::SetUp();
        everyScene = [this](Scene& s) {
            SceneObject* logic = AddRoot(s, "Menu Logic");
            auto* pause = logic->AddComponent<PauseMenu>();
            auto* ads = logic->AddComponent<RewardedAdsMenuManager>();
            logic->AddComponent<AdsInitializer>();
            auto* pauseButton = AddChild(AddRoot(s, "HUD"), "Pause Button")->AddComponent<Button>();
            SceneObject* menu = AddRoot(s, "Pause Menu", false);
            auto* resumeButton = AddChild(menu, "Resume")->AddComponent<Button>();
            auto* slider = AddChild(menu, "Volume Slider")->AddComponent<Slider>();
            slider->value = 1;
            pause->menu = menu;
            pause->pauseButton = pauseButton;
            pause->resumeButton = resumeButton;
            pause->volumeSlider = slider;
            pauseButton->onClick.Subscribe([this, pause, menu] {
                ++pauseClicks;
                pause->Pause();
                menu->SetActive(true);
            });
            resumeButton->onClick.Subscribe([this, pause, menu] {
                ++resumeClicks;
                pause->Resume();
                menu->SetActive(false);
            });
            (void)ads;
        };
    }
    PauseMenu* Menu() { return FindObjectOfType<PauseMenu>(); }
    bool Open() { return Menu()->IsOpen(); }
    void PressEscape() {
        Input::InjectKeyDown(Key::Escape);
        Step();
        Input::InjectKeyUp(Key::Escape);
        Step();
    }
    void PressStart() {
        Input::InjectGamepadButton(GamepadButton::Start, true);
        Step();
        Input::InjectGamepadButton(GamepadButton::Start, false);
        Step();
    }
    int pauseClicks = 0, resumeClicks = 0;
};

TEST_F(FlowPause, EscapeAndStartOpenAndCloseTheMenuAsItsButtonsDo) {
    const struct Case {
        const char* name;
        bool gamepad;
    } cases[] = {{"Escape", false}, {"Start", true}};
    StartAt(1);
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int pauses = pauseClicks, resumes = resumeClicks;
        c.gamepad ? PressStart() : PressEscape();
        EXPECT_TRUE(Open());
        EXPECT_EQ(Time().timeScale, 0);
        EXPECT_EQ(pauseClicks, pauses + 1);
        Step(3);  // a held key does not toggle again
        EXPECT_TRUE(Open());
        c.gamepad ? PressStart() : PressEscape();
        EXPECT_FALSE(Open());
        EXPECT_EQ(Time().timeScale, 1);
        EXPECT_EQ(resumeClicks, resumes + 1);
    }
}

TEST_F(FlowPause, AnEscapeThatAnotherControlTookLeavesTheMenuAlone) {
    StartAt(1);
    Step();
    auto* taker = world.CreateObject("Open Terminal")->AddComponent<EscapeTaker>();
    PressEscape();
    EXPECT_EQ(taker->taken, 1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Time().timeScale, 1);
    // The gamepad's Start is the pause menu's alone.
    PressStart();
    EXPECT_TRUE(Open());
}

TEST_F(FlowPause, WhileAnAdvertShowsEscapeClosesOnlyTheAdvert) {
    StartAt(1);
    StepSeconds(1);  // the advert service initialises and loads
    PressEscape();
    ASSERT_TRUE(Open());
    FindObjectOfType<RewardedAdsMenuManager>()->ShowAd([] {});
    Step();
    ASSERT_TRUE(AdService::Get().IsShowing());
    PressStart();
    EXPECT_TRUE(Open()) << "nothing opens or closes the menu under an advert";
    PressEscape();
    EXPECT_FALSE(AdService::Get().IsShowing());
    EXPECT_TRUE(Open());
    EXPECT_EQ(Time().timeScale, 0);
}

TEST_F(FlowPause, TheMenuOpensWhenTheGameGoesOutOfSight) {
    StartAt(1);
    Step();
    Input::InjectFocus(false);  // focus lost, minimised, hidden: one signal
    Step();
    EXPECT_TRUE(Open());
    EXPECT_EQ(Time().timeScale, 0);
    Input::InjectFocus(true);
    Step(3);
    EXPECT_TRUE(Open()) << "coming back leaves the menu for the player to close";
    PressEscape();
    EXPECT_FALSE(Open());
    Step(3);
    EXPECT_FALSE(Open()) << "only a new loss of sight opens it again";
    EXPECT_EQ(pauseClicks, 1);

    // Gone and back within one frame (a browser tab hidden while its frames were paused) counts too.
    Input::InjectFocus(false);
    Input::InjectFocus(true);
    Step();
    EXPECT_TRUE(Input::HasFocus());
    EXPECT_TRUE(Open());
    Menu()->resumeButton->Click();

    // A level that starts while the game is out of sight (a reload after a death) opens its menu at once.
    Input::InjectFocus(false);
    Step();
    ASSERT_TRUE(Open());
    Menu()->resumeButton->Click();
    ASSERT_FALSE(Open());
    world.Scenes().LoadScene(1);
    Step(2);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Time().timeScale, 0);
}

TEST_F(FlowPause, TheVolumeSliderShowsTheMixersLevel) {
    const std::pair<float, float> cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-80, 0}};
    StartAt(1);
    Step();
    for (auto [db, shown] : cases) {
        SCOPED_TRACE(db);
        AudioMixer::Main().SetFloat("Master Volume", db);
        // After a level change, and whenever the menu opens.
        world.Scenes().LoadScene(2);
        Step(2);
        EXPECT_NEAR(Menu()->volumeSlider->value, shown, 1e-4);
        Menu()->volumeSlider->SetValueWithoutNotify(0.77f);
        PressEscape();
        EXPECT_NEAR(Menu()->volumeSlider->value, shown, 1e-4);
        PressEscape();
        float now = 123;
        AudioMixer::Main().GetFloat("Master Volume", now);
        EXPECT_NEAR(now, db, 1e-3) << "showing the level does not set it";
    }
    EXPECT_NEAR(PauseMenu::SliderToDecibels(PauseMenu::DecibelsToSlider(-13)), -13, 1e-4);
}

// The levels as they are authored, with their companion scene.
class FlowPauseInLevels : public leveltest::LevelWorld {
protected:
    PauseMenu* Menu() { return world.FindObjectOfType<PauseMenu>(); }
    Canvas* MenuCanvas() { return Menu()->menu->GetComponent<Canvas>(); }
    // The centre of a control, in input pixels.
    static Vec2 CentreOf(const Button* b) {
        const Rect r = b->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

TEST_F(FlowPauseInLevels, ThePauseMenuIsDrawnAboveEveryOverlayOfEveryLevel) {
    Install();
    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(world.Scenes().BuildList()[size_t(index)].name);
        ASSERT_NE(world.Scenes().LoadSceneNow(index), nullptr) << log.Problems();
        Step(2);
        Press(Key::Escape);
        ASSERT_TRUE(Menu()->IsOpen());
        Canvas* mine = MenuCanvas();
        ASSERT_NE(mine, nullptr);
        for (Canvas* c : world.FindObjectsOfType<Canvas>(true)) {
            if (c == mine) continue;
            EXPECT_LT(c->sortingOrder, mine->sortingOrder) << c->gameObject()->name;
        }
        EXPECT_EQ(Canvas::TopmostAt(CentreOf(Menu()->resumeButton.Get())), Menu()->resumeButton.Get());
        Press(Key::Escape);
        EXPECT_FALSE(Menu()->IsOpen());
    }
}

TEST_F(FlowPauseInLevels, EscapeBacksOutOfTheSettingsPanelFirst) {
    ASSERT_NE(Load("Yellow Halls"), nullptr);
    Step(2);
    Press(Key::Escape);
    ASSERT_TRUE(Menu()->IsOpen());
    auto* settings = world.FindObjectOfType<SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    settings->Open();
    Press(Key::Escape);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(Menu()->IsOpen()) << "one press, one step back";
    EXPECT_EQ(Time().timeScale, 0);
    Press(Key::Escape);
    EXPECT_FALSE(Menu()->IsOpen());
    EXPECT_EQ(Time().timeScale, 1);
}

TEST_F(FlowPauseInLevels, PausingJustAfterADeathShowsAUsableMenu) {
    Install(true);
    ASSERT_NE(Load("Yellow Halls", 4), nullptr);
    Step(4);
    // A monster at the player's side: its touch kills and the level loads again.
    const SceneObject* smiler = Content::Get().Prefab("monsters/smiler");
    ASSERT_NE(smiler, nullptr);
    SceneObject* player = world.FindObjectOfType<PlayerMovement>()->gameObject();
    world.Instantiate(smiler, player->position() + Vec3(0.5f, 0, 0), {0, 0, 0});
    const uint64_t before = world.Scenes().GetActiveScene()->handle;
    ASSERT_TRUE(StepUntil([&] { return world.Scenes().GetActiveScene()->handle != before; }, 4))
        << "no death";
    Step(3);  // the new level fades in from black
    Press(Key::Escape);
    ASSERT_TRUE(Menu()->IsOpen());
    ASSERT_EQ(Time().timeScale, 0);
    Step(8);  // the paused fade stays black underneath

    // The panel shows: its middle is far from the black of the frozen fade.
    const auto frame = DrawFrame();
    EXPECT_GT(frame.MeanBrightness(frame.width / 2 - 200, frame.height / 2 - 150, 400, 300), 90.0)
        << "the menu's panel is hidden";
    Screenshot("pause_after_death");

    // And it works: Resume is what a click there reaches, and the fade goes on.
    Button* resume = Menu()->resumeButton.Get();
    EXPECT_EQ(Canvas::TopmostAt(CentreOf(resume)), resume);
    Input::InjectPointer(kMousePointerId, TouchPhase::Began, CentreOf(resume));
    Step();
    Input::InjectPointer(kMousePointerId, TouchPhase::Ended, CentreOf(resume));
    Step();
    EXPECT_FALSE(Menu()->IsOpen());
    EXPECT_EQ(Time().timeScale, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Problems();
}

}  // namespace

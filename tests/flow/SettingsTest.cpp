/*
 * Checks that player settings survive from one run to the next through settings.json, and that
 * they reach the mixer, the comfort values and the labels on screen. NextRun points the
 * process-wide PlayerSettings at a temporary folder and File reads back what was written, so a
 * test changes a value, saves or reopens, and compares. Later tests reach the same settings
 * through the ending label, the settings panel and the keeper module that delays the writing of
 * volume changes. The fixture's tests call NextRun before they touch a setting; the last test
 * manages its own world and resets the shared state by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/BestTimeUI.h"
#include "flow/FinalTimeUI.h"
#include "flow/PlayerSettings.h"
#include "flow/SettingsKeeper.h"
#include "flow/SettingsPanel.h"
#include "game/Register.h"
#include "platform/app/Comfort.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Haptics.h"
#include "platform/ui/MethodBinding.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/ProcessWide.h"
#include "support/TempFolder.h"
#include "support/WorldTest.h"

using namespace eng;
using game::BestTimeUI;
using game::FinalTimeUI;
using game::PlayerSettings;
using game::SettingsKeeper;
using game::SettingsPanel;

namespace {
// Settings in a temporary folder, a world for the behaviours, and every process-wide value they touch back at
// its start.
class SettingsTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        game::RegisterAllTypes();
        world.CreateScene("Test");
    }
    // A later run: the process starts again and reads the file.
    PlayerSettings& NextRun() {
        // The settings are one process-wide object, so a reference kept from an earlier call sees
        // the newly read values too.
        PlayerSettings::Get().Open(dir.String());
        return PlayerSettings::Get();
    }
    // The last argument turns parse exceptions off: text that is not JSON gives a discarded value,
    // for which is_object() is false. Tests that may look before the first write must check that
    // before they index.
    nlohmann::json File() const {
        return nlohmann::json::parse(platformtest::TempFolder::Read(dir / "settings.json"), nullptr, false);
    }

    // GoogleTest builds a new fixture for each test, so no test finds a settings.json left by
    // another.
    platformtest::TempFolder dir;
};
}  // namespace

// The empty subclasses only give each area its own suite name for filters and reports; the fixture
// behind them is the same.
class FlowPlayerSettings : public SettingsTest {};
class FlowBestTime : public SettingsTest {};
class FlowSettingsPanel : public SettingsTest {};
class FlowSettingsKeeper : public SettingsTest {};

TEST_F(FlowPlayerSettings, EverySettingIsKeptForTheNextRunAndAppliedAtItsStart) {
    {
        LogCapture log;
        PlayerSettings& s = NextRun();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // no file yet
        // Today's game.
        EXPECT_EQ(s.masterVolumeDb, 0);
        EXPECT_EQ(s.comfort.shakeStrength, 1);
        EXPECT_FALSE(s.comfort.reducedFlashes);
        EXPECT_FALSE(s.comfort.reducedPostGrain);
        EXPECT_FALSE(s.comfort.joystickOnRight);
        EXPECT_EQ(s.comfort.joystickScale, 1);
        EXPECT_TRUE(s.comfort.haptics);
        // A negative best time means that no run has been recorded yet.
        EXPECT_LT(s.bestTime, 0);
        s.masterVolumeDb = -12.5f;
        s.comfort.shakeStrength = 0.25f;
        s.comfort.reducedFlashes = true;
        s.comfort.reducedPostGrain = true;
        s.comfort.joystickOnRight = true;
        s.comfort.joystickScale = 1.3f;
        s.comfort.haptics = false;
        s.bestTime = 321.5;
        ASSERT_TRUE(s.Save());
    }
    // Everything the first run left in memory is cleared here. Without this the checks below could
    // pass on leftovers instead of on what the file holds.
    PlayerSettings::Get().Reset();
    AudioMixer::ResetParameters();
    ResetComfort();

    LogCapture log;
    PlayerSettings& s = NextRun();
    EXPECT_TRUE(log.entries.empty()) << log.Problems();
    EXPECT_FLOAT_EQ(s.masterVolumeDb, -12.5f);
    EXPECT_FLOAT_EQ(s.comfort.shakeStrength, 0.25f);
    EXPECT_TRUE(s.comfort.reducedFlashes);
    EXPECT_TRUE(s.comfort.reducedPostGrain);
    EXPECT_TRUE(s.comfort.joystickOnRight);
    EXPECT_FLOAT_EQ(s.comfort.joystickScale, 1.3f);
    EXPECT_FALSE(s.comfort.haptics);
    // Exact comparison works because 321.5 has an exact binary form.
    EXPECT_EQ(s.bestTime, 321.5);
    // Applied at once.
    float db = 0;
    // No Apply call stands before these checks: opening the file must itself push the values to
    // the mixer and to Comfort().
    AudioMixer::Main().GetFloat("Master Volume", db);
    EXPECT_FLOAT_EQ(db, -12.5f);
    EXPECT_FLOAT_EQ(Comfort().shakeStrength, 0.25f);
    EXPECT_TRUE(Comfort().reducedFlashes);
    EXPECT_TRUE(Comfort().reducedPostGrain);
    EXPECT_TRUE(Comfort().joystickOnRight);
    EXPECT_FLOAT_EQ(Comfort().joystickScale, 1.3f);
    EXPECT_FALSE(Comfort().haptics);

    // Stored names and kinds differ from the fields: joystickOnRight becomes the text "right"
    // under joystickSide, and bestTime becomes bestTimeSeconds.
    const nlohmann::json f = File();
    EXPECT_EQ(f["version"], 1);
    EXPECT_EQ(f["joystickSide"], "right");
    EXPECT_EQ(f["bestTimeSeconds"], 321.5);
}

TEST_F(FlowPlayerSettings, ABadFileGivesTodaysGameAndImpossibleValuesAreHeldInRange) {
    struct Case {
        const char* what;
        std::string text;
        int warnings;
        float volume, shake, joystickSize;
        bool right, haptics;
        double best;
    };
    // Text that does not give an object costs one warning and yields defaults throughout, even for
    // the -20 that precedes the cut. A value of the wrong kind costs one warning each, hence 3 for
    // three bad keys. Numbers out of range are clamped silently: volume 12 becomes 0 and -500
    // becomes -80, joystick size 9 becomes 1.6 and 0.1 becomes 0.6. An unknown side silently means
    // left, and the valid best time beside it still counts.
    const Case cases[] = {
        {"truncated", R"({"masterVolumeDb": -20, "shakeStr)", 1, 0, 1, 1, false, true, -1},
        {"not an object", R"(["masterVolumeDb", -20])", 1, 0, 1, 1, false, true, -1},
        {"out of range",
         R"({"masterVolumeDb": 12, "shakeStrength": -1, "joystickSize": 9, "bestTimeSeconds": -5})", 0, 0, 0,
         1.6f, false, true, -1},
        {"too quiet, too small", R"({"masterVolumeDb": -500, "shakeStrength": 7, "joystickSize": 0.1})", 0,
         -80, 1, 0.6f, false, true, -1},
        {"wrong kinds", R"({"haptics": "yes", "joystickSide": 1, "shakeStrength": "half"})", 3, 0, 1, 1,
         false, true, -1},
        {"an unknown side", R"({"joystickSide": "middle", "bestTimeSeconds": 75.25})", 0, 0, 1, 1, false,
         true, 75.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platformtest::TempFolder::Write(dir / "settings.json", c.text);
        LogCapture log;
        // The same object is reopened for each case, so a key the file lacks must return to its
        // default and not keep the previous case's value: the joystick size goes from 1.6 to 0.6
        // and then back to 1.
        PlayerSettings& s = NextRun();
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << log.Problems();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FLOAT_EQ(s.masterVolumeDb, c.volume);
        EXPECT_FLOAT_EQ(s.comfort.shakeStrength, c.shake);
        EXPECT_FLOAT_EQ(s.comfort.joystickScale, c.joystickSize);
        EXPECT_EQ(s.comfort.joystickOnRight, c.right);
        EXPECT_EQ(s.comfort.haptics, c.haptics);
        EXPECT_EQ(s.bestTime, c.best);
    }
}

// Save has to merge its keys into what the file already held. Writing only the known settings
// would drop "language".
TEST_F(FlowPlayerSettings, KeysItDoesNotKnowAreKept) {
    platformtest::TempFolder::Write(dir / "settings.json", R"({"language": "en", "masterVolumeDb": -3})");
    PlayerSettings& s = NextRun();
    s.comfort.haptics = false;
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(File()["language"], "en");
    EXPECT_EQ(File()["haptics"], false);
}

TEST_F(FlowBestTime, AFinishedRunIsKeptWhenItIsTheBestAndASkippedRunRecordsNothing) {
    struct Run {
        double seconds;
        bool skipped;
        bool recorded, newBest;
        double bestAfter;
        const char* label;
    };
    // The rows form one sequence, each starting from the best the row before left in the file. The
    // skipped 50 s run is faster than 100.25 s but changes nothing, and an equal time is recorded
    // without being a new best. 100.25 s reads as 1 min 40 s 250 ms.
    const Run runs[] = {
        {300, true, false, false, -1, "Best Time: none yet - skipped runs are not timed"},
        {100.25, false, true, true, 100.25, "Best Time: 01m:40s:250ms - a new best!"},
        {120, false, true, false, 100.25, "Best Time: 01m:40s:250ms - not beaten this time"},
        {50, true, false, false, 100.25, "Best Time: 01m:40s:250ms - skipped runs are not timed"},
        {100.25, false, true, false, 100.25, "Best Time: 01m:40s:250ms - not beaten this time"},  // a tie
        {90, false, true, true, 90, "Best Time: 01m:30s:0ms - a new best! (was 01m:40s:250ms)"},
    };
    // The third argument of RecordRun tells runs apart. Adding 1000 for each row keeps a row from
    // being taken for a repeat of the one before.
    double started = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.label);
        PlayerSettings& s = NextRun();  // each run is a new process that reads what the last one kept
        const auto result = s.RecordRun(r.seconds, r.skipped, started += 1000);
        EXPECT_EQ(result.recorded, r.recorded);
        EXPECT_EQ(result.newBest, r.newBest);
        EXPECT_EQ(result.best, r.bestAfter);
        EXPECT_EQ(BestTimeUI::LabelText(result), r.label);
        const nlohmann::json f = File();
        // Until a run is recorded there may be no file, or a file without the key, and both are
        // accepted. Afterwards the -1.0 fallback makes a missing key fail, since the expected best
        // is positive.
        if (r.bestAfter > 0) {
            EXPECT_EQ(f.value("bestTimeSeconds", -1.0), r.bestAfter);
        } else {
            EXPECT_FALSE(f.is_object() && f.contains("bestTimeSeconds"));
        }
    }
}

// Both calls pass the start value 5, so the second returns the first result and ignores its faster
// 70 s. With start value 6 the same 70 s is a new run and beats 80.
TEST_F(FlowBestTime, TheSameRunToldTwiceCountsOnce) {
    PlayerSettings& s = NextRun();
    const auto first = s.RecordRun(80, false, 5);
    EXPECT_TRUE(first.newBest);
    const auto again = s.RecordRun(70, false, 5);  // the label shown again: same run
    EXPECT_TRUE(again.newBest);
    EXPECT_EQ(again.best, 80);
    EXPECT_EQ(s.bestTime, 80);
    EXPECT_TRUE(s.RecordRun(70, false, 6).newBest);  // a restart: a new run
}

TEST_F(FlowBestTime, TheEndingLabelShowsTheBestAfterTheFinalTime) {
    NextRun().bestTime = 200;
    auto* label = world.CreateObject("Final Time");
    // The label stays inactive while it is wired and while the run lasts. Activating it is what
    // fills both texts, so doing that earlier would take the wrong time.
    label->SetActive(false);
    auto* finalText = label->AddComponent<Text>();
    auto* ui = label->AddComponent<FinalTimeUI>();
    ui->finalTimeText = finalText;
    auto* bestText = world.CreateObject("Best Time")->AddComponent<Text>();
    label->AddComponent<BestTimeUI>()->bestTimeText = bestText;
    // The run's clock is shared by the process, so an offset left from elsewhere would shift the
    // measured 150 s.
    FinalTimeUI::Run().timeSubtraction = 0;
    Step(int(150 / kDt));  // a run of 150 s
    label->SetActive(true);
    // rfind with position 0 is a test for how the text starts. The milliseconds are left out of
    // the comparison, and 150 s gives 02m:30s.
    EXPECT_EQ(finalText->text.rfind("Final Time: 02m:30s:", 0), 0u) << finalText->text;
    EXPECT_EQ(bestText->text.rfind("Best Time: 02m:30s:", 0), 0u) << bestText->text;
    // The 200 s set at the top exists only in memory, yet it is the best to beat and shows as
    // 03m:20s:0ms.
    EXPECT_NE(bestText->text.find("a new best! (was 03m:20s:0ms)"), std::string::npos) << bestText->text;
    EXPECT_EQ(nlohmann::json::parse(RunReport::Get().Build(0, 0, 0, 0, "ending"))["newBestTime"], true);
    EXPECT_NEAR(File()["bestTimeSeconds"].get<double>(), 150.0, 0.1);
}

namespace {
// The panel as content builds it: value labels, the shake slider, and the two panels it swaps.
struct PanelParts {
    SettingsPanel* panel = nullptr;
    SceneObject* visible = nullptr;
    SceneObject* pause = nullptr;
    Slider* slider = nullptr;
    Text *shake = nullptr, *flashes = nullptr, *chase = nullptr, *side = nullptr, *size = nullptr,
         *haptics = nullptr;
};
PanelParts BuildPanel(World& world) {
    PanelParts p;
    p.pause = world.CreateObject("Pause Panel");
    auto* root = world.CreateObject("Settings");
    // The root is kept inactive until the labels, the slider and its binding are in place.
    // Activated earlier, the panel would be set up with empty references.
    root->SetActive(false);
    p.panel = root->AddComponent<SettingsPanel>();
    // The part that is shown and hidden is a separate object from the root with the SettingsPanel
    // component, so closing it leaves the component's own object active.
    p.visible = world.CreateObject("Settings Panel");
    p.visible->SetActive(false);
    p.panel->panel = p.visible;
    p.panel->pausePanel = p.pause;
    p.slider = world.CreateObject("Shake Slider")->AddComponent<Slider>();
    p.panel->shakeSlider = p.slider;
    MethodBinding bind;  // as content binds it
    bind.target = root;
    bind.type = "SettingsPanel";
    bind.method = "SetShakeStrength";
    p.slider->onValueChanged.bindings.push_back(bind);
    // Creates a label, stores it in the panel's field and returns it, so that the test can read
    // the same object the panel writes to.
    auto text = [&](Ref<Text>& field) {
        auto* t = world.CreateObject("Value")->AddComponent<Text>();
        field = t;
        return t;
    };
    p.shake = text(p.panel->shakeValueText);
    p.flashes = text(p.panel->flashesValueText);
    p.chase = text(p.panel->chaseEffectValueText);
    p.side = text(p.panel->joystickSideValueText);
    p.size = text(p.panel->joystickSizeValueText);
    p.haptics = text(p.panel->hapticsValueText);
    // This activation fills the labels and the slider: the tests read them straight after
    // BuildPanel, without running a frame.
    root->SetActive(true);
    return p;
}
}  // namespace

TEST_F(FlowSettingsPanel, OpensOverThePauseMenuAndShowsTheSettings) {
    // Changed before the panel exists, so 0.5 must appear both as "50%" and as the slider's
    // position without anyone moving the slider.
    NextRun().comfort.shakeStrength = 0.5f;
    PanelParts p = BuildPanel(world);
    EXPECT_EQ(p.shake->text, "50%");
    EXPECT_FLOAT_EQ(p.slider->value, 0.5f);
    EXPECT_EQ(p.flashes->text, "Full");
    EXPECT_EQ(p.chase->text, "Full");
    EXPECT_EQ(p.side->text, "Left");
    EXPECT_EQ(p.size->text, "Medium");
    EXPECT_EQ(p.haptics->text, "On");
    EXPECT_FALSE(p.panel->IsOpen());
    p.panel->Open();
    EXPECT_TRUE(p.visible->activeSelf());
    EXPECT_FALSE(p.pause->activeSelf());
    p.panel->Close();
    EXPECT_FALSE(p.visible->activeSelf());
    EXPECT_TRUE(p.pause->activeSelf());
}

TEST_F(FlowSettingsPanel, EachOptionChangesItsSettingTheEngineAndTheFile) {
    NextRun();
    PanelParts p = BuildPanel(world);  // no keeper in this world: every change is written at once
    struct Case {
        const char* what;
        std::function<void()> act;
        // A function and not a stored value, because the engine has to be asked after act has run.
        std::function<bool()> engine;  // what the engine now does
        Text* label;
        const char* shows;
        const char* key;
        nlohmann::json stored;
    };
    // The order matters, since each step works on the state the earlier ones left. The joystick
    // size starts at Medium, goes to Large (1.3) and then wraps to Small (0.8); flashes are
    // reduced early and restored by the last row.
    const Case cases[] = {
        {"shake off", [&] { p.slider->SetValue(0); }, [] { return Comfort().ShakeScale() == 0; }, p.shake,
         "Off", "shakeStrength", 0.0},
        {"shake 75%", [&] { p.slider->SetValue(0.75f); }, [] { return Comfort().ShakeScale() == 0.75f; },
         p.shake, "75%", "shakeStrength", 0.75},
        {"flashes", [&] { p.panel->ToggleFlashes(); }, [] { return Comfort().FlashScale() < 1; }, p.flashes,
         "Reduced", "reducedFlashes", true},
        {"chase effect", [&] { p.panel->ToggleChaseEffect(); }, [] { return Comfort().PostGrainScale() < 1; },
         p.chase, "Reduced", "reducedChaseEffect", true},
        {"joystick side", [&] { p.panel->ToggleJoystickSide(); }, [] { return Comfort().joystickOnRight; },
         p.side, "Right", "joystickSide", "right"},
        {"joystick large", [&] { p.panel->NextJoystickSize(); },
         [] { return Comfort().JoystickScale() == 1.3f; }, p.size, "Large", "joystickSize", 1.3f},
        {"joystick small", [&] { p.panel->NextJoystickSize(); },
         [] { return Comfort().JoystickScale() == 0.8f; }, p.size, "Small", "joystickSize", 0.8f},
        {"haptics off", [&] { p.panel->ToggleHaptics(); }, [] { return !Comfort().haptics; }, p.haptics,
         "Off", "haptics", false},
        {"flashes back", [&] { p.panel->ToggleFlashes(); }, [] { return Comfort().FlashScale() == 1; },
         p.flashes, "Full", "reducedFlashes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_TRUE(c.engine());
        EXPECT_EQ(c.label->text, c.shows);
        const nlohmann::json f = File();
        // Indexing anything but an object by key would throw, so a missing or broken file stops
        // the test here.
        ASSERT_TRUE(f.is_object());
        // Shake strength and joystick size pass through float, so a small tolerance absorbs the
        // rounding; 1.3f, for example, is not exactly 1.3. Flags and the side must match exactly.
        if (c.stored.is_number_float()) {
            EXPECT_NEAR(f[c.key].get<double>(), c.stored.get<double>(), 1e-6);
        } else {
            EXPECT_EQ(f[c.key], c.stored);
        }
    }
    // And the next run starts with them.
    PlayerSettings& s = NextRun();
    EXPECT_FLOAT_EQ(s.comfort.shakeStrength, 0.75f);
    EXPECT_FLOAT_EQ(s.comfort.joystickScale, 0.8f);
    EXPECT_TRUE(s.comfort.reducedPostGrain);
    EXPECT_FALSE(s.comfort.haptics);
}

TEST_F(FlowSettingsPanel, TurningVibrationOnGivesARumbleToFeel) {
    NextRun().comfort.haptics = false;
    // Assigning the field changes only the stored setting. Apply carries it to the engine, so both
    // sides start with vibration off.
    PlayerSettings::Get().Apply();
    PanelParts p = BuildPanel(world);
    // The request count runs on for the whole process, so only the difference from here is
    // meaningful.
    const int before = Haptics::RequestCount();
    p.panel->ToggleHaptics();
    EXPECT_EQ(Haptics::RequestCount(), before + 1);
    p.panel->ToggleHaptics();  // off: nothing to feel
    EXPECT_EQ(Haptics::RequestCount(), before + 1);
}

TEST_F(FlowSettingsKeeper, AVolumeSetThroughTheMixerIsWrittenOnceItSettlesAndAtTheEnd) {
    NextRun();
    auto* keeper = world.AddModule(std::make_unique<SettingsKeeper>());
    (void)keeper;
    Step();
    // A slider drag: many levels over a quarter second, then still.
    for (int i = 0; i < 8; ++i) {
        // Eight frames take the level from -1 to -8 dB. Each change comes before the previous one
        // has settled, so none of them may cause a write.
        AudioMixer::Main().SetFloat("Master Volume", -1.0f * float(i + 1));
        Step();
    }
    EXPECT_FLOAT_EQ(PlayerSettings::Get().masterVolumeDb, -8.0f);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));  // not yet: it may still be moving
    // The cast rounds the number of frames down, and the extra one makes sure the settle time has
    // fully passed.
    Step(int(SettingsKeeper::kSettleSeconds / kDt) + 1);
    EXPECT_FLOAT_EQ(File()["masterVolumeDb"].get<float>(), -8.0f);

    // A change that has not settled when the run ends is written then.
    AudioMixer::Main().SetFloat("Master Volume", -20.0f);
    Step();
    // A single frame is too short to settle, so the file still holds -8. The write at the end of
    // the run is checked by the next test.
    EXPECT_FLOAT_EQ(File()["masterVolumeDb"].get<float>(), -8.0f);
}

// Works without the fixture because the world must be destroyed before the file is read. The
// folder is declared outside the inner block, so it outlives the world.
TEST(FlowSettingsKeeperEnd, AChangeStillUnwrittenIsWrittenWhenTheRunEnds) {
    platformtest::TempFolder dir;
    testsupport::ResetProcessWide();
    {
        World world;
        world.CreateScene("Test");
        // Takes the place of NextRun and AddModule in the other tests: it opens the folder and has
        // the mixer's volume followed.
        game::InstallPlayerSettings(world, dir.String());
        world.Frame(1.0f / 32);
        AudioMixer::Main().SetFloat("Master Volume", -20.0f);
        world.Frame(1.0f / 32);
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    }
    // The world's destruction at the brace above is the only thing that can have written the file,
    // as no further frame has run.
    const auto f =
        nlohmann::json::parse(platformtest::TempFolder::Read(dir / "settings.json"), nullptr, false);
    EXPECT_FLOAT_EQ(f["masterVolumeDb"].get<float>(), -20.0f);
    // No fixture cleans up here, so the -20 dB would otherwise carry over into later tests.
    testsupport::ResetProcessWide();
}

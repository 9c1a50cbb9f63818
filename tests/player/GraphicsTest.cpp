/*
 * Runs a player through walking, stopping and water signals, and checks the footsteps and the
 * speed that follow. Input set on the joystick takes effect in the following frames, and 32 frames
 * make one second. Sounds are observed through the log, so the tests need no audio data.
 */
#include "PlayerFixture.h"
#include "audio/AudioManager.h"
#include "player/PlayerGraphics.h"
#include "signals/WaterSignals.h"

using namespace eng;
using namespace playertest;

namespace {
// Footsteps are counted by the catalogue's "not found" warnings: an empty catalogue reports every play by
// name.
class PlayerFootsteps : public PlayerTest {
protected:
    // The audio manager is created before the player's graphics and the first frame, so it is
    // there to report each sound from the start.
    void SetUp() override {
        PlayerTest::SetUp();
        world.CreateObject("Audio")->AddComponent<game::AudioManager>();
        player = MakePlayer();
        graphics = player->AddComponent<game::PlayerGraphics>();
        // Both ends of each range are equal, so the intervals are fixed and the tests can expect
        // exact counts.
        graphics->startTimeBtwnFootsteps = {0.5f, 0.5f};
        graphics->maxTimeBtwnFootsteps = {0.25f, 0.25f};
        Step();
    }
    int Footsteps() const {
        return logs.Count(LogLevel::Warning, "Sound: YellowHalls_Player_Footsteps not found!");
    }
    LogCapture logs;
    SceneObject* player = nullptr;
    game::PlayerGraphics* graphics = nullptr;
};
// Reuses the footstep set-up under a test suite name of its own.
class PlayerPool : public PlayerFootsteps {};
}  // namespace

TEST(PlayerFootstepName, RemovesEverySpaceAndNothingElse) {
    EXPECT_EQ(game::PlayerGraphics::FootstepSoundName("Dark Hall"), "DarkHall_Player_Footsteps");
    EXPECT_EQ(game::PlayerGraphics::FootstepSoundName(" The  End "), "TheEnd_Player_Footsteps");
    EXPECT_EQ(game::PlayerGraphics::FootstepSoundName("RFYL-2"), "RFYL-2_Player_Footsteps");
}

TEST_F(PlayerFootsteps, FirstStepAtOnceThenAtIntervals) {
    joystick->SetBotInput({1, 0});  // the normal speed, 5 units per second
    Step(2);
    EXPECT_EQ(Footsteps(), 1);
    Step(32);  // one second: steps every 0.5 s
    // One step at the start and one after each half second: 1 + 2 = 3.
    EXPECT_EQ(Footsteps(), 3);
}

TEST_F(PlayerFootsteps, ThresholdAppliesToInputAndSpeed) {
    struct Case {
        const char* name;
        Vec2 input;
        float speed;  // units per second
        bool wall;    // right in front of the player
        bool steps;
    } cases[] = {
        {"small input",
         {0.6f, 0},
         5,
         false,
         false},                                // 0.36 < 0.4: moves and animates, never walks for footsteps
        {"slow", {1, 0}, 0.35f, false, false},  // 0.35 units per second < 0.4
        {"against a wall", {1, 0}, 5, true, false},  // pushing, not moving
        {"walking", {1, 0}, 5, false, true},         // 0.1 per 0.02 s step is 5 per second
        {"boosted", {1, 0}, 8, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count covers everything captured so far, so each case starts from an empty log.
        logs.Clear();
        // Placed from the player's current position, because earlier cases have moved it. The wall
        // is 1 wide and centred 0.9 ahead, so its near face is 0.4 from the player's centre.
        SceneObject* wall = c.wall ? MakeWall(player->position().xy() + Vec2(0.9f, 0), {1, 4}) : nullptr;
        Step(2);
        movement->ChangeSpeed(c.speed);
        joystick->SetBotInput(c.input);
        Step(40);
        EXPECT_EQ(Footsteps() > 0, c.steps) << Footsteps();
        joystick->SetBotInput({0, 0});
        // Half a second of standing outlasts the 0.25 s cooldown, so one case cannot silence the
        // first step of the next.
        Step(16);
        if (wall) Destroy(wall);
    }
}

TEST_F(PlayerFootsteps, NoImmediateStepWithinTheCooldown) {
    joystick->SetBotInput({1, 0});
    Step(2);
    ASSERT_EQ(Footsteps(), 1);
    joystick->SetBotInput({0, 0});
    // Two frames standing and two walking again make about 0.125 s, half of the cooldown.
    Step(2);
    joystick->SetBotInput({1, 0});
    Step(2);  // the 0.25 s cooldown still runs
    EXPECT_EQ(Footsteps(), 1);
}

TEST_F(PlayerPool, SlowsOnlyItsOwnObject) {
    auto* monster = world.CreateObject("Monster");
    // The signal carries the object it concerns. The player must ignore one that names the
    // monster, and its speed stays at 5.
    game::WaterSignals::SlowDown().Invoke(monster);
    EXPECT_EQ(movement->CurrentSpeed(), 5);
    game::WaterSignals::SlowDown().Invoke(player);
    // Water halves the speed, from 5 to 2.5, until the matching signal for the same object
    // restores it.
    EXPECT_EQ(movement->CurrentSpeed(), 2.5f);
    EXPECT_TRUE(logs.Has("Sound: LVLPoolrooms_Splash not found!"));
    game::WaterSignals::SpeedUp().Invoke(monster);
    EXPECT_EQ(movement->CurrentSpeed(), 2.5f);
    game::WaterSignals::SpeedUp().Invoke(player);
    EXPECT_EQ(movement->CurrentSpeed(), 5);
    // Disabled graphics hear nothing.
    graphics->SetEnabled(false);
    game::WaterSignals::SlowDown().Invoke(player);
    EXPECT_EQ(movement->CurrentSpeed(), 5);
}

#include "PlayerFixture.h"
#include "audio/AudioManager.h"
#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"
#include "player/PlayerGraphics.h"

using namespace eng;
using namespace playertest;

namespace {
// Footsteps are counted by the catalogue's "not found" warnings: an empty catalogue reports every play by name.
class PlayerFootsteps : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        world.CreateObject("Audio")->AddComponent<game::AudioManager>();
        player = MakePlayer();
        graphics = player->AddComponent<game::PlayerGraphics>();
        graphics->startTimeBtwnFootsteps = {0.5f, 0.5f};
        graphics->maxTimeBtwnFootsteps = {0.25f, 0.25f};
        Step();
    }
    int Footsteps() const { return logs.Count(LogLevel::Warning, "Sound: YellowHalls_Player_Footsteps not found!"); }
    LogCapture logs;
    SceneObject* player = nullptr;
    game::PlayerGraphics* graphics = nullptr;
};
class PlayerPool : public PlayerFootsteps {};
}  // namespace

TEST(PlayerFootstepName, RemovesEverySpaceAndNothingElse) {
    EXPECT_EQ(game::PlayerGraphics::FootstepSoundName("Dark Hall"), "DarkHall_Player_Footsteps");
    EXPECT_EQ(game::PlayerGraphics::FootstepSoundName(" The  End "), "TheEnd_Player_Footsteps");
    EXPECT_EQ(game::PlayerGraphics::FootstepSoundName("RFYL-2"), "RFYL-2_Player_Footsteps");
}

TEST_F(PlayerFootsteps, FirstStepAtOnceThenAtIntervals) {
    // Speed 5 at 0.02 s steps moves 0.1 per step: below the 0.4 distance threshold, so raise the speed.
    movement->startSpeed = 25;
    movement->ChangeSpeed(25);
    joystick->SetBotInput({1, 0});
    Step(2);
    EXPECT_EQ(Footsteps(), 1);
    Step(32);  // one second: steps every 0.5 s
    EXPECT_EQ(Footsteps(), 3);
}

TEST_F(PlayerFootsteps, ThresholdAppliesToInputAndDistance) {
    movement->startSpeed = 25;
    movement->ChangeSpeed(25);
    joystick->SetBotInput({0.6f, 0});  // 0.36 < 0.4: moves and animates, never walks for footsteps
    Step(40);
    EXPECT_EQ(Footsteps(), 0);
    movement->ChangeSpeed(5);  // full stick, but 0.1 per step < 0.4
    joystick->SetBotInput({1, 0});
    Step(40);
    EXPECT_EQ(Footsteps(), 0);
}

TEST_F(PlayerFootsteps, NoImmediateStepWithinTheCooldown) {
    movement->startSpeed = 25;
    movement->ChangeSpeed(25);
    joystick->SetBotInput({1, 0});
    Step(2);
    ASSERT_EQ(Footsteps(), 1);
    joystick->SetBotInput({0, 0});
    Step(2);
    joystick->SetBotInput({1, 0});
    Step(2);  // the 0.25 s cooldown still runs
    EXPECT_EQ(Footsteps(), 1);
}

TEST_F(PlayerPool, SlowsOnlyItsOwnObject) {
    auto* monster = world.CreateObject("Monster");
    game::LVLPoolroomPoolSpeed::SlowDown.Invoke(monster);
    EXPECT_EQ(movement->CurrentSpeed(), 5);
    game::LVLPoolroomPoolSpeed::SlowDown.Invoke(player);
    EXPECT_EQ(movement->CurrentSpeed(), 2.5f);
    EXPECT_TRUE(logs.Has("Sound: LVLPoolrooms_Splash not found!"));
    game::LVLPoolroomPoolSpeed::SpeedUp.Invoke(monster);
    EXPECT_EQ(movement->CurrentSpeed(), 2.5f);
    game::LVLPoolroomPoolSpeed::SpeedUp.Invoke(player);
    EXPECT_EQ(movement->CurrentSpeed(), 5);
    // Disabled graphics hear nothing.
    graphics->SetEnabled(false);
    game::LVLPoolroomPoolSpeed::SlowDown.Invoke(player);
    EXPECT_EQ(movement->CurrentSpeed(), 5);
}

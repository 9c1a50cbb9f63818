// Pool water announces every object that wades in or out, each listener reacting to its own object only, and
// touching areas announce each crossing while the player stays slowed until it leaves the last; the
// electrical gate opens and closes by itself on its timer.
#include "LevelsEndFixture.h"
#include "levels/electrical/LVLElectricalStationGate.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "player/PlayerGraphics.h"
#include "player/PlayerMovement.h"

using namespace endtest;

namespace {

// Drives the pool areas and the electrical gate through whole frames and checks what other objects
// can notice: signals, player speed, sounds and animator flags. In the pool tests every water
// signal goes into one list, which Heard() hands over and empties, so each check covers just the
// latest move. The gate test fixes the random interval at 2 seconds and steps right up to and past
// each change.
class LevelsPool : public LevelsEndTest {
protected:
    int LevelIndex() const override { return 3; }
    // The player and the walker both start outside the water, so the first signal in a test comes
    // from a move the test makes. The closing Step() lets the new components run a frame before
    // speeds are read.
    void SetUp() override {
        LevelsEndTest::SetUp();
        MakeAudioManager();
        MakePlayer({-10, 0});
        move = player->AddComponent<game::PlayerMovement>();
        player->AddComponent<game::PlayerGraphics>();
        walker = MakeWalker("Walker", {-10, 10});
        game::WaterSignals::SlowDown().Subscribe(
            [this](SceneObject* o) { heard.push_back("SlowDown " + o->name); });
        game::WaterSignals::SpeedUp().Subscribe(
            [this](SceneObject* o) { heard.push_back("SpeedUp " + o->name); });
        Step();
    }
    SceneObject* Water(const std::string& name, Vec2 centre, Vec2 size) {
        SceneObject* w = MakeBox(name, centre, size, true);
        w->AddComponent<game::LVLPoolroomPoolSpeed>();
        return w;
    }
    // What was heard since the last call, in order.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
    float Speed() const { return move->CurrentSpeed(); }

    game::PlayerMovement* move = nullptr;
    SceneObject* walker = nullptr;
    std::vector<std::string> heard;
};

TEST_F(LevelsPool, TwoObjectsInOneAreaAreEachAnnouncedAndOnlyThePlayerSlows) {
    Water("Pool", {0, 0}, {6, 6});
    // Read before anyone is in the water; the later speeds are compared with this value, so the
    // test does not depend on the actual number.
    const float full = Speed();
    Step();
    Teleport(walker, {1, 1});
    Step();
    EXPECT_EQ(Heard(), std::vector<std::string>{"SlowDown Walker"});
    EXPECT_FLOAT_EQ(Speed(), full) << "the player ignores another object's splash";

    Teleport(player, {-1, 0});
    Step();
    EXPECT_EQ(Heard(), std::vector<std::string>{"SlowDown Player"});
    EXPECT_FLOAT_EQ(Speed(), full / 2);
    // The walker waded in before the player, so a count of one shows that its entry added no
    // splash of its own.
    EXPECT_EQ(Voices("LVLPoolrooms_Splash"), 1);

    Teleport(walker, {1, 20});
    Step();
    EXPECT_EQ(Heard(), std::vector<std::string>{"SpeedUp Walker"});
    EXPECT_FLOAT_EQ(Speed(), full / 2);

    Teleport(player, {-10, 0});
    Step();
    EXPECT_EQ(Heard(), std::vector<std::string>{"SpeedUp Player"});
    EXPECT_FLOAT_EQ(Speed(), full);
}

// Pool A covers x from -2 to 2 and Pool B from 2 to 6. At x = 2 the player's collider reaches into
// both, at 4 it is in B alone, and at 9 it is in neither. Leaving one area must not restore the
// speed while the other still holds the player, so areas have to be counted, not just the last
// signal obeyed.
TEST_F(LevelsPool, TouchingAreasAnnounceEveryCrossingAndTheWaterEndsOnlyAfterTheLast) {
    Water("Pool A", {0, 0}, {4, 4});
    Water("Pool B", {4, 0}, {4, 4});
    const float full = Speed();
    struct Walk {
        float x;
        std::vector<std::string> heard;
        float speedFactor;
        // True only for a step from dry ground into water; crossing from one area into the other
        // makes no new splash.
        bool splash;
    } walks[] = {
        {0, {"SlowDown Player"}, 0.5f, true},
        {2, {"SlowDown Player"}, 0.5f, false},  // into the second area: still the same water
        {4, {"SpeedUp Player"}, 0.5f, false},   // out of the first, still in the second: still slowed
        {9, {"SpeedUp Player"}, 1, false},      // out of the last
        {4, {"SlowDown Player"}, 0.5f, true},
        {2, {"SlowDown Player"}, 0.5f, false},  // and back over the border the other way
        {0, {"SpeedUp Player"}, 0.5f, false},
        {-9, {"SpeedUp Player"}, 1, false},
    };
    Step();
    for (const Walk& w : walks) {
        SCOPED_TRACE("to x = " + std::to_string(w.x));
        // Lets the last splash fade, so the check below sees only a sound started by this move.
        LetSoundsEnd();
        Teleport(player, {w.x, 0});
        Step();
        EXPECT_EQ(Heard(), w.heard);
        EXPECT_FLOAT_EQ(Speed(), full * w.speedFactor);
        EXPECT_EQ(Voices("LVLPoolrooms_Splash") > 0, w.splash);
    }
}

// The gate: bounds of exactly 2 s, starting open or closed.
struct GateCase {
    bool startOpen;
};
class LevelsGate : public LevelsEndTest, public ::testing::WithParamInterface<GateCase> {
protected:
    int LevelIndex() const override { return 5; }
};

// After exactly 2 seconds the gate must be unchanged, and one frame later it must have flipped and
// reset its timer to 2, so every round starts from the same point. Starting closed, the three
// rounds end open, closed, open.
TEST_P(LevelsGate, ChangesEveryTwoSecondsWithTheSoundOfTheNewState) {
    eng::AnimatorController controller;
    eng::AnimatorController::Parameter flag;
    // The gate is expected to drive this flag by name. One state is enough, since the test reads
    // the flag and not an animation.
    flag.name = "Is Gate Open";
    flag.kind = eng::AnimatorController::ParamKind::Bool;
    controller.parameters.push_back(flag);
    eng::AnimatorController::State still;
    still.name = "Still";
    controller.states.push_back(still);

    SceneObject* o = world.CreateObject("Gate");
    o->SetActive(false);
    auto* animator = o->AddComponent<eng::Animator>();
    animator->controller = &controller;
    auto sound = [&](const char* name) {
        SceneObject* s = world.CreateObject(name, o);
        auto* src = s->AddComponent<eng::AudioSource>();
        // With playOnAwake off, a playing source means that the gate started it.
        src->playOnAwake = false;
        src->clip = Clip(1);
        return src;
    };
    auto* gate = o->AddComponent<game::LVLElectricalStationGate>();
    gate->animator = animator;
    // Equal bounds leave just one possible interval, which makes the timing exact.
    gate->timeBtwnGateActivationBounds = {2, 2};
    gate->isGateOpen = GetParam().startOpen;
    gate->openSFX = sound("Open");
    gate->closeSFX = sound("Close");
    o->SetActive(true);

    bool open = GetParam().startOpen;
    for (int change = 0; change < 3; ++change) {
        SCOPED_TRACE("change " + std::to_string(change + 1));
        StepSeconds(2);
        EXPECT_EQ(gate->isGateOpen, open) << "not before 2 s";
        EXPECT_EQ(animator->GetBool("Is Gate Open"), open);
        Step();
        open = !open;
        EXPECT_EQ(gate->isGateOpen, open) << "2 s and one frame";
        EXPECT_EQ(animator->GetBool("Is Gate Open"), open);
        EXPECT_EQ(gate->openSFX->isPlaying(), open);
        EXPECT_EQ(gate->closeSFX->isPlaying(), !open);
        EXPECT_FLOAT_EQ(gate->currentTimeBtwnGateActivation, 2);
        // Both sounds are stopped so that the next round hears only its own.
        gate->openSFX->Stop();
        gate->closeSFX->Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(StartStates, LevelsGate, ::testing::Values(GateCase{false}, GateCase{true}),
                         [](const auto& info) {
                             // Puts the start state in the test name; by default the two cases
                             // would be named 0 and 1.
                             return info.param.startOpen ? "StartsOpen" : "StartsClosed";
                         });

}  // namespace

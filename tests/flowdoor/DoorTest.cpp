// The exit door: turning to the player in quarter turns (halves to even), holding still while paused and
// after the player entered, the blocked-back correction, the ending sequence and the muffling.
#include "DoorFixture.h"
#include "flow/LevelTransition.h"
#include "flow/SceneLoader.h"
#include "platform/content/Content.h"
#include "platform/input/Haptics.h"

using namespace doortest;

namespace {

class FlowExitDoor : public DoorTest {
protected:
    // A door at `at` that has had its first turn, with the player at `playerAt`.
    game::ExitDoor* DoorWithPlayer(Vec2 at, Vec2 playerAt) {
        MakePlayer(playerAt);
        game::ExitDoor* d = PlaceDoor(at);
        Step();
        return d;
    }
    SceneObject* Wall(const game::ExitDoor* d) { return d->fourthWall.Get(); }
};

struct TurnCase {
    Vec2 offset;  // player minus door
    float z;      // expected z in [0, 360)
};

class FlowExitDoorTurn : public FlowExitDoor, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FlowExitDoorTurn, OpenSideFacesTheNearestSideOfThePlayer) {
    const TurnCase c = GetParam();
    game::ExitDoor* d = DoorWithPlayer({8, -16}, Vec2{8, -16} + c.offset);
    EXPECT_EQ(Z(d->gameObject()), c.z);
    // The open side is the local down direction.
    if (c.offset.x == 0 || c.offset.y == 0) {
        Vec3 down = -d->gameObject()->up();
        EXPECT_NEAR(down.x, c.offset.Normalized().x, 1e-6);
        EXPECT_NEAR(down.y, c.offset.Normalized().y, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowExitDoorTurn,
    ::testing::Values(TurnCase{{5, 0}, 90}, TurnCase{{0, 5}, 180}, TurnCase{{-5, 0}, 270},
                      TurnCase{{0, -5}, 0},
                      // Exact diagonals: 45 -> 0, 135 -> 180, 225 -> 180, 315 -> 360 (read as 0).
                      TurnCase{{3, -3}, 0}, TurnCase{{3, 3}, 180}, TurnCase{{-3, 3}, 180},
                      TurnCase{{-3, -3}, 0},
                      // Just off a diagonal goes to the nearer side.
                      TurnCase{{3, -2.9f}, 90}, TurnCase{{2.9f, 3}, 180}, TurnCase{{-3, 2.9f}, 270}));

TEST_F(FlowExitDoor, QuarterTurnRounding) {
    struct Case {
        float in, out;
    } cases[] = {{45, 0}, {135, 180}, {225, 180}, {315, 360}, {44.9f, 0}, {45.1f, 90}, {89, 90}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(game::ExitDoor::SnapToQuarterTurns({0, 0, c.in}).z, c.out) << c.in;
    EXPECT_EQ(game::ExitDoor::FacingAngle({0, 0}, {1, -1}), 45.0f);
    EXPECT_EQ(game::ExitDoor::FacingAngle({2, 2}, {1, 1}), -45.0f);
}

TEST_F(FlowExitDoor, TurnsOnceASecondAndNotWhilePaused) {
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {5, 0});
    EXPECT_EQ(Z(d->gameObject()), 90.0f);
    Teleport(player, {0, 5});
    StepSeconds(0.5f);
    EXPECT_EQ(Z(d->gameObject()), 90.0f);  // the next turn is due a second after the first
    StepSeconds(0.55f);
    EXPECT_EQ(Z(d->gameObject()), 180.0f);

    eng::Time().timeScale = 0;
    Teleport(player, {-5, 0});
    StepSeconds(3);
    EXPECT_EQ(Z(d->gameObject()), 180.0f);
    eng::Time().timeScale = 1;
    StepSeconds(1.05f);
    EXPECT_EQ(Z(d->gameObject()), 270.0f);
}

TEST_F(FlowExitDoor, EnteringClosesTheLiftOnceAndStopsTheTurning) {
    // A transition that takes longer than the test: no next scene is asked for meanwhile.
    world.CreateObject("Managers")->AddComponent<game::LevelTransition>()->transitionDelay = 60;
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {0, -6});
    EXPECT_FALSE(Wall(d)->activeSelf());
    EXPECT_FALSE(d->elevatorSFX->isPlaying());
    const int rumbles = eng::Haptics::RequestCount();

    Teleport(player, {0, -1});
    Step();
    EXPECT_TRUE(d->isInDoor);
    EXPECT_TRUE(Wall(d)->activeSelf());
    EXPECT_TRUE(d->elevatorSFX->isPlaying());
    EXPECT_EQ(d->elevatorSFX->voiceCount(), 1);
    EXPECT_EQ(eng::Haptics::RequestCount(), rumbles + 1);  // the lift closing is felt, once

    // Inside the lift the player moves about, even out of the trigger and back: the door keeps its turn and
    // the sequence does not start again.
    Teleport(player, {1.5f, 1.5f});
    StepSeconds(2.2f);
    EXPECT_EQ(Z(d->gameObject()), 0.0f);
    Teleport(player, {3.5f, 0});  // out of the 4 x 4 trigger, still inside the walls' square
    Step(2);
    Teleport(player, {0, 0});
    Step(2);
    EXPECT_EQ(d->elevatorSFX->voiceCount(), 1);
    EXPECT_GT(d->elevatorSFX->time(), 2.0f);  // not restarted
    EXPECT_EQ(Z(d->gameObject()), 0.0f);
    EXPECT_EQ(eng::Haptics::RequestCount(), rumbles + 1);
}

TEST_F(FlowExitDoor, OnlyThePlayerOpensIt) {
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {0, -10});
    SceneObject* other = world.CreateObject("Monster");
    other->SetPosition({0, -1});
    other->AddComponent<eng::Rigidbody2D>();
    other->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
    Step(3);
    EXPECT_FALSE(d->isInDoor);
    EXPECT_FALSE(Wall(d)->activeSelf());
}

TEST_F(FlowExitDoor, BlockedBackTurnsAQuarterAtATime) {
    MakePlayer({0, -6});
    // The back of a door facing down is +y: block it, and the first correction (a further quarter turn, to
    // z = 90, back towards -x) is clear.
    MakeWall({0, 0.4f}, {0.2f, 0.2f});
    game::ExitDoor* d = PlaceDoor({0, 0});
    eng::LogCapture logs;
    Step();
    EXPECT_EQ(Z(d->gameObject()), 90.0f);
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0);
}

TEST_F(FlowExitDoor, BoxedInDoorReportsAndFacesThePlayer) {
    MakePlayer({6, 0});
    for (Vec2 at : {Vec2{0, 0.4f}, Vec2{0, -0.4f}, Vec2{0.4f, 0}, Vec2{-0.4f, 0}}) MakeWall(at, {0.2f, 0.2f});
    game::ExitDoor* d = PlaceDoor({0, 0});
    eng::LogCapture logs;
    Step();
    EXPECT_EQ(logs.Count(eng::LogLevel::Error, "No Valid Exit Door Rotation Found!"), 1);
    EXPECT_EQ(Z(d->gameObject()), 90.0f);
    // The probe ignores triggers and layers outside tileMask, and leaves the trigger setting as it was.
    EXPECT_TRUE(eng::Physics2D::queriesHitTriggers);
}

TEST_F(FlowExitDoor, ProbeIgnoresTriggersAndOtherLayers) {
    MakePlayer({0, -6});
    SceneObject* area = MakeWall({0, 0.4f}, {0.2f, 0.2f});
    area->GetComponent<eng::BoxCollider2D>()->isTrigger = true;
    area->GetComponent<eng::BoxCollider2D>()->Refresh();
    SceneObject* decor = MakeWall({0, 0.3f}, {0.2f, 0.2f});
    decor->layer = 14;
    eng::Physics2D::SyncTransforms();
    game::ExitDoor* d = PlaceDoor({0, 0});
    eng::LogCapture logs;
    Step();
    EXPECT_EQ(Z(d->gameObject()), 0.0f);
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0);
}

class FlowExitDoorMuffle : public FlowExitDoor {
protected:
    void SetUp() override {
        FlowExitDoor::SetUp();
        game::AudioDataResetter::Run().startingLowpassFrequencies = {22000, 15000, 8000};
    }
    static float Cutoff(size_t i) {
        float v = -1;
        eng::AudioMixer::Main().GetFloat(game::AudioDataResetter::lowpassParams[i], v);
        return v;
    }
};

TEST_F(FlowExitDoorMuffle, BlendsFromTheStartingCutoffsAndEndsExactlyOnTheTarget) {
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {0, -10});
    // 0.3 s is not a whole number of frames: the last step jumps past the curve's end.
    d->lowpassCurve = eng::Curve::Linear(0, 1, 0.3f, 0);
    d->targetLowpassCutoffFrequency = 1125;
    d->StartCoroutine(d->MuffleSounds());
    const float w = 1 - kDt / 0.3f;  // the first step already advanced by one frame
    const float starts[] = {22000, 15000, 8000};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Cutoff(i), 1125 + (starts[i] - 1125) * w, 0.05f) << i;
    Step(8);
    EXPECT_GT(Cutoff(0), 1125.0f);
    Step(2);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Cutoff(i), 1125.0f) << i;
}

TEST_F(FlowExitDoorMuffle, CurveEndingAtZeroSetsTheTargetAtOnce) {
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {0, -10});
    d->lowpassCurve = eng::Curve(std::vector<eng::Keyframe>{{0, 1, 0, 0}});
    d->targetLowpassCutoffFrequency = 2000;
    d->StartCoroutine(d->MuffleSounds());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Cutoff(i), 2000.0f);
    EXPECT_EQ(world.RunningTaskCount(), 0u);
}

TEST_F(FlowExitDoorMuffle, CurveValuesOutsideZeroToOneAreClamped) {
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {0, -10});
    d->lowpassCurve = eng::Curve::Linear(0, 3, 1, 3);
    d->StartCoroutine(d->MuffleSounds());
    EXPECT_EQ(Cutoff(2), 8000.0f);
}

// The whole way out: the door found on a grown maze, entered, and the level after it loaded by the
// transition.
TEST_F(FlowExitDoor, EnteringLoadsTheNextLevelAfterTheTransition) {
    std::vector<eng::BuildEntry> list;
    for (int i = 0; i < 6; ++i)
        list.push_back({"Level " + std::to_string(i), "scenes/level" + std::to_string(i)});
    world.Scenes().SetBuildList(list);
    world.Scenes().SetBuilder([](eng::Scene&) { return true; });
    SceneObject* managers = world.CreateObject("Managers");
    managers->AddComponent<game::SceneLoader>();
    managers->AddComponent<game::LevelTransition>()->transitionDelay = 1;
    MakePlayer({0, -10});
    MakeSpawner(3);
    for (int i = 0; i < 3; ++i) AddTile("Tile(Clone)", {0, float(i) * 8.0f});
    ASSERT_EQ(Doors().size(), 1u);
    Step();
    Teleport(player, Doors()[0]->position().xy() + Vec2{0, -1});
    Step();
    ASSERT_TRUE(Doors()[0]->isInDoor);
    StepSeconds(0.9f);
    EXPECT_EQ(world.Scenes().GetActiveScene()->name, "Test Level");
    StepSeconds(0.2f);
    ASSERT_NE(world.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(world.Scenes().GetActiveScene()->buildIndex, 4);
}

TEST_F(FlowExitDoor, WithoutATransitionTheNextSceneLoadsAtOnce) {
    std::vector<eng::BuildEntry> list;
    for (int i = 0; i < 6; ++i)
        list.push_back({"Level " + std::to_string(i), "scenes/level" + std::to_string(i)});
    world.Scenes().SetBuildList(list);
    world.Scenes().SetBuilder([](eng::Scene&) { return true; });
    DoorWithPlayer({0, 0}, {0, -10});
    eng::LogCapture logs;
    Teleport(player, {0, -1});
    Step(2);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning), 1);
    EXPECT_EQ(world.Scenes().GetActiveScene()->buildIndex, 4);
    EXPECT_EQ(eng::RunReport::Get().EntryValue(0, "endedBy"), R"("exitDoor")");
}

}  // namespace

// A next level whose file is refused: the level stays, the screen fades back in, the sound opens up and the
// lift opens; walking out and in again tries once more.
TEST_F(FlowExitDoorMuffle, RefusedNextLevelLeavesTheLevelRunningWithTheDoorOpen) {
    std::vector<eng::BuildEntry> list;
    for (int i = 0; i < 6; ++i)
        list.push_back({"Level " + std::to_string(i), "scenes/level" + std::to_string(i)});
    world.Scenes().SetBuildList(list);
    int refused = 0;
    world.Scenes().SetBuilder([&refused](eng::Scene&) { return ++refused, false; });
    eng::Content::Get().UseDefaultRoots();
    auto* controller =
        eng::Content::Get().Load<eng::AnimatorController>("animations/flow/transition_controller");
    ASSERT_NE(controller, nullptr);
    SceneObject* overlay = Inactive("Transition");
    auto* animator = overlay->AddComponent<eng::Animator>();
    animator->controller = controller;
    auto* transition = overlay->AddComponent<game::LevelTransition>();
    transition->animator = animator;
    transition->startingFade = false;
    transition->transitionDelay = 1;
    overlay->SetActive(true);
    game::ExitDoor* d = DoorWithPlayer({0, 0}, {0, -6});
    d->lowpassCurve = eng::Curve::Linear(0, 1, 0.5f, 0);

    Teleport(player, {0, -1});
    Step();
    ASSERT_TRUE(Wall(d)->activeSelf());
    StepSeconds(0.9f);
    EXPECT_EQ(animator->CurrentStateName(), "Fade Out");
    EXPECT_EQ(Cutoff(0), 1125.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(refused, 1);
    Step(2);
    EXPECT_EQ(world.Scenes().GetActiveScene(), scene);
    EXPECT_EQ(animator->CurrentStateName(), "Fade In");
    EXPECT_FALSE(Wall(d)->activeSelf());
    const float starts[] = {22000, 15000, 8000};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Cutoff(i), starts[i]) << i;

    // Still inside: the door holds still; out and in again runs the sequence again.
    EXPECT_TRUE(d->isInDoor);
    Teleport(player, {0, -6});
    Step(2);
    EXPECT_FALSE(d->isInDoor);
    Teleport(player, {0, -1});
    Step();
    EXPECT_TRUE(d->isInDoor);
    EXPECT_TRUE(Wall(d)->activeSelf());
    StepSeconds(1.2f);
    EXPECT_EQ(refused, 2);
}

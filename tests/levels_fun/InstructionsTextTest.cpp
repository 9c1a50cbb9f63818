// The party level's hint text and its wall tints.
#include <algorithm>

#include "LevelsFixture.h"
#include "levels/fun/LVLFunWallColor.h"
#include "levels/fun/PartypooperInstructionsText.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/camera/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

using namespace levelstest;
using game::PartypooperInstructionsText;

namespace {

// Tests the party hint first as plain arithmetic on viewport points, then as a component in a
// small scene, and last the colours that walls receive. The scene fixture builds camera, sound,
// clip and animator in code, so the tests only place partypoopers and step the world. A hint that
// shows is followed through its flag, its new parent, the animator state, the sound and its
// removal once the clip's length has passed. The hint and the animator share the fixture's clip,
// so one length governs both.
struct BandCase {
    Vec2 v;
    float indent;
    bool inside;
};

TEST(LevelsInstructionsBand, MiddleBandWithBoundsIncluded) {
    // An indent of 0.2 leaves 0.2 to 0.8 on both axes, ends included, so 0.19 and 0.81 fall
    // outside. Indent 0 keeps the whole view, corners too, and 0.5 shrinks the band to its centre
    // point. The rows at 0.8 are sensitive to rounding: in float 1 - 0.2f gives exactly 0.8f,
    // while in double it lands just below and would exclude them.
    const BandCase cases[] = {
        {{0.5f, 0.5f}, 0.2f, true},   {{0.2f, 0.2f}, 0.2f, true},
        {{0.8f, 0.8f}, 0.2f, true},   {{0.2f, 0.8f}, 0.2f, true},
        {{0.19f, 0.5f}, 0.2f, false}, {{0.5f, 0.81f}, 0.2f, false},
        {{0.81f, 0.5f}, 0.2f, false}, {{0.5f, 0.19f}, 0.2f, false},
        {{-0.5f, 0.5f}, 0.2f, false}, {{0, 1}, 0, true},
        {{1.01f, 0.5f}, 0, false},    {{0.5f, 0.5f}, 0.5f, true},
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(PartypooperInstructionsText::MonsterInCameraViewport(c.v, c.indent), c.inside)
            << "(" << c.v.x << ", " << c.v.y << ") indent " << c.indent;
}

// Sets the clip's length, its last key and the waiting times in the tests, so they change
// together.
constexpr float kClipLength = 2;
const Vec2 kOffset{0, 1.5f};

// A 16:9 camera of half height 5 at the origin: the view is 17.78 x 10 units, its middle band x in
// [-5.33, 5.33], y in [-3, 3].
class LevelsInstructionsText : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        // Four seconds of silence keep the voice sounding well past the few steps after which it
        // is counted.
        am = MakeAudioManager({"Monster_Partypooper_InstructionText"}, 4);
        SceneObject* camObj = world.CreateObject("Main Camera");
        camObj->tag = "MainCamera";
        camObj->SetPosition({0, 0, -10});
        auto* cam = camObj->AddComponent<eng::Camera>();
        cam->orthographicSize = 5;
        // 1280 by 720 gives a half width of 5 * 16 / 9 = 8.89. With an indent of 0.2 the band
        // reaches 0.3 of the full size from the centre: 17.78 * 0.3 = 5.33 across and 10 * 0.3 = 3
        // up.
        cam->SetPixelSize(1280, 720);
        MakePlayer();

        clip.length = kClipLength;
        eng::AnimationClip::Track alpha;
        alpha.property = eng::AnimationClip::Property::Alpha;
        alpha.keys = {{}, {}};
        alpha.keys[1].time = kClipLength;
        alpha.keys[1].value = 1;
        clip.tracks = {alpha};
        controller.parameters = {{"Display Text", eng::AnimatorController::ParamKind::Trigger, 0}};
        controller.states.resize(2);
        controller.states[0].name = "Hidden";
        controller.states[1].name = "Display";
        controller.states[1].clip = &clip;
        eng::AnimatorController::Transition t;
        t.from = "Any State";
        t.to = "Display";
        t.conditions = {{"Display Text"}};
        // Any State includes Display itself, so without this a repeated trigger could restart the
        // clip halfway through.
        t.canTransitionToSelf = false;
        controller.transitions = {t};

        textObj = world.CreateObject("Instructions Text");
        // The depth of 0.5 differs from the offset and the monsters, so a test can tell that
        // attaching the text keeps it.
        textObj->SetPosition({0, 0, 0.5f});
        textObj->AddComponent<eng::Text>()->text = "keep away";
        animator = textObj->AddComponent<eng::Animator>();
        animator->controller = &controller;
        hint = textObj->AddComponent<PartypooperInstructionsText>();
        hint->wallMask = WallMask();
        hint->positionOffsetValue = kOffset;
        hint->instructionsTextAnimator = animator;
        hint->displayTextAnimationClip = &clip;
    }
    // Carries only a position and an identity. With no movement or body it stays where the test
    // puts it.
    SceneObject* Partypooper(Vec2 at) {
        SceneObject* m = world.CreateObject("Partypooper(Clone)");
        m->SetPosition(at);
        m->AddComponent<game::MonsterInfo>()->monsterName = "partypooper";
        return m;
    }

    game::AudioManager* am = nullptr;
    // The controller and the hint hold this clip's address, so it must stay in place while they
    // are in use.
    eng::AnimationClip clip;
    eng::AnimatorController controller;
    SceneObject* textObj = nullptr;
    eng::Animator* animator = nullptr;
    PartypooperInstructionsText* hint = nullptr;
};

struct ShowCase {
    const char* name;
    Vec2 at;
    // TriggerWall is a collider on the wall layer that is only a trigger and must not block the
    // line of sight.
    enum { None, Wall, TriggerWall } wall;
    bool shows;
};
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsInstructionsTextCases : public LevelsInstructionsText,
                                    public ::testing::WithParamInterface<ShowCase> {};

TEST_P(LevelsInstructionsTextCases, ShowsOnlyInTheMiddleBandWithAClearLine) {
    const ShowCase& c = GetParam();
    if (c.wall != ShowCase::None) {
        // Halfway between the origin and the monster: for a monster at (0, 2.5) the wall is
        // centred on (0, 1.25).
        SceneObject* w = MakeWall(c.at * 0.5f, {2, 0.5f});
        auto* box = w->GetComponent<eng::BoxCollider2D>();
        box->isTrigger = c.wall == ShowCase::TriggerWall;
        box->Refresh();
    }
    // Handles rather than plain pointers, because the end of the test asks whether the objects
    // still exist, and a plain pointer would dangle once its object is destroyed.
    eng::Ref<SceneObject> monster = Partypooper(c.at);
    eng::Ref<SceneObject> text = textObj;
    Step(3);
    EXPECT_EQ(hint->displayingInstructionsText, c.shows);
    // A hidden hint must have left no trace: no new parent, no sound and no change of state.
    if (!c.shows) {
        EXPECT_EQ(textObj->Parent(), nullptr);
        EXPECT_EQ(Voices(am, "Monster_Partypooper_InstructionText"), 0);
        EXPECT_EQ(animator->CurrentStateName(), "Hidden");
        return;
    }
    EXPECT_EQ(textObj->Parent(), monster.Get());
    // The offset replaces x and y relative to the monster, while the text's own depth stays.
    EXPECT_EQ(textObj->localPosition(), (eng::Vec3{kOffset.x, kOffset.y, 0.5f}));
    EXPECT_EQ(animator->CurrentStateName(), "Display");
    EXPECT_EQ(Voices(am, "Monster_Partypooper_InstructionText"), 1);

    // Shown for the clip's length, then gone with its object; the partypooper stays.
    StepSeconds(kClipLength - 0.25f);
    // Three steps plus 1.75 s is about 1.84 s, still inside the 2 s clip; the next half second
    // takes it to about 2.34 s, past the end.
    EXPECT_TRUE(text);
    StepSeconds(0.5f);
    EXPECT_FALSE(text);
    // The text is a child of the monster by now, so its removal must not take the parent along.
    EXPECT_TRUE(monster);
}

// The corner (5, 2.9) lies just inside the limits 5.33 and 3. The points (-7.5, 0) and (0, 4) are
// still on screen but outside the band, which separates the band test from plain visibility.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelsInstructionsTextCases,
    ::testing::Values(ShowCase{"centre", {0, 2}, ShowCase::None, true},
                      ShowCase{"band corner", {5, 2.9f}, ShowCase::None, true},
                      ShowCase{"left edge of the view", {-7.5f, 0}, ShowCase::None, false},
                      ShowCase{"top edge of the view", {0, 4}, ShowCase::None, false},
                      ShowCase{"outside the view", {20, 0}, ShowCase::None, false},
                      ShowCase{"behind a wall", {0, 2.5f}, ShowCase::Wall, false},
                      ShowCase{
                          "behind a trigger on the wall layer", {0, 2.5f}, ShowCase::TriggerWall, true}));

// All three monsters qualify from the start, and the text must stay with the one created first
// over several steps.
TEST_F(LevelsInstructionsText, ShowsOnceUnderTheFirstPartypooperSeen) {
    SceneObject* first = Partypooper({2, 1});
    Partypooper({-2, 1});
    Partypooper({0, -2});
    Step(5);
    EXPECT_EQ(textObj->Parent(), first);
    // This switch is global to physics. A line test that turns it off to see past triggers has to
    // restore it, or later queries elsewhere would miss triggers.
    EXPECT_EQ(eng::Physics2D::queriesHitTriggers, true);
}

TEST_F(LevelsInstructionsText, OtherMonstersNeverShowIt) {
    SceneObject* m = Partypooper({0, 1});
    // Only the identity changes; the object is still called Partypooper(Clone), so a match on the
    // object's name would fail here.
    m->GetComponent<game::MonsterInfo>()->monsterName = "Partygoer";
    Step(5);
    EXPECT_FALSE(hint->displayingInstructionsText);
}

using LevelsWallColor = LevelsTest;

TEST_F(LevelsWallColor, EveryWallTakesOneOfTheSixColours) {
    const std::vector<eng::Color> expected = {{1, 0, 0, 1}, {0, 0, 1, 1},
                                              {0, 1, 0, 1}, {0, 1, 1, 1},
                                              {1, 0, 1, 1}, {255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1}};
    // Fatal on a mismatch, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(game::LVLFunWallColor::wallColors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const eng::Color& c = game::LVLFunWallColor::wallColors[i];
        EXPECT_NEAR(c.r, expected[i].r, 1e-6f);
        EXPECT_NEAR(c.g, expected[i].g, 1e-6f);
        EXPECT_NEAR(c.b, expected[i].b, 1e-6f);
        EXPECT_EQ(c.a, 1);
    }

    std::vector<eng::SpriteRenderer*> walls;
    for (int i = 0; i < 600; ++i) {
        SceneObject* w = world.CreateObject("Wall Up");
        auto* sr = w->AddComponent<eng::SpriteRenderer>();
        // Grey is not among the six colours, so a wall that was never tinted fails the lookup
        // below.
        sr->color = {0.5f, 0.5f, 0.5f, 1};
        w->AddComponent<game::LVLFunWallColor>();
        walls.push_back(sr);
    }
    Step();
    std::vector<int> seen(expected.size());
    for (eng::SpriteRenderer* sr : walls) {
        const auto& all = game::LVLFunWallColor::wallColors;
        // An exact match is enough because a wall takes its colour from this same table unchanged.
        auto it = std::find(all.begin(), all.end(), sr->color);
        ASSERT_NE(it, all.end());
        ++seen[size_t(it - all.begin())];
    }
    // With 600 walls and six colours the spread is about 9, so 60 lies more than four deviations
    // below the mean, and the fixture's fixed seed keeps the counts repeatable.
    for (int n : seen) EXPECT_GT(n, 60);  // about 100 each
}

}  // namespace

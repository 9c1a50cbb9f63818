/*
 * Checks the animation state machine from controller data to the component fields it writes.
 * Controllers come from JSON or are built in code, are handed to Content, and are put on an
 * Animator in the fixture's world; stepping the world then advances states, takes transitions and
 * applies clip tracks to child objects found by path. Frame counts matter throughout: a step is
 * 1/32 s, and the first frame shows the starting state at time 0, so after n steps that state is
 * at (n - 1)/32 s. The last test stays with the loader and checks that broken data is refused with
 * a message naming the field.
 */
#include <functional>
#include <map>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

using namespace eng;

namespace {

// Idle loops for a second; the trigger "StartFlash" plays Flash (a quarter second) once, then back to Idle.
const char* kFlash = R"({"type": "AnimatorController",
  "parameters": [{"name": "StartFlash", "kind": "trigger"}, {"name": "Speed", "kind": "float", "default": 0.5},
                 {"name": "Open", "kind": "bool", "default": 1}, {"name": "Count", "kind": "int", "default": 3}],
  "states": [{"name": "Idle", "clip": {"type": "AnimationClip", "length": 1, "loop": true}},
             {"name": "Flash", "clip": {"type": "AnimationClip", "length": 0.25}}],
  "transitions": [{"from": "Idle", "to": "Flash", "conditions": [{"parameter": "StartFlash"}]},
                  {"from": "Flash", "to": "Idle", "hasExitTime": true, "exitTime": 1}],
  "defaultState": "Idle"})";

class PlatformAnimator : public uitest::UiTest {
protected:
    // Builds an asset from JSON text and fails the test with all the loader's messages joined if
    // there are any. Content takes ownership, so callers hold a plain pointer. The result is null
    // when nothing was built or when the asset is not a T.
    template <class T>
    T* Parse(const std::string& json) {
        ContentErrors e;
        auto a = SceneFile::BuildAssetFromText(json, "test-asset.json", e);
        std::string all;
        for (auto& m : e.messages) all += m + "\n";
        EXPECT_TRUE(e.Empty()) << all;
        if (!a) return nullptr;
        return dynamic_cast<T*>(Content::Get().Adopt(std::move(a)));
    }
    // Without a target object it creates one named "Animated", a name the warning checks rely on.
    // The controller is assigned after the component is added, and the tests read parameters
    // straight after this call, so defaults have to be available before any frame has run.
    Animator* Make(AnimatorController* c, SceneObject* on = nullptr) {
        if (!on) on = world.CreateObject("Animated");
        auto* a = on->AddComponent<Animator>();
        a->controller = c;
        return a;
    }
    // A single white pixel. Every call makes a separate sprite, so the pointer alone can tell one
    // animation key from another.
    static Sprite* NewSprite(const char* name) {
        return static_cast<Sprite*>(
            Content::Get().Adopt(Sprite::FromPixels(1, 1, {255, 255, 255, 255}, name)));
    }
};

TEST_F(PlatformAnimator, ParametersStartAtDefaultsAndReportUnknownNamesOnce) {
    Animator* a = Make(Parse<AnimatorController>(kFlash));
    EXPECT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(a->GetBool("Open"));
    EXPECT_EQ(a->GetInteger("Count"), 3);
    // A trigger can be read as a bool, and reads false until it is set.
    EXPECT_FALSE(a->GetBool("StartFlash"));
    a->SetFloat("Speed", 2.25f);
    a->SetBool("Open", false);
    a->SetInteger("Count", -4);
    EXPECT_EQ(a->GetFloat("Speed"), 2.25f);
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_EQ(a->GetInteger("Count"), -4);

    LogCapture logs;
    // The two writes to Nope give one warning between them, and the float write to the int Count
    // gives the second.
    a->SetFloat("Nope", 1);
    a->SetFloat("Nope", 2);
    a->SetFloat("Count", 9);  // an int parameter
    EXPECT_EQ(logs.Count(LogLevel::Warning), 2);
    ASSERT_FALSE(logs.entries.empty());
    EXPECT_EQ(logs.entries[0].context, "Animated");
    EXPECT_NE(logs.entries[0].text.find("Animator 'Animated'"), std::string::npos) << logs.entries[0].text;
    EXPECT_NE(logs.entries[0].text.find("Parameter 'Nope' does not exist."), std::string::npos);
    // The write of the wrong kind is dropped, not converted: Count keeps -4 instead of becoming 9.
    EXPECT_EQ(a->GetInteger("Count"), -4);
}

TEST_F(PlatformAnimator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator* a = Make(Parse<AnimatorController>(kFlash));
    // Enters Idle at time 0; the trigger is set only after that, so the next step is the one that
    // takes the transition.
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("StartFlash");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Flash");
    EXPECT_FALSE(a->GetBool("StartFlash")) << "consumed";
    EXPECT_EQ(a->GetCurrentClipLength(), 0.25f);
    Step(7);  // 7/32 s into the quarter-second clip
    EXPECT_EQ(a->CurrentStateName(), "Flash");
    // The eighth step after entry reaches 8/32 = 0.25 s, which is normalised time 1 and so the
    // exit time.
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "exit time reached";
    // 40 frames are 1.25 s, more than a full Idle loop, so a trigger left set would have had time
    // to fire again.
    Step(40);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "a consumed trigger flashes once";

    // Set while no transition can use it, it waits for one.
    a->SetTrigger("StartFlash");
    Step();
    // Flash is playing now, and its one transition does not use the trigger, so it stays set.
    a->SetTrigger("StartFlash");
    // The eighth step goes back to Idle and stops there: the waiting trigger is not used in the
    // same frame, but in the next one.
    Step(8);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Flash");

    // Eight steps finish Flash and the ninth is spent in Idle, so the trigger set next could be
    // used at once if it were not reset.
    Step(9);
    a->SetTrigger("StartFlash");
    a->ResetTrigger("StartFlash");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// Runs one A to B transition per table row, with a single parameter P of the given kind. Rows that
// sit on the threshold fix the comparisons as strict: 0.5 is neither greater nor less than 0.5.
TEST_F(PlatformAnimator, ConditionsByKindAndMode) {
    struct Case {
        const char* kind;
        const char* mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // These wrap a value in a setter for the matching kind, so that one table can hold float, int
    // and bool cases.
    auto f = [](float v) { return [v](Animator& a) { a.SetFloat("P", v); }; };
    auto i = [](int v) { return [v](Animator& a) { a.SetInteger("P", v); }; };
    auto b = [](bool v) { return [v](Animator& a) { a.SetBool("P", v); }; };
    const Case cases[] = {
        {"float", "greater", 0.5f, f(0.6f), true}, {"float", "greater", 0.5f, f(0.5f), false},
        {"float", "less", 0.5f, f(0.4f), true},    {"float", "less", 0.5f, f(0.5f), false},
        {"int", "equals", 2, i(2), true},          {"int", "equals", 2, i(3), false},
        {"int", "notEqual", 2, i(3), true},        {"int", "notEqual", 2, i(2), false},
        {"int", "greater", 2, i(3), true},         {"int", "less", 2, i(2), false},
        {"bool", "if", 0, b(true), true},          {"bool", "if", 0, b(false), false},
        {"bool", "ifNot", 0, b(false), true},      {"bool", "ifNot", 0, b(true), false},
    };
    for (const Case& c : cases) {
        // No defaultState is given, so the run also relies on the first listed state, A, being the
        // start. The threshold is written for bool rows too, where the mode decides by the value
        // alone.
        std::string json =
            std::string(R"({"type": "AnimatorController", "parameters": [{"name": "P", "kind": ")") + c.kind +
            R"("}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A",
                           "to": "B", "conditions": [{"parameter": "P", "mode": ")" +
            c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
        // A new controller and Animator for each row, so that no parameter value or state carries
        // over from the row before.
        Animator* a = Make(Parse<AnimatorController>(json));
        c.set(*a);
        Step();
        EXPECT_EQ(a->CurrentStateName(), c.moves ? "B" : "A")
            << c.kind << " " << c.mode << " " << c.threshold;
    }
}

TEST_F(PlatformAnimator, ExitTimeWaitsForTheNormalisedTime) {
    Animator* a = Make(Parse<AnimatorController>(R"({"type": "AnimatorController",
      "parameters": [{"name": "Go", "kind": "bool"}],
      "states": [{"name": "A", "clip": {"type": "AnimationClip", "length": 1, "loop": true}},
                 {"name": "B", "clip": {"type": "AnimationClip", "length": 1}},
                 {"name": "C"}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5},
                      {"from": "B", "to": "C", "hasExitTime": true, "exitTime": 0.25,
                       "conditions": [{"parameter": "Go", "mode": "if"}]}]})"));
    Step(16);
    EXPECT_EQ(a->CurrentStateName(), "A");
    // The first of the 16 steps shows time 0, which leaves 15/32. The clip is 1 s long, so seconds
    // and normalised time are the same number here.
    EXPECT_NEAR(a->normalizedTime(), 15.0f / 32, 1e-6f);
    // Step 17 reaches 16/32 = 0.5, exactly the exit time, and that is enough to leave.
    Step();
    EXPECT_EQ(a->CurrentStateName(), "B");
    // 20 frames in B are 0.625 of its clip, well beyond the exit time of 0.25.
    Step(20);
    EXPECT_EQ(a->CurrentStateName(), "B") << "past the exit time, but the condition does not hold";
    // The exit time is a lower bound and not a single moment: once it has passed, the transition
    // is taken in the first frame where the condition holds.
    a->SetBool("Go", true);
    Step();
    EXPECT_EQ(a->CurrentStateName(), "C");
}

TEST_F(PlatformAnimator, AnyStateTransitionsComeFirst) {
    Animator* a = Make(Parse<AnimatorController>(R"({"type": "AnimatorController",
      "parameters": [{"name": "Walking", "kind": "bool"}, {"name": "Die", "kind": "trigger"}],
      "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Dead", "clip": {"type": "AnimationClip", "length": 2}}],
      "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking"}]},
                      {"from": "Any State", "to": "Dead", "canTransitionToSelf": false,
                       "conditions": [{"parameter": "Die"}]}]})"));
    a->SetBool("Walking", true);
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    a->SetTrigger("Die");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Dead");
    Step(4);
    // Kept for comparison: entering Dead again would set the state time back, so a larger value
    // afterwards shows that it simply ran on.
    float t = a->stateTime();
    a->SetTrigger("Die");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Dead");
    EXPECT_GT(a->stateTime(), t) << "no restart of the state it is in";
    EXPECT_TRUE(a->GetBool("Die")) << "unused, so not consumed";

    // Shares the controller with a, which is in Dead with its own parameters set. That b starts
    // afresh shows that state and parameters belong to the Animator, not to the controller.
    Animator* b = Make(a->controller);
    b->SetBool("Walking", true);
    b->SetTrigger("Die");
    // Both transitions are open in this first frame. The one from Any State is listed second in
    // the JSON and still wins.
    Step();
    EXPECT_EQ(b->CurrentStateName(), "Dead") << "Any State before Idle's own transition";
}

TEST_F(PlatformAnimator, BlendPicksTheNearestPoseAndKeepsTime) {
    // names and at run in parallel: the same index gives a pose and its blend position. The order
    // matters, because a tie goes to the motion listed first.
    const char* names[] = {"down", "up", "left", "right"};
    const Vec2 at[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // Maps each key's sprite back to a label such as "left_1". A sprite that is not in the map
    // looks up as an empty string, so a wrong one fails the comparison.
    std::map<const Sprite*, std::string> spriteName;
    auto c = std::make_unique<AnimatorController>();
    // The defaults (0, -1) are exactly the position of "down", which is why the first frame shows
    // that pose before any input is set.
    c->parameters = {{"Horizontal_Moving", AnimatorController::ParamKind::Float, 0},
                     {"Vertical_Moving", AnimatorController::ParamKind::Float, -1}};
    AnimatorController::State walk;
    walk.name = "Walk";
    walk.blend.x = "Horizontal_Moving";
    walk.blend.y = "Vertical_Moving";
    // Each direction gets a looping half-second clip with two sprite keys, at 0 and 0.25 s, so the
    // label's number tells which half of the clip is showing.
    for (int i = 0; i < 4; ++i) {
        auto clip = std::make_unique<AnimationClip>();
        clip->length = 0.5f;
        clip->loop = true;
        AnimationClip::Track tr;
        tr.path = "Body";
        tr.property = AnimationClip::Property::Sprite;
        for (int k = 0; k < 2; ++k) {
            AnimationClip::Key key;
            key.time = 0.25f * k;
            key.sprite = NewSprite(names[i]);
            spriteName[key.sprite] = std::string(names[i]) + "_" + std::to_string(k);
            tr.keys.push_back(key);
        }
        clip->tracks.push_back(tr);
        // Content owns the clip and the motion keeps a plain pointer to it, so the clip has to
        // stay in Content for as long as the controller is used.
        walk.blend.motions.push_back(
            {at[i], static_cast<AnimationClip*>(Content::Get().Adopt(std::move(clip)))});
    }
    c->states.push_back(walk);
    // The controller did not come through the JSON loader, so it is validated here; an empty
    // string means no error.
    ASSERT_EQ(c->Validate(), "");
    auto* controller = static_cast<AnimatorController*>(Content::Get().Adopt(std::move(c)));

    SceneObject* player = world.CreateObject("Player");
    // The name matches the track path "Body", which is looked up from the object that carries the
    // Animator.
    auto* body = world.CreateObject("Body", player)->AddComponent<SpriteRenderer>();
    Animator* a = Make(controller, player);
    Step();
    EXPECT_EQ(spriteName[body->sprite], "down_0") << "defaults face down";

    struct Case {
        Vec2 in;
        const char* pose;
    };
    // The pose with the smallest distance to the input wins. For (-0.7, 0.6) the squared distance
    // to left is 0.09 + 0.36 = 0.45, against 0.49 + 0.16 = 0.65 to up. For (0.6, 0.6) up and right
    // both give 0.52. For (0, 0.05) up gives 0.9025, less than the 1.0025 of the sides, so even a
    // small input picks a direction.
    const Case cases[] = {{{0.9f, 0.2f}, "right"},
                          {{-0.3f, -0.8f}, "down"},
                          {{-0.7f, 0.6f}, "left"},
                          {{0.6f, 0.6f}, "up"},  // a tie: the first listed
                          {{0, 0.05f}, "up"}};
    for (const Case& k : cases) {
        a->SetFloat("Horizontal_Moving", k.in.x);
        a->SetFloat("Vertical_Moving", k.in.y);
        Step();
        // Compares the part before the underscore only, as the key number depends on the time and
        // not on the input.
        EXPECT_EQ(spriteName[body->sprite].substr(0, spriteName[body->sprite].find('_')), k.pose)
            << k.in.x << ", " << k.in.y;
    }
    // Five frames into the state, then three more: a quarter second in, the second frame of the pose.
    a->SetFloat("Horizontal_Moving", 1);
    a->SetFloat("Vertical_Moving", 0);
    Step(3);
    // One step at time 0, five for the cases and three here make 8/32 s. Changing the pose does
    // not restart the state, so right is shown at its second key at once.
    EXPECT_NEAR(a->stateTime(), 8.0f / 32, 1e-6f);
    EXPECT_EQ(spriteName[body->sprite], "right_1");
    EXPECT_EQ(a->GetCurrentClipLength(), 0.5f);
}

TEST_F(PlatformAnimator, ClipTracksWriteAlphaColourActiveAndPosition) {
    auto* ctrl = Parse<AnimatorController>(R"({"type": "AnimatorController",
      "states": [{"name": "Show", "clip": {"type": "AnimationClip", "length": 1, "tracks": [
        {"path": "Picture", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
        {"path": "Panel/Label", "property": "color", "keys": [{"time": 0, "color": "#FF000080"},
                                                              {"time": 1, "color": "#0000FFFF"}]},
        {"path": "Badge", "property": "active", "keys": [{"time": 0, "active": false}, {"time": 0.5, "active": true}]},
        {"path": "Arrow", "property": "position", "keys": [{"time": 0, "position": [0, 0]},
                                                           {"time": 1, "position": [8, -4]}]},
        {"path": "Arrow", "property": "alpha", "constant": true,
         "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]}}]})");
    ASSERT_NE(ctrl, nullptr);
    SceneObject* root = world.CreateObject("Overlay");
    auto* picture = world.CreateObject("Picture", root)->AddComponent<Image>();
    // Red, green and blue differ from the defaults and from one another, so a track that wrote the
    // whole colour would be noticed.
    picture->color = {0.2f, 0.3f, 0.4f, 0.7f};
    // Sits one level deeper than the others, to cover a path with a slash in it.
    auto* label = world.CreateObject("Label", world.CreateObject("Panel", root))->AddComponent<Text>();
    SceneObject* badge = world.CreateObject("Badge", root);
    SceneObject* arrow = world.CreateObject("Arrow", root);
    // The position keys have just x and y; a z other than 0 shows whether the track leaves it
    // alone.
    arrow->SetLocalPosition({0, 0, 3});
    auto* arrowSprite = arrow->AddComponent<SpriteRenderer>();
    Animator* a = Make(ctrl, root);
    // The length is known before the first frame has run.
    EXPECT_EQ(a->GetCurrentClipLength(), 1.0f);

    Step();  // t = 0
    EXPECT_EQ(picture->color.a, 0.0f);
    EXPECT_EQ(picture->color.r, 0.2f) << "alpha leaves the colour";
    EXPECT_FALSE(badge->activeSelf());
    // The last two hex digits of #FF000080 are the alpha: 0x80 = 128, so 128/255.
    EXPECT_NEAR(label->color.a, 128 / 255.0f, 1e-4f);
    Step(8);  // t = 0.25
    // Halfway between the keys at 0 and 0.5 s, so alpha is 0.5. The label and arrow keys span a
    // full second and are a quarter of the way: red falls from 1 to 0.75, and the position is (8,
    // -4) / 4 = (2, -1).
    EXPECT_NEAR(picture->color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(label->color.r, 0.75f, 1e-5f);
    EXPECT_EQ(arrow->localPosition(), Vec3(2, -1, 3)) << "z kept";
    EXPECT_EQ(arrowSprite->color.a, 1.0f) << "a constant track holds";
    Step(8);  // t = 0.5
    // An active track cannot blend, so it switches when the key's time is reached, as the constant
    // alpha track does.
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(arrowSprite->color.a, 0.0f);
    Step(40);  // past the end of a clip that does not loop
    // At 56/32 = 1.75 s the clip has ended and its tracks stay on their last keys instead of
    // wrapping.
    EXPECT_EQ(arrow->localPosition(), Vec3(8, -4, 3));
    EXPECT_EQ(label->color, (Color{0, 0, 1, 1}));
}

// A fade that runs to its end and leaves for a state without a clip ends on its last key, not on the pose of
// the frame before (the level's fade-in stayed at a few hundredths of black for good).
TEST_F(PlatformAnimator, StateLeftAtItsEndShowsItsLastKey) {
    auto* ctrl = Parse<AnimatorController>(R"({"type": "AnimatorController",
      "states": [{"name": "Clear"},
                 {"name": "Fade", "clip": {"type": "AnimationClip", "length": 1.5, "tracks": [
                   {"path": "Fade", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1.5, "value": 0}]}]}}],
      "transitions": [{"from": "Fade", "to": "Clear", "hasExitTime": true, "exitTime": 1}],
      "defaultState": "Fade"})");
    ASSERT_NE(ctrl, nullptr);
    SceneObject* root = world.CreateObject("Transition");
    auto* fade = world.CreateObject("Fade", root)->AddComponent<Image>();
    Animator* a = Make(ctrl, root);
    // The fade takes about 45 of these frames; the limit of 64 makes the test fail instead of
    // hanging if Clear is never reached.
    for (int f = 0; f < 64 && a->CurrentStateName() != "Clear"; ++f)
        world.Frame(1.0f / 30.0f);  // not a divisor
    EXPECT_EQ(a->CurrentStateName(), "Clear");
    // One full frame before the end alpha is still (1/30) / 1.5, about 0.022, far outside this
    // tolerance. The check passes only if the last key was applied on leaving.
    EXPECT_NEAR(fade->color.a, 0.0f, 1e-5f);
}

TEST_F(PlatformAnimator, MissingTargetsAreReportedOnceAndEnablingStartsOver) {
    Animator* a = Make(Parse<AnimatorController>(kFlash));
    a->SetFloat("Speed", 3);
    // Goes to Flash by name, with no trigger set.
    a->Play("Flash");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Flash");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // Read without a step in between: switching the object back on has already put the state back
    // to the default one and, below, Speed back to 0.5.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->GetFloat("Speed"), 0.5f);

    auto* ctrl = Parse<AnimatorController>(R"({"type": "AnimatorController", "states": [{"name": "S",
      "clip": {"type": "AnimationClip", "length": 1, "tracks": [
        {"path": "Gone", "property": "active", "keys": [{"time": 0, "active": true}]}]}}]})");
    LogCapture logs;
    // The new object has no child named Gone, so the track has no target in any of the three
    // frames, yet one warning is expected.
    Make(ctrl);
    Step(3);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
    ASSERT_FALSE(logs.entries.empty());
    EXPECT_NE(logs.entries[0].text.find("'Gone'"), std::string::npos) << logs.entries[0].text;
}

// Each row holds one mistake and the text its message must contain, including the path to the
// field with list indexes, such as transitions[0].conditions[0].parameter.
TEST_F(PlatformAnimator, BadControllersAndClipsNameTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "AnimatorController", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B",
            "hasExitTime": true}]})",
         "transitions[0].to: no state 'B'"},
        {R"({"type": "AnimatorController", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "X"}]}]})",
         "transitions[0].conditions[0].parameter: no parameter 'X'"},
        {R"({"type": "AnimatorController", "parameters": [{"name": "T", "kind": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "greater"}]}]})",
         "transitions[0].conditions[0].mode"},
        {R"({"type": "AnimatorController", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: a transition needs conditions or an exit time"},
        {R"({"type": "AnimatorController", "parameters": [{"name": "H", "kind": "int"}], "states": [{"name": "W",
            "blend": {"x": "H", "y": "H", "motions": [{"position": [0, 1]}]}}]})",
         "states[0].blend: 'H' is not a float parameter"},
        {R"({"type": "AnimatorController", "states": [{"name": "A"}], "defaultState": "Z"})",
         "defaultState: no state 'Z'"},
        {R"({"type": "AnimationClip", "length": 1, "tracks": [{"path": "", "property": "alpha",
            "keys": [{"time": 0.5}, {"time": 0.25}]}]})",
         "tracks[0].keys[1].time: keys must be in time order"},
        {R"({"type": "AnimationClip", "tracks": [{"property": "wobble", "keys": [{"time": 0}]}]})",
         "tracks[0].property: expected one of"},
    };
    for (const Case& c : cases) {
        ContentErrors e;
        // Captures what is logged while the broken asset is being built.
        LogCapture quiet;
        auto a = SceneFile::BuildAssetFromText(c.json, "bad.json", e);
        EXPECT_EQ(a, nullptr) << c.json;
        // Stops the test here if there is no message, because the checks below read the first one.
        ASSERT_FALSE(e.messages.empty()) << c.json;
        EXPECT_NE(e.messages[0].find(c.message), std::string::npos) << "got: " << e.messages[0];
        // rfind with position 0 can match only at the start, so this requires the message to begin
        // with the file name.
        EXPECT_EQ(e.messages[0].rfind("bad.json", 0), 0u) << e.messages[0];
    }
}

}  // namespace

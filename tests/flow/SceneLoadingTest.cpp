// Scene loading and transitions: the companion scenes, hiding the base scene, the fade-out to the next
// level, the start-up warning.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/EpilepsyWarning.h"
#include "flow/LevelTransition.h"
#include "flow/SceneLoader.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"

using namespace eng;
using namespace game;

namespace {

// An empty behaviour whose only use is to own a coroutine, standing in for the door that runs the
// transition's task.
class TaskOwner : public Behaviour {};

// Builds each level in code with a loader, a transition overlay and two plain roots. The builder
// reads `runtime` and `startingFade` when a scene is built, so a test must set them before it
// loads the scene; later changes affect only the next load.
class FlowSceneLoading : public flowtest::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Must exist before any scene is built, since the builder hands out its raw pointer. The
        // fixture keeps ownership for as long as the animators use it.
        controller = flowtest::TriggerController({"Starting Fade", "Level Transition"});
        // Every level: a manager root with the loader, the transition overlay, and two plain roots.
        everyScene = [this](Scene& s) {
            SceneObject* manager = AddRoot(s, "Managers");
            auto* sl = manager->AddComponent<SceneLoader>();
            sl->managerObject = manager;
            // Companions are outside the build list, so they carry index -1 and are found by name.
            for (auto& name : runtime) sl->runtimeScenes.push_back({name, -1});
            SceneObject* overlay = AddRoot(s, "Transition");
            auto* anim = overlay->AddComponent<Animator>();
            anim->controller = controller.get();
            auto* t = overlay->AddComponent<LevelTransition>();
            t->animator = anim;
            t->startingFade = startingFade;
            AddRoot(s, "Maze");
            AddRoot(s, "Player");
        };
        // The companions need their own set-up. Falling back to everyScene would give each one a
        // SceneLoader listing the same companions, which would then load them again.
        setups["ui_a"] = [](Scene& s) { AddRoot(s, "Canvas A"); };
        setups["ui_b"] = [](Scene& s) { AddRoot(s, "Canvas B"); };
    }
    std::unique_ptr<AnimatorController> controller;
    std::vector<std::string> runtime;
    bool startingFade = true;
};

TEST_F(FlowSceneLoading, CompanionScenesLoadAdditivelyInOrderAndTheBaseStaysActive) {
    runtime = {"ui_a", "ui_b"};
    world.Scenes().LoadScene(3);
    Step();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].index, 3);
    EXPECT_EQ(loads[1].name, "ui_a");
    EXPECT_EQ(loads[2].name, "ui_b");
    EXPECT_EQ(loads[1].mode, LoadSceneMode::Additive);
    EXPECT_EQ(loads[2].mode, LoadSceneMode::Additive);
    EXPECT_EQ(world.Scenes().sceneCount(), 3);
    EXPECT_EQ(ActiveIndex(), 3);

    runtime.clear();
    loads.clear();
    // A single load replaces the base and its companions together, so the count drops from 3 to 1.
    world.Scenes().LoadScene(2);
    Step();
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(world.Scenes().sceneCount(), 1);
}

TEST_F(FlowSceneLoading, LoadScenesHidesEveryBaseRootButTheManager) {
    for (bool managerSet : {true, false}) {
        SCOPED_TRACE(managerSet ? "managerObject set" : "managerObject unset");
        Scene* base = StartAt(4);
        auto* sl = FindObjectOfType<SceneLoader>();
        ASSERT_NE(sl, nullptr);
        if (!managerSet) sl->managerObject = nullptr;
        // The arguments are the scenes to load, the scenes to unload and whether the base is
        // shown. Roots are hidden within the call, while the load itself is only checked after a
        // Step. With no manager set, even the loader's own root is hidden, and the load must still
        // complete.
        sl->LoadScenes({{"ui_a", -1}}, {}, false);
        for (SceneObject* root : base->GetRootObjects())
            EXPECT_EQ(root->activeSelf(), managerSet && root->name == "Managers") << root->name;
        Step();
        EXPECT_NE(world.Scenes().GetSceneByName("ui_a"), nullptr);
        EXPECT_EQ(world.Scenes().GetActiveScene(), base);

        sl->LoadScenes({}, {{"ui_a", -1}}, true);
        for (SceneObject* root : base->GetRootObjects()) EXPECT_TRUE(root->activeSelf()) << root->name;
        Step();
        EXPECT_EQ(world.Scenes().GetSceneByName("ui_a"), nullptr);
    }
}

// The controller has one state and no transitions, so a trigger once set stays set and can be read
// after the frame.
TEST_F(FlowSceneLoading, StartingFadeIsSetOnlyWhenAskedFor) {
    for (bool fade : {true, false}) {
        startingFade = fade;
        StartAt(1);
        Step();
        auto* anim = FindObjectOfType<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->GetBool("Starting Fade"), fade);
    }
}

TEST_F(FlowSceneLoading, TheDoorsTransitionLoadsTheNextIndexAfterItsDelayAndAPauseHoldsIt) {
    StartAt(4);
    Step();
    // The exit door runs the task as its own.
    SceneObject* door = world.CreateObject("Exit Door");
    auto* doorBehaviour = door->AddComponent<TaskOwner>();
    auto* transition = FindObjectOfType<LevelTransition>();
    ASSERT_NE(transition, nullptr);
    // The coroutine runs up to its first wait inside this call, so the overlay's trigger is
    // already set on the next line, before any frame.
    doorBehaviour->StartCoroutine(transition->PlayTransitionCoroutine());
    EXPECT_TRUE(FindObjectOfType<Animator>()->GetBool("Level Transition"));

    Step(80);  // 2.5 s
    Time().timeScale = 0;
    Step(64);  // paused: no time passes for the transition
    Time().timeScale = 1;
    // Frames last 1/32 s, so 80 + 79 = 159 unpaused frames make 4.96875 s, one short of the 5 s
    // delay. Had the 64 paused frames counted, the level would have changed 2 s early.
    Step(79);  // 4.96875 s of scaled time
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(ActiveIndex(), 4);
    Step();  // 5 s
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].index, 5);
    EXPECT_EQ(loads[0].mode, LoadSceneMode::Single);
    EXPECT_EQ(ActiveIndex(), 5);
}

TEST_F(FlowSceneLoading, TheWarningLastsItsClipAndThenLoadsTheFirstLevel) {
    AnimationClip clip;
    clip.length = 2.5f;
    // The scene keeps a pointer to the test's local clip, which must therefore outlive every frame
    // stepped below.
    setups["Startup"] = [&clip](Scene& s) {
        auto* w = AddRoot(s, "Warning")->AddComponent<EpilepsyWarning>();
        w->epilepyClip = &clip;
        w->firstLevel = {"Yellow Halls", 1};
    };
    StartAt(0);
    Step(32);
    Time().timeScale = 0;
    // 100 frames are 3.125 s, longer than the whole 2.5 s clip, so a warning that ignored the
    // pause would already have loaded the level.
    Step(100);
    Time().timeScale = 1;
    Step(48);  // the warning started in the first frame: 2.46875 s of scaled time since
    EXPECT_TRUE(loads.empty());
    // The 80th unpaused frame since the start: 80 / 32 = 2.5 s, exactly the clip's length.
    Step();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "Yellow Halls");
    EXPECT_EQ(loads[0].mode, LoadSceneMode::Single);
    EXPECT_EQ(ActiveIndex(), 1);
}

}  // namespace

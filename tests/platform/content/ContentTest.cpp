/*
 * Checks how scene files become live objects and how the scene list behaves while scenes come and
 * go. The first fixture registers a test component, points Content at the fixture folder and
 * installs SceneFile, so a load runs from a scene's name through its file to built components;
 * malformed text is handed to SceneFile directly, with a list to collect the errors. The later
 * fixture builds its scenes in code, which leaves only the order of loading under test. LoadScene
 * takes effect at the end of a frame, LoadSceneNow at once.
 */
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "support/CoreFixture.h"

using namespace eng;

namespace {
// An element of a list field. It is no component and has a plain Fields of its own, through which
// the loader reaches into the list, so a misspelt key inside it is reported with its index, as in
// entries[0].weigth.
struct Entry {
    std::string name;
    float weight = 1;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("weight", weight);
    }
};

// A component with many kinds of field, to be filled from a file. The strings in Fields are the
// keys a file may use: a member left out there could not be set, and its key would be refused as
// unknown.
class TestHolder : public Behaviour {
public:
    enum class Mode { Slow, Fast };
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    FloatRange range{1, 2};
    IntRange ints;
    Vec2 where;
    Color tint;
    LayerMask mask;
    Curve curve;
    Mode mode = Mode::Slow;
    SceneRef next;
    // In a file a reference is written as text. One starting with # names an object of the same
    // file by its id, while a path such as no/such names a template.
    Ref<TestHolder> self;
    Ref<SceneObject> child;
    Ref<SceneObject> wall;
    std::vector<Vec2> points;
    std::vector<Entry> entries;
    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("count", count);
        v("flag", flag);
        v("label", label);
        v("range", range);
        v("ints", ints);
        v("where", where);
        v("tint", tint);
        v("mask", mask);
        v("curve", curve);
        // The names must stand in the order of the enumerators, since nothing else ties "Fast" to
        // Mode::Fast.
        v.Enum("mode", mode, {"Slow", "Fast"});
        v("next", next);
        v("self", self);
        v("child", child);
        v("wall", wall);
        v("points", points);
        v("entries", entries);
    }
    // An empty string means valid. A message is appended to the component's path in the file,
    // which is why it begins with the field's name.
    std::string Validate() const override { return speed < 0 ? "speed: must not be negative" : ""; }
};

class ContentTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        coretest::CoreTest::SetUp();
        // Must come before any load: a file names its components by this string, and a name that
        // is not registered is refused as an unknown type.
        TypeRegistry::Get().Register<TestHolder>("TestHolder");
        // Content is shared by all tests in the process, so it is emptied here as well as in
        // TearDown, whatever an earlier test left behind.
        Content::Get().Clear();
        Content::Get().SetRoots({TEST_FIXTURES "/platform"});
        ASSERT_TRUE(SceneFile::Install(world.Scenes()));
    }
    void TearDown() override {
        Content::Get().Clear();
        // Layer names live outside the world and would otherwise carry over into later tests. The
        // empty name holds its place, so that Water stays layer 4 and UI layer 5.
        Layers::SetNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"});
        CoreTest::TearDown();
    }
};

class PlatformContent : public ContentTest {};
class PlatformScenes : public ContentTest {};
}  // namespace

TEST_F(PlatformContent, LoadsEveryFieldKind) {
    Scene* s = world.Scenes().LoadSceneNow("First");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->buildIndex, 0);
    // Roots are found by position: the holder comes first and the placed template second. The
    // scene owns them, so the test only borrows the pointers.
    SceneObject* o = s->RootObjects()[0].get();
    auto* h = o->GetComponent<TestHolder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(o->tag, "Player");
    EXPECT_EQ(o->layer, Layers::NameToLayer("Tiles"));
    EXPECT_EQ(o->position(), Vec3(1, 2, 0));
    EXPECT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->count, 3);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->range.min, 0.4f);
    EXPECT_EQ(h->ints.max, 3);
    EXPECT_EQ(h->where, Vec2(3, 4));
    // The file's alpha is one of 256 steps, so the half-transparent value is 128 / 255 = 0.502 and
    // not 0.5.
    EXPECT_NEAR(h->tint.a, 128 / 255.f, 1e-6);
    EXPECT_TRUE(h->mask.Contains(Layers::NameToLayer("Walls")));
    EXPECT_NEAR(h->curve.Evaluate(0.5f), 1, 1e-5);
    EXPECT_EQ(h->mode, TestHolder::Mode::Fast);
    // The reference names a scene, and the loader turns the name into its place in the build list,
    // counted from 0.
    EXPECT_EQ(h->next.buildIndex, 1);
    EXPECT_EQ(h->self.Get(), h);
    EXPECT_EQ(h->child.Get(), o->GetChild(0));
    ASSERT_TRUE(h->wall);
    // The reference leads to the template itself, which is not an object of the scene.
    EXPECT_TRUE(h->wall->IsTemplate());
    EXPECT_EQ(h->points.size(), 2u);
    ASSERT_EQ(h->entries.size(), 1u);
    EXPECT_EQ(h->entries[0].weight, 2);
    // A template instance with an override.
    SceneObject* placed = s->RootObjects()[1].get();
    EXPECT_EQ(placed->name, "Placed Wall");
    EXPECT_EQ(placed->GetComponent<TestHolder>()->speed, 9);
    EXPECT_EQ(placed->ChildCount(), 1u);
    EXPECT_EQ(h->wall->GetComponent<TestHolder>()->speed, 4);  // the template keeps its value
}

TEST_F(PlatformScenes, LoadSingleAndAdditive) {
    world.Scenes().LoadSceneNow("First");
    world.Scenes().LoadScene("Second", LoadSceneMode::Additive);
    EXPECT_EQ(world.Scenes().sceneCount(), 1);  // applied at the end of the frame
    Step();
    EXPECT_EQ(world.Scenes().sceneCount(), 2);
    EXPECT_EQ(world.Scenes().GetActiveScene()->name, "First");
    // First brings two holders, on its root and on the placed wall, and Second brings one. The
    // template's own holder is not counted.
    EXPECT_EQ(world.FindObjectsOfType<TestHolder>().size(), 3u);
    // By build index and without a mode, which means a single load: it replaces both open scenes
    // with Second.
    world.Scenes().LoadScene(1);
    Step();
    EXPECT_EQ(world.Scenes().sceneCount(), 1);
    EXPECT_EQ(world.Scenes().GetActiveScene()->name, "Second");
    EXPECT_EQ(world.FindObjectsOfType<TestHolder>().size(), 1u);
    auto op = world.Scenes().LoadSceneAsync("First", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone);
    Step();
    EXPECT_TRUE(op->isDone);
    // The operation's scene is used only once isDone is true. Unloading is put off to the end of
    // the frame too, so the count is read after another step.
    world.Scenes().UnloadSceneAsync(op->scene);
    Step();
    EXPECT_EQ(world.Scenes().sceneCount(), 1);
}

TEST_F(PlatformContent, RefusesMalformedFilesWithClearMessages) {
    struct Case {
        // A message leads from the file down to the fault: objects[0](A) is the index and name of
        // an object, with ? for one without a name, then come the component's index and type, and
        // last the field.
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"objects\": [", "bad.json: not valid JSON"},
        {"[]", "bad.json: a scene file is an object"},
        {"{\"objects\": [{\"components\": [{\"type\": \"Nope\"}]}]}",
         "bad.json: objects[0](?).components[0]: unknown type 'Nope'"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"sped\": 1}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).sped: unknown field"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"speed\": "
         "\"fast\"}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).speed: expected a number"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"count\": 1.5}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).count: expected a whole number"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"range\": [2, "
         "1]}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).range: max is below min"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"self\": "
         "\"#ghost\"}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).self: no object with id 'ghost' in this file"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"wall\": "
         "\"no/such\"}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).wall: missing template 'no/such'"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"mode\": "
         "\"Warp\"}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).mode: expected one of: Slow, Fast"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"mask\": "
         "[\"Sky\"]}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).mask: unknown layer \"Sky\""},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"next\": "
         "\"Nowhere\"}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).next: unknown scene 'Nowhere'"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"speed\": -1}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder): speed: must not be negative"},
        {"{\"objects\": [{\"name\": \"A\", \"layer\": \"Sky\"}]}",
         "bad.json: objects[0](A).layer: unknown layer"},
        {"{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}",
         "bad.json: objects[0](A).colour: unknown object key"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestHolder\", \"entries\": "
         "[{\"weigth\": 1}]}]}]}",
         "bad.json: objects[0](A).components[0](TestHolder).entries[0].weigth: unknown field"},
        {"{\"objects\": [{\"id\": \"x\"}, {\"id\": \"x\"}]}", "bad.json: objects[1](?).id: duplicate id 'x'"},
    };
    for (auto& c : cases) {
        // A new scene and error list for each row, so that nothing left by an earlier row can
        // satisfy the checks.
        Scene s;
        ContentErrors errors;
        LogCapture quiet;
        EXPECT_FALSE(SceneFile::BuildSceneFromText(s, c.text, "bad.json", errors)) << c.text;
        ASSERT_FALSE(errors.messages.empty()) << c.text;
        // rfind from position 0 can only match at the very start, so this asks whether the error
        // begins with the expected text. Further detail after it, such as a parser's own words, is
        // allowed.
        EXPECT_EQ(errors.messages[0].rfind(c.message, 0), 0u) << "got: " << errors.messages[0];
        // A refused file adds nothing, even when the fault comes late: in the last row the second
        // object is the bad one, and the first must not stay behind.
        EXPECT_TRUE(s.RootObjects().empty());
    }
}

TEST_F(PlatformContent, MissingSceneIsRefusedAndTheGameGoesOn) {
    LogCapture logs;
    EXPECT_EQ(world.Scenes().LoadSceneNow("scenes/does_not_exist"), nullptr);
    EXPECT_TRUE(
        logs.Has("scenes/does_not_exist.json: scene file not found, and no scene of the build list is named "
                 "'does_not_exist'"))
        << logs.Problems();
    // A refused single load leaves the running scene in place.
    world.Scenes().LoadSceneNow("First");
    // This request can fail only when it is carried out at the end of the frame, so the step has
    // to come before the checks.
    world.Scenes().LoadScene("scenes/does_not_exist");
    Step();
    ASSERT_EQ(world.Scenes().sceneCount(), 1);
    EXPECT_EQ(world.Scenes().GetActiveScene()->name, "First");
    // A path that climbs above the content roots resolves to nothing.
    EXPECT_EQ(Content::Get().Resolve("../etc/passwd"), std::nullopt);
}

namespace {
// Asks for a companion scene while it wakes, as a level's scene loader does.
class CompanionRequester : public Behaviour {
public:
    // Awake runs while Base is still being loaded, so the request arrives in the middle of that
    // load.
    void Awake() override { World::Current()->Scenes().LoadScene("Companion", LoadSceneMode::Additive); }
};
// Holds nothing; the seeker counts how many of these exist.
class CompanionMarker : public Behaviour {};
// Counts at its first Start what the companion holds.
class CompanionSeeker : public Behaviour {
public:
    // Stays -1 if Start never ran, which keeps that case apart from a Start that ran and found no
    // companion (0).
    int seenAtStart = -1;
    void Start() override { seenAtStart = int(FindObjectsOfType<CompanionMarker>().size()); }
};

class PlatformScenesNow : public coretest::CoreTest {
protected:
    void SetUp() override {
        coretest::CoreTest::SetUp();
        world.Scenes().SetBuildList({{"Base", "scenes/base"}, {"Companion", "scenes/companion"}});
        // Stands in for the file loader: the scene's name decides what it holds, and the paths in
        // the build list are never read. The root gets its components first and then passes to the
        // scene, which owns it from there on. Returning true reports that the scene was built.
        world.Scenes().SetBuilder([](Scene& s) {
            auto root = std::make_unique<SceneObject>(s.name + " Root");
            if (s.name == "Base") {
                root->AddComponent<CompanionRequester>();
                root->AddComponent<CompanionSeeker>();
            } else {
                root->AddComponent<CompanionMarker>();
            }
            s.AddRoot(std::move(root));
            return true;
        });
    }
};
}  // namespace

// Started directly (the command line's --scene), a level must come up exactly as when it is loaded in play:
// with its companion scenes there before the first Start.
TEST_F(PlatformScenesNow, AnImmediateLoadBringsTheScenesItAsksForBeforeTheFirstStart) {
    // Both rounds share one world. The second round's single load therefore also has to clear away
    // the two scenes of the first, or the counts at the end would be too high.
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "LoadSceneNow" : "LoadScene");
        if (direct) {
            ASSERT_NE(world.Scenes().LoadSceneNow("Base"), nullptr);
            // No frame has run yet: the immediate load has also carried out the request made
            // during it, and nothing is left waiting.
            EXPECT_EQ(world.Scenes().sceneCount(), 2);
            EXPECT_FALSE(world.Scenes().HasPendingLoads());
        } else {
            world.Scenes().LoadScene("Base");
        }
        Step();
        EXPECT_EQ(world.Scenes().GetActiveScene()->name, "Base");
        if (!direct) Step();  // a load in play happens at the frame's end; its Starts come in the next frame
        auto* seeker = world.FindObjectOfType<CompanionSeeker>();
        ASSERT_NE(seeker, nullptr);
        // Exactly one: the companion was there before the first Start, and it was neither loaded
        // twice nor left over from the round before.
        EXPECT_EQ(seeker->seenAtStart, 1);
        EXPECT_EQ(world.Scenes().sceneCount(), 2);
    }
}

TEST_F(PlatformScenesNow, RequestsMadeBeforeAnImmediateLoadWaitForTheFrameEnd) {
    // Asked for before the immediate load, so it does not belong to that load. Only the request
    // that Base makes while waking is carried out with it.
    world.Scenes().LoadScene("Companion", LoadSceneMode::Additive);
    ASSERT_NE(world.Scenes().LoadSceneNow("Base"), nullptr);
    EXPECT_EQ(world.Scenes().sceneCount(), 2);  // the base and the companion it asked for
    EXPECT_TRUE(world.Scenes().HasPendingLoads());
    Step();
    // The waiting request now adds a second Companion beside Base and its own, so the same scene
    // can be open twice.
    EXPECT_EQ(world.Scenes().sceneCount(), 3);
}

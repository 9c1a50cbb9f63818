/*
 * Drives a world frame by frame and compares the calls its behaviours receive with exact ordered
 * lists. Recorder components write each call to one Journal shared by the objects, so the order
 * between objects is tested as well as the order within one. Tests clear the Journal between
 * phases, and a list that spans phases is one where it was left alone on purpose. Activation shows
 * its calls at once, while Destroy needs a following Step before its effects can be checked.
 */
#include "support/CoreFixture.h"

using namespace eng;
using namespace coretest;

class PlatformDestroy : public coretest::CoreTest {};
class PlatformFind : public coretest::CoreTest {};
class PlatformLifecycle : public coretest::CoreTest {};

namespace {
// Overrides Update alone, so a frame has no late call to make on it.
class OnlyUpdate : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Inherits the counting Update and adds a LateUpdate, which makes it a type with more calls than
// the base it may be filed under.
class AlsoLate : public OnlyUpdate {
public:
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

// Returns a filtered copy and leaves the Journal as it is, in the same order. The text matches
// anywhere in an entry, so "A." drops "A.Update" and keeps "B.Start".
std::vector<std::string> Without(const std::string& call) {
    std::vector<std::string> r;
    for (auto& s : Journal())
        if (s.find(call) == std::string::npos) r.push_back(s);
    return r;
}
}  // namespace

TEST_F(PlatformLifecycle, FollowsTheFrameOrder) {
    auto* a = world.CreateObject("A");
    // A frame of 1/32 s covers 1.5625 fixed steps of 0.02 s, so the number of FixedUpdate entries
    // differs between frames and would upset an exact list.
    a->AddComponent<Recorder>()->recordFixed = false;
    // No frame has run yet: both calls come from adding the component to an active object.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    Journal().clear();
    Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
    Journal().clear();
    a->SetActive(false);
    a->SetActive(true);
    Destroy(a);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
    Step();
    // Still alive during the frame it was destroyed in; gone at its end.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate",
                                                   "A.OnDisable", "A.OnDestroy"}));
}

// The frame calls only the types that have code for a call, so each type must get exactly its own calls,
// also when a behaviour is attached under the record of its base type.
TEST_F(PlatformLifecycle, FrameCallsReachEveryTypeThatHasThem) {
    auto* o = world.CreateObject("O");
    auto* plain = o->AddComponent<OnlyUpdate>();
    auto* derived = o->AddComponent<AlsoLate>();
    // The record passed in is that of the base type, while the object is an AlsoLate; the cast
    // holds because it was made as one right here.
    auto* filed = static_cast<AlsoLate*>(
        o->AttachComponent(std::make_unique<AlsoLate>(), TypeRegistry::Of<OnlyUpdate>()));
    // Three frames tell the failures apart: a call made twice per frame would count 6, and one
    // missed for its type 0.
    Step(3);
    EXPECT_EQ(plain->updates, 3);
    EXPECT_EQ(derived->updates, 3);
    EXPECT_EQ(derived->lates, 3);
    EXPECT_EQ(filed->updates, 3);
    EXPECT_EQ(filed->lates, 3);
}

TEST_F(PlatformLifecycle, FixedStepsFollowTheAccumulator) {
    auto* a = world.CreateObject("A");
    a->AddComponent<Recorder>();
    Step(32);  // one second at 1/32 s with 0.02 s steps: 50 fixed steps
    int fixed = 0;
    for (auto& s : Journal()) fixed += s == "A.FixedUpdate";
    EXPECT_EQ(fixed, 50);
    Journal().clear();
    // With time scaled to 0 the fixed steps stop, but Update still runs once in each of the 10
    // frames.
    Time().timeScale = 0;
    Step(10);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.FixedUpdate"), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Update"), 10);
}

TEST_F(PlatformLifecycle, ObjectsMadeAndDestroyedMidFrame) {
    auto* a = world.CreateObject("A");
    auto* rec = a->AddComponent<Recorder>();
    rec->recordFixed = false;
    Step();
    Journal().clear();
    SceneObject* made = nullptr;
    // Runs within A's Update, so both new objects appear while the frame is already under way.
    rec->onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        made = world.CreateObject("B");
        made->AddComponent<Recorder>()->recordFixed = false;
        auto* c = world.CreateObject("C");
        c->AddComponent<Recorder>();
        Destroy(c);
    };
    Step();
    // B wakes at once but starts only next frame; C never starts and is destroyed at the end of the frame.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"A.Update", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                                        "A.LateUpdate", "C.OnDisable", "C.OnDestroy"}));
    Journal().clear();
    Step();
    EXPECT_EQ(Without("A."), (std::vector<std::string>{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(PlatformLifecycle, InactiveObjectsWakeWhenFirstActive) {
    auto* parent = world.CreateObject("P");
    // Deactivated before the child exists, so the child is inactive through its parent from the
    // start and its Awake is held back.
    parent->SetActive(false);
    auto* child = world.CreateObject("C", parent);
    child->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(Journal().empty());
    parent->SetActive(true);
    // No Step lies between: activating the parent wakes the child within the call itself.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    // Disabling a behaviour keeps its object's other parts running; re-enabling calls OnEnable only.
    Journal().clear();
    auto* r = child->GetComponent<Recorder>();
    r->SetEnabled(false);
    r->SetEnabled(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(PlatformLifecycle, DisableRunsChildrenFirst) {
    auto* p = world.CreateObject("P");
    p->AddComponent<Recorder>();
    auto* c = world.CreateObject("C", p);
    c->AddComponent<Recorder>();
    Journal().clear();
    p->SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnDisable", "P.OnDisable"}));
    Journal().clear();
    p->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));
    Journal().clear();
    Destroy(p);
    Step();
    // These recorders also log fixed steps, so the length of the frame's log is not spelled out
    // here. Only the last four entries belong to the destruction: the whole tree is disabled
    // before the first OnDestroy, children first in both passes.
    auto tail = std::vector<std::string>(Journal().end() - 4, Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
}

TEST_F(PlatformDestroy, LeavesNullHandles) {
    auto* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    Ref<SceneObject> obj(a);
    Ref<Recorder> beh(r);
    // The delay is 16 frames of 1/32 s, so the handles must still hold after 15.
    Destroy(a, 0.5f);
    Step(15);  // 0.46875 s
    EXPECT_TRUE(obj);
    Step(1);  // 0.5 s: destroyed at the end of this frame
    EXPECT_FALSE(obj);
    EXPECT_FALSE(beh);
    EXPECT_EQ(obj.Get(), nullptr);
    // A new object never answers to an old handle, even in a reused slot.
    auto* b = world.CreateObject("B");
    EXPECT_FALSE(obj);
    EXPECT_NE(obj.Get(), b);
}

TEST_F(PlatformDestroy, ABehaviourOnly) {
    auto* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> h(r);
    Destroy(r);
    Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a->activeSelf(), true);
}

TEST_F(PlatformFind, ObjectsOfTypeInStableOrder) {
    auto* a = world.CreateObject("A");
    a->AddComponent<Recorder>();
    auto* b = world.CreateObject("B");
    b->AddComponent<Recorder>();
    auto* c = world.CreateObject("C", a);
    c->AddComponent<Recorder>();
    b->SetActive(false);
    // A second scene shows that the search is not limited to the first one, and that its objects
    // come after those of the first.
    auto* other = world.CreateScene("Other");
    world.CreateObject("D", nullptr, other)->AddComponent<Recorder>();
    auto names = [](std::vector<Recorder*> v) {
        std::string s;
        for (auto* r : v) s += r->gameObject()->name;
        return s;
    };
    EXPECT_EQ(names(world.FindObjectsOfType<Recorder>()), "ACD");
    // Objects are listed parent before child, then the next root, then the next scene. C follows
    // its parent A although B was made earlier; by creation order this would be "ABCD".
    EXPECT_EQ(names(world.FindObjectsOfType<Recorder>(true)), "ACBD");
    // The order keys put behaviours in the same order; a template has none.
    std::vector<Recorder*> found = world.FindObjectsOfType<Recorder>(true);
    // Reversed to DBCA, so the sort has to restore the order from the keys alone.
    std::vector<Recorder*> shuffled(found.rbegin(), found.rend());
    std::sort(shuffled.begin(), shuffled.end(),
              [&](Recorder* x, Recorder* y) { return world.FindOrderKey(x) < world.FindOrderKey(y); });
    EXPECT_EQ(shuffled, found);
    // Built directly and not through the world, so it has no place in any scene and its key is
    // empty.
    SceneObject loose("Template");
    EXPECT_TRUE(world.FindOrderKey(loose.AddComponent<Recorder>()).empty());
    EXPECT_EQ(world.FindObjectOfType<Recorder>()->gameObject()->name, "A");
}

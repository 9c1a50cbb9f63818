#include <memory>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "support/CoreFixture.h"

using namespace eng;
using namespace coretest;

class PlatformClone : public coretest::CoreTest {};

namespace {
class Holder : public Behaviour {
public:
    Ref<SceneObject> inside;
    Ref<Holder> peer;
    Ref<SceneObject> outside;
    std::vector<Ref<SceneObject>> list;
    float speed = 1;
    int runtime = 0;  // not a field
    void Fields(FieldVisitor& v) override {
        v("inside", inside);
        v("peer", peer);
        v("outside", outside);
        v("list", list);
        v("speed", speed);
    }
};
}  // namespace

TEST_F(PlatformClone, RemapsReferencesIntoTheCopy) {
    // Build a template outside any scene.
    auto tmplRoot = std::make_unique<SceneObject>("Tile");
    auto child = std::make_unique<SceneObject>("Wall");
    SceneObject* wall = child.get();
    tmplRoot->AdoptChild(std::move(child));
    auto* h = tmplRoot->AddComponent<Holder>();
    auto* hw = wall->AddComponent<Holder>();
    SceneObject* outsider = world.CreateObject("Outsider");
    h->inside = wall;
    h->peer = hw;
    h->outside = outsider;
    h->list = {wall, outsider};
    h->speed = 7;
    h->runtime = 42;
    const SceneObject* tmpl = Content::Get().AddPrefab("test/holder", std::move(tmplRoot));

    SceneObject* clone = Instantiate(tmpl, Vec3{8, 0, 0}, Vec3{0, 0, 90});
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Tile(Clone)");
    EXPECT_EQ(clone->GetChild(0)->name, "Wall");
    auto* ch = clone->GetComponent<Holder>();
    EXPECT_EQ(ch->inside.Get(), clone->GetChild(0));
    EXPECT_EQ(ch->peer.Get(), clone->GetChild(0)->GetComponent<Holder>());
    EXPECT_EQ(ch->outside.Get(), outsider);
    EXPECT_EQ(ch->list[0].Get(), clone->GetChild(0));
    EXPECT_EQ(ch->list[1].Get(), outsider);
    EXPECT_EQ(ch->speed, 7);
    EXPECT_EQ(ch->runtime, 0);
    EXPECT_EQ(clone->position(), Vec3(8, 0, 0));
    EXPECT_EQ(clone->eulerAngles().z, 90);
    // The template is untouched and never woken.
    EXPECT_EQ(h->inside.Get(), wall);
    EXPECT_FALSE(h->HasAwakened());
    EXPECT_TRUE(ch->HasAwakened());
    // A clone under a parent keeps the given world transform.
    auto* chunk = world.CreateObject("Chunk");
    chunk->SetPosition({100, 0, 0});
    SceneObject* c2 = Instantiate(tmpl, Vec3{8, 8, 0}, Vec3{}, chunk);
    EXPECT_EQ(c2->Parent(), chunk);
    EXPECT_EQ(c2->position(), Vec3(8, 8, 0));
    Content::Get().Clear();
}

namespace {
// Runtime state of every sort beside one field; the constructor's values are not zeros, so that a clone that
// took zeros (or the original's values) shows.
class Runner : public Behaviour {
public:
    int limit = 3;  // the one field
    int count = 5;
    float timer = 0.5f;
    std::vector<int> seen{4};
    std::string label = "fresh";
    Ref<SceneObject> target;
    Vec2 heading{0, 1};
    void Fields(FieldVisitor& v) override { v("limit", limit); }
    void Awake() override {
        count = 100;
        timer = 9;
        seen.push_back(1);
        label = "running";
        target = gameObject();
        heading = {1, 0};
    }
};

void ExpectFresh(const Runner& r) {
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.timer, 0.5f);
    EXPECT_EQ(r.seen, std::vector<int>{4});
    EXPECT_EQ(r.label, "fresh");
    EXPECT_FALSE(r.target);
    EXPECT_EQ(r.heading, Vec2(0, 1));
}
}  // namespace

TEST_F(PlatformClone, RuntimeStateStartsAsTheConstructorMakesIt) {
    // A template whose undeclared members were changed by code, and a running object: neither passes them on.
    auto tmpl = std::make_unique<SceneObject>("Runner");
    auto* t = tmpl->AddComponent<Runner>();
    t->limit = 8;
    t->count = 9;
    t->timer = 2;
    t->seen = {1, 2, 3};
    t->label = "set by code";
    t->target = world.CreateObject("Elsewhere");
    t->heading = {-1, 0};
    std::unique_ptr<SceneObject> copy = World::CloneTree(tmpl.get());
    ASSERT_NE(copy->GetComponent<Runner>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Runner>()->limit, 8);
    ExpectFresh(*copy->GetComponent<Runner>());

    SceneObject* live = world.Instantiate(tmpl.get(), nullptr);
    ASSERT_EQ(live->GetComponent<Runner>()->count, 100);
    std::unique_ptr<SceneObject> ofLive = World::CloneTree(live);
    EXPECT_EQ(ofLive->GetComponent<Runner>()->limit, 8);
    ExpectFresh(*ofLive->GetComponent<Runner>());
    // Once in the scene the clone runs its own lifecycle from there.
    SceneObject* second = world.Instantiate(live, nullptr);
    EXPECT_EQ(second->GetComponent<Runner>()->target.Get(), second);
}

namespace {
enum class Mood { Calm, Wary, Panic };

class Palette : public Asset {};

// A nested struct: its declared fields are copied, its own runtime member is not.
struct Part {
    float weight = 1;
    Ref<SceneObject> at;
    int scratch = -1;  // not a field
    void Fields(FieldVisitor& v) {
        v("weight", weight);
        v("at", at);
    }
};

// One field of every kind a behaviour can declare.
class Every : public Behaviour {
public:
    float f = 0;
    int i = 0;
    bool b = false;
    std::string s;
    Vec2 v2;
    Vec3 v3;
    Color c;
    FloatRange fr;
    IntRange ir;
    SceneRef scene;
    LayerMask mask;
    Curve curve;
    Mood mood = Mood::Calm;
    Palette* palette = nullptr;
    Ref<SceneObject> inside, outside, gone;
    Ref<Every> peer, farPeer;
    std::vector<float> floats{1, 2, 3};
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<Ref<SceneObject>> refs;
    Part part;
    std::vector<Part> parts;
    void Fields(FieldVisitor& v) override {
        v("f", f);
        v("i", i);
        v("b", b);
        v("s", s);
        v("v2", v2);
        v("v3", v3);
        v("c", c);
        v("fr", fr);
        v("ir", ir);
        v("scene", scene);
        v("mask", mask);
        v("curve", curve);
        v.Enum("mood", mood, {"Calm", "Wary", "Panic"});
        v("palette", palette);
        v("inside", inside);
        v("outside", outside);
        v("gone", gone);
        v("peer", peer);
        v("farPeer", farPeer);
        v("floats", floats);
        v("flags", flags);
        v("names", names);
        v("refs", refs);
        v("part", part);
        v("parts", parts);
    }
};
}  // namespace

TEST_F(PlatformClone, CopiesEveryKindOfField) {
    static Palette palette;
    auto tmpl = std::make_unique<SceneObject>("Every");
    auto child = std::make_unique<SceneObject>("Inner");
    SceneObject* inner = child.get();
    tmpl->AdoptChild(std::move(child));
    auto* innerEvery = inner->AddComponent<Every>();
    SceneObject* outsider = world.CreateObject("Outsider");
    auto* outsideEvery = outsider->AddComponent<Every>();
    SceneObject* doomed = world.CreateObject("Doomed");

    auto* e = tmpl->AddComponent<Every>();
    e->f = 1.5f;
    e->i = -7;
    e->b = true;
    e->s = "a text longer than the short-string buffer of the library";
    e->v2 = {2, 3};
    e->v3 = {4, 5, 6};
    e->c = {0.1f, 0.2f, 0.3f, 0.4f};
    e->fr = {0.25f, 0.75f};
    e->ir = {2, 9};
    e->scene = {"Poolrooms", 3};
    e->mask = LayerMask::Only(5);
    e->curve = Curve::Linear(0, 1, 2, 3);
    e->mood = Mood::Panic;
    e->palette = &palette;
    e->inside = inner;
    e->outside = outsider;
    e->gone = doomed;
    e->peer = innerEvery;
    e->farPeer = outsideEvery;
    e->floats = {7};
    e->flags = {true, false, true};
    e->names = {"one", "two"};
    e->refs = {inner, outsider, nullptr};
    e->part = {2.5f, inner, 11};
    e->parts = {{3, outsider, 12}, {4, inner, 13}};
    e->SetEnabled(false);
    world.Destroy(doomed);
    Step();

    SceneObject* clone = world.Instantiate(tmpl.get(), nullptr);
    auto* c = clone->GetComponent<Every>();
    ASSERT_NE(c, nullptr);
    SceneObject* cloneInner = clone->GetChild(0);
    EXPECT_EQ(c->f, 1.5f);
    EXPECT_EQ(c->i, -7);
    EXPECT_TRUE(c->b);
    EXPECT_EQ(c->s, e->s);
    EXPECT_EQ(c->v2, Vec2(2, 3));
    EXPECT_EQ(c->v3, Vec3(4, 5, 6));
    EXPECT_EQ(c->c, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(c->fr.min, 0.25f);
    EXPECT_EQ(c->fr.max, 0.75f);
    EXPECT_EQ(c->ir.min, 2);
    EXPECT_EQ(c->ir.max, 9);
    EXPECT_EQ(c->scene.name, "Poolrooms");
    EXPECT_EQ(c->scene.buildIndex, 3);
    EXPECT_EQ(c->mask, LayerMask::Only(5));
    ASSERT_EQ(c->curve.Keys().size(), 2u);
    EXPECT_EQ(c->curve.Evaluate(1), e->curve.Evaluate(1));
    EXPECT_EQ(c->curve.Keys()[1].outTangent, e->curve.Keys()[1].outTangent);
    EXPECT_EQ(c->mood, Mood::Panic);
    EXPECT_EQ(c->palette, &palette);
    EXPECT_FALSE(c->enabled()) << "a disabled behaviour stays disabled";
    // References into the template lead into the clone, others keep their target, a dead one stays dead.
    EXPECT_EQ(c->inside.Get(), cloneInner);
    EXPECT_EQ(c->outside.Get(), outsider);
    EXPECT_FALSE(c->gone);
    EXPECT_EQ(c->peer.Get(), cloneInner->GetComponent<Every>());
    EXPECT_EQ(c->farPeer.Get(), outsideEvery);
    // Lists take the original's length (shorter than the constructor's list here) and its elements.
    EXPECT_EQ(c->floats, std::vector<float>{7});
    EXPECT_EQ(c->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(c->names, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(c->refs.size(), 3u);
    EXPECT_EQ(c->refs[0].Get(), cloneInner);
    EXPECT_EQ(c->refs[1].Get(), outsider);
    EXPECT_FALSE(c->refs[2]);
    // Nested structs, alone and in lists: declared fields copied and remapped, the rest as constructed.
    EXPECT_EQ(c->part.weight, 2.5f);
    EXPECT_EQ(c->part.at.Get(), cloneInner);
    EXPECT_EQ(c->part.scratch, -1);
    ASSERT_EQ(c->parts.size(), 2u);
    EXPECT_EQ(c->parts[0].weight, 3);
    EXPECT_EQ(c->parts[0].at.Get(), outsider);
    EXPECT_EQ(c->parts[1].at.Get(), cloneInner);
    EXPECT_EQ(c->parts[0].scratch, -1);
    EXPECT_EQ(c->parts[1].scratch, -1);
    // The template is as it was.
    EXPECT_EQ(e->inside.Get(), inner);
    EXPECT_EQ(e->parts[1].at.Get(), inner);
    EXPECT_EQ(e->names.size(), 2u);

    // An empty list empties the constructor's list.
    e->floats.clear();
    EXPECT_TRUE(World::CloneTree(tmpl.get())->GetComponent<Every>()->floats.empty());
}

namespace {
// Keeps a value that content does not set and a copy must carry: the clone hook brings it over.
class Serial : public Behaviour {
public:
    int step = 1;     // field
    int counted = 0;  // not a field; each copy counts on from its original
    void Fields(FieldVisitor& v) override { v("step", step); }
    void OnCloned(const Behaviour& source) override {
        counted = static_cast<const Serial&>(source).counted + step;
    }
};

// Declares its list through a temporary, as names, and rebuilds the member from them (as the scene loader's
// companion list does): a copy must take values, not places.
class ByName : public Behaviour {
public:
    std::vector<SceneRef> scenes;
    void Fields(FieldVisitor& v) override {
        std::vector<std::string> names;
        for (auto& r : scenes) names.push_back(r.name);
        v("scenes", names);
        scenes.clear();
        for (auto& n : names) scenes.push_back({n, int(n.size())});
    }
};

// A faulty declaration: what it declares depends on a member that is not a field.
class Moody : public Behaviour {
public:
    bool more = false;  // not a field
    float a = 0, b = 0;
    void Fields(FieldVisitor& v) override {
        v("a", a);
        if (more) v("b", b);
    }
};
}  // namespace

TEST_F(PlatformClone, TypesWithSpecialNeedsStillClone) {
    auto tmpl = std::make_unique<SceneObject>("Special");
    auto* serial = tmpl->AddComponent<Serial>();
    serial->step = 2;
    serial->counted = 40;
    auto* byName = tmpl->AddComponent<ByName>();
    byName->scenes = {{"scenes/levels/fun/companion_with_a_long_path", 0}, {"End", 0}};
    std::unique_ptr<SceneObject> copy = World::CloneTree(tmpl.get());
    EXPECT_EQ(copy->GetComponent<Serial>()->counted, 42);
    const auto& scenes = copy->GetComponent<ByName>()->scenes;
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].name, "scenes/levels/fun/companion_with_a_long_path");
    EXPECT_EQ(scenes[1].name, "End");
    EXPECT_EQ(scenes[1].buildIndex, 3);

    // Fields that differ between the original and a new one: an error naming the object, what matched is
    // copied, nothing more is written.
    LogCapture log;
    auto odd = std::make_unique<SceneObject>("Odd");
    auto* m = odd->AddComponent<Moody>();
    m->a = 1;
    m->b = 2;
    m->more = true;
    std::unique_ptr<SceneObject> oddCopy = World::CloneTree(odd.get());
    const Moody* mc = oddCopy->GetComponent<Moody>();
    EXPECT_EQ(mc->a, 1);
    EXPECT_EQ(mc->b, 0);
    EXPECT_EQ(
        log.Count(LogLevel::Error,
                  "Cloning Odd: the copy declares other fields than its original (at the end of its fields)"),
        1)
        << log.Problems();
}

// Folding: the foldable children of an inactive object are freed and made again as they were, in their
// places, with their names, transforms, schedules and watchers; nothing hears of it; the rest stays.
#include <memory>

#include "platform/core/Fold.h"
#include "platform/core/TransformWatcher.h"
#include "platform/core/TypeInfo.h"
#include "support/CoreFixture.h"

using namespace eng;
using namespace coretest;

namespace {

// Counts on a repeating call (suspended or not) and keeps a number that is not an editor field.
class Ticker : public Behaviour {
public:
    int step = 1;  // editor field
    int* ticks = nullptr;
    int kept = 0;        // run-time state, kept through folding
    bool sleep = false;  // editor field
    void Fields(FieldVisitor& v) override {
        v("step", step);
        v("sleep", sleep);
    }
    void Start() override {
        InvokeRepeating(
            "Tick", [this] { *ticks += step; }, 0.5f, 1.0f);
        if (sleep) SuspendInvoke("Tick");
    }
    bool Foldable(const Behaviour& source) const override {
        return static_cast<const Ticker&>(source).step == step;
    }
    void SaveFolded(FoldWriter& w) const override {
        w.Put(kept);
        w.Put(ticks);
        SaveInvoke("Tick", w);
    }
    void RestoreFolded(FoldReader& r) override {
        kept = r.Get<int>();
        ticks = r.Get<int*>();
        RestoreInvoke(
            "Tick", [this] { *ticks += step; }, r);
    }
};

class Plain : public Behaviour {};  // not foldable

class Watcher : public TransformWatcher {
public:
    int moved = 0, gone = 0;
    void TransformChanged(SceneObject*) override { ++moved; }
    void WatchedDestroyed(SceneObject*) override { ++gone; }
};

class PlatformFold : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Register<Ticker>("FoldTicker");
        TypeRegistry::Get().Register<Plain>("FoldPlain");
        // A template: a bare point, two tickers (one asleep), a plain child and a ticker with a child.
        tmpl = std::make_unique<SceneObject>("Tile");
        auto add = [&](const char* name, Vec3 at) {
            auto c = std::make_unique<SceneObject>(name);
            c->SetLocalPosition(at);
            SceneObject* raw = c.get();
            tmpl->AdoptChild(std::move(c));
            return raw;
        };
        add("Point", {0, 8, 0});
        add("Left", {-4, 0, 0})->AddComponent<Ticker>();
        add("Right", {4, 0, 0})->AddComponent<Ticker>()->sleep = true;
        add("Odd", {0, -4, 0})->AddComponent<Plain>();
        SceneObject* parent = add("Parent", {0, 4, 0});
        parent->AddComponent<Ticker>();
        auto leaf = std::make_unique<SceneObject>("Leaf");
        parent->AdoptChild(std::move(leaf));
    }
    std::unique_ptr<SceneObject> tmpl;
};

TEST_F(PlatformFold, ChildrenComeBackAsTheyWere) {
    int ticks = 0;
    SceneObject* chunk = world.CreateObject("Chunk");
    SceneObject* tile = world.Instantiate(tmpl.get(), {16, 0, 0}, {0, 0, 90}, chunk);
    for (size_t i = 0; i < tile->ChildCount(); ++i)
        if (auto* t = tile->GetChild(i)->GetComponent<Ticker>()) t->ticks = &ticks;
    SceneObject* left = tile->Find("Left");
    left->SetLocalPosition({-3, 1, 0});  // moved since it was made
    left->GetComponent<Ticker>()->kept = 7;
    Watcher w;
    left->AddTransformWatcher(&w, tile);
    Step(24);                 // 0.75 s: Left has ticked once, Right sleeps
    EXPECT_EQ(ticks, 1 + 1);  // Left and Parent
    const Vec3 leftAt = left->position();

    chunk->SetActive(false);
    Ref<SceneObject> before = left;
    FoldedChildren folded;
    ASSERT_EQ(world.FoldChildren(tile, folded),
              2);  // Left and Right: the point is bare, Odd is plain, Parent has a child
    EXPECT_EQ(tile->ChildCount(), 3u);
    EXPECT_EQ(w.gone, 0);  // nobody hears of it
    EXPECT_EQ(world.FoldChildren(tile, folded), 0) << "one fold at a time";
    Step(64);  // two seconds folded: no ticks from the folded, none from the inactive
    EXPECT_EQ(ticks, 2);

    world.UnfoldChildren(tile, folded);
    EXPECT_TRUE(folded.empty());
    ASSERT_EQ(tile->ChildCount(), 5u);
    const char* order[] = {"Point", "Left", "Right", "Odd", "Parent"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(tile->GetChild(i)->name, order[i]);
    SceneObject* back = tile->Find("Left");
    EXPECT_FALSE(before) << "a new object";
    EXPECT_EQ(back->position(), leftAt);
    EXPECT_EQ(back->GetComponent<Ticker>()->kept, 7);
    EXPECT_FALSE(back->activeInHierarchy());
    EXPECT_EQ(back->Source(), tmpl->Find("Left"));
    back->SetLocalPosition({-2, 1, 0});
    EXPECT_EQ(w.moved, 1) << "the watcher hears of the unfolded node";

    chunk->SetActive(true);
    Step(32);  // a second active: the schedules go on where they were, the sleeper sleeps
    EXPECT_EQ(ticks, 2 + 1 + 1);
    EXPECT_TRUE(tile->Find("Right")->GetComponent<Ticker>()->IsInvoking("Tick"));
}

}  // namespace

/*
 * Checks that instantiating a template copies its object tree and points references at the right
 * objects: those inside the template move to the copy, those outside it stay. A prefab is built by
 * hand, given to Content, cloned without and then with a parent, and cleared at the end.
 */
#include "CoreFixture.h"
#include "platform/content/Content.h"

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
    // Left out of Fields, so the clone has 0 here although the template holds 42.
    NoCopy<int> runtime;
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
    // Taken before the move, since child is empty once AdoptChild owns the object.
    SceneObject* wall = child.get();
    tmplRoot->AdoptChild(std::move(child));
    auto* h = tmplRoot->AddComponent<Holder>();
    auto* hw = wall->AddComponent<Holder>();
    SceneObject* outsider = world.CreateObject("Outsider");
    h->inside = wall;
    h->peer = hw;
    h->outside = outsider;
    // One inner and one outer target, so remapping is checked per element.
    h->list = {wall, outsider};
    h->speed = 7;
    h->runtime.value = 42;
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
    EXPECT_EQ(ch->runtime.value, 0);
    EXPECT_EQ(clone->position(), Vec3(8, 0, 0));
    EXPECT_EQ(clone->eulerAngles().z, 90);
    // The template is untouched and never woken.
    EXPECT_EQ(h->inside.Get(), wall);
    EXPECT_FALSE(h->HasAwakened());
    EXPECT_TRUE(ch->HasAwakened());
    // A clone under a parent keeps the given world transform.
    auto* chunk = world.CreateObject("Chunk");
    chunk->SetPosition({100, 0, 0});
    // World x 8 under a parent at x 100 means a local x of -92, so a clone that took the position
    // as local would end up at 108.
    SceneObject* c2 = Instantiate(tmpl, Vec3{8, 8, 0}, Vec3{}, chunk);
    EXPECT_EQ(c2->Parent(), chunk);
    EXPECT_EQ(c2->position(), Vec3(8, 8, 0));
    Content::Get().Clear();
}

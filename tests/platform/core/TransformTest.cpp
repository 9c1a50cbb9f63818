/*
 * Checks how position, rotation, scale and parenting combine along a chain of scene objects, who
 * is told of a change, and how lookups walk the tree. Each test builds a small hierarchy, changes
 * one node and reads the effect on its descendants. Exact comparison is used where quarter turns
 * must add no rounding, and a tolerance where a position is worked out again under a rotated
 * parent.
 */
#include "platform/core/TransformWatcher.h"
#include "support/CoreFixture.h"

using namespace eng;
using namespace coretest;

class PlatformTransform : public coretest::CoreTest {};

namespace {
// Both the watcher and the behaviour whose life bounds the watching, which is why it is passed
// twice when added.
class MoveLog : public Behaviour, public TransformWatcher {
public:
    std::vector<std::string> moved;
    void TransformChanged(SceneObject* node) override { moved.push_back(node->name); }
};
}  // namespace

// A watcher hears every change of a watched node's world transform, its ancestors' included, once per change
// however often it was added, and nothing once removed or once its owner is gone.
TEST_F(PlatformTransform, WatchersHearEveryChangeOfTheirNodes) {
    auto* chunk = world.CreateObject("Chunk");
    auto* tile = world.CreateObject("Tile");
    auto* point = world.CreateObject("Point", tile);
    auto* log = world.CreateObject("Log")->AddComponent<MoveLog>();
    tile->AddTransformWatcher(log, log);
    tile->AddTransformWatcher(log, log);
    point->AddTransformWatcher(log, log);
    tile->SetPosition({8, 0, 0});
    point->SetLocalEulerAngles({0, 0, 90});
    tile->SetParent(chunk);
    chunk->SetLocalScale({2, 2, 1});
    // By step: moving Tile tells Tile and Point, turning Point tells Point, and the new parent and
    // then the parent's scale tell Tile and Point again. Chunk has no watcher, so its own name is
    // missing.
    EXPECT_EQ(log->moved,
              (std::vector<std::string>{"Tile", "Point", "Point", "Tile", "Point", "Tile", "Point"}));
    log->moved.clear();
    point->RemoveTransformWatcher(log);
    tile->SetPosition({0, 0, 0});
    EXPECT_EQ(log->moved, (std::vector<std::string>{"Tile"}));
    // The Step is needed, as the owner lives on until the end of the frame.
    Destroy(log->gameObject());
    Step();
    tile->SetPosition({8, 8, 0});  // the owner is gone: nobody to tell
}

TEST_F(PlatformTransform, QuarterTurnsStayExact) {
    auto* tile = world.CreateObject("Tile");
    auto* cp = world.CreateObject("CP", tile);
    cp->SetLocalPosition({0, 8, 0});
    tile->SetPosition({16, 24, 0});
    // Each turn starts from the angle read back, so any rounding would pile up over the loop.
    for (int i = 0; i < 1001; ++i) tile->SetEulerAngles({0, 0, tile->eulerAngles().z + 90});
    // 1001 quarter turns = 250 full turns and one more.
    EXPECT_EQ(tile->eulerAngles().z, 90.0f);
    // A quarter turn takes the local (0, 8) to (-8, 0); adding (16, 24) gives (8, 24).
    EXPECT_EQ(cp->position(), Vec3(8, 24, 0));
    EXPECT_EQ(cp->up(), Vec3(-1, 0, 0));
}

TEST_F(PlatformTransform, SetParentKeepsTheWorldPosition) {
    auto* chunk = world.CreateObject("Chunk");
    chunk->SetPosition({16, 0, 0});
    chunk->SetEulerAngles({0, 0, 90});
    auto* tile = world.CreateObject("Tile");
    tile->SetPosition({8, 8, 0});
    tile->SetEulerAngles({0, 0, 180});
    tile->SetParent(chunk);
    EXPECT_NEAR(tile->position().x, 8, 1e-5);
    EXPECT_NEAR(tile->position().y, 8, 1e-5);
    EXPECT_EQ(tile->eulerAngles().z, 180);
    // The world angle of 180 is kept, so the local one is 180 - 90.
    EXPECT_EQ(tile->localEulerAngles().z, 90);
    tile->SetParent(nullptr, false);
    EXPECT_EQ(tile->Parent(), nullptr);
    EXPECT_EQ(scene->RootObjects().size(), 2u);
}

TEST_F(PlatformTransform, LookupsByParentAndChildren) {
    auto* root = world.CreateObject("Root");
    auto* mid = world.CreateObject("Mid", root);
    auto* leaf = world.CreateObject("Leaf", mid);
    root->AddComponent<Recorder>();
    leaf->AddComponent<Recorder>();
    // Leaf keeps its own active flag but is now inactive through Mid; Root stays active.
    mid->SetActive(false);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(),
              root->GetComponent<Recorder>());  // inactive passed over
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), leaf->GetComponent<Recorder>());
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The path starts below Root, and inactive objects on it are still found.
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    EXPECT_TRUE(leaf->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(leaf));
}

// The item spawner: the ring around the player (24.9 vs 25, colliders reaching into the disc), plain tiles
// only, the chunk counts that make attempts, and where and how an item is placed.
#include <set>

#include "ItemsFixture.h"
#include "streaming/TileLoader.h"

using namespace itemtest;

namespace {

class ItemsSpawner : public ItemsTest {
protected:
    game::ItemSpawner* MakeSpawner() {
        SceneObject* o = world.CreateObject("Item Spawner");
        o->SetActive(false);
        auto* s = o->AddComponent<game::ItemSpawner>();
        s->possibleItems = {AlmondWaterTemplate()};
        o->SetActive(true);
        spawner = s;
        return s;
    }
    bool IsCandidate(const game::TilePrefab* tile) {
        for (eng::Collider2D* c : spawner->CandidateTiles())
            if (c->gameObject() == tile->gameObject()) return true;
        return false;
    }
    std::vector<game::ItemAlmondWater*> Items() {
        return world.FindObjectsOfType<game::ItemAlmondWater>(true);
    }
    game::ItemSpawner* spawner = nullptr;
};

struct RingCase {
    float distance;  // of the tile's centre from the player
    float size;      // edge of the tile's box
    bool chosen;
};

class ItemsSpawnerRing : public ItemsSpawner, public ::testing::WithParamInterface<RingCase> {};

TEST_P(ItemsSpawnerRing, TileQualifiesByItsCentreAndItsCollider) {
    const RingCase c = GetParam();
    MakePlayer({3, -2});
    MakeSpawner();
    // The same distance along a diagonal and along an axis.
    const float d = c.distance / std::sqrt(2.0f);
    game::TilePrefab* onAxis = AddTile({3 + c.distance, -2}, c.size);
    EXPECT_EQ(IsCandidate(onAxis), c.chosen) << "axis";
    if (c.distance < 39) {  // a box's corner reaches further in along a diagonal
        game::TilePrefab* diagonal = AddTile({3 - d, -2 - d}, c.size);
        EXPECT_EQ(IsCandidate(diagonal), c.chosen) << "diagonal";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemsSpawnerRing,
                         ::testing::Values(RingCase{24.9f, 1, false}, RingCase{25, 1, true},
                                           RingCase{0, 1, false}, RingCase{39.4f, 1, true},
                                           // outside the disc, but its box reaches into it
                                           RingCase{40.3f, 1, true}, RingCase{43, 7.5f, true},
                                           RingCase{40.6f, 1, false}, RingCase{47, 7.5f, false}));

TEST_F(ItemsSpawner, OnlyPlainTilesAreCandidates) {
    MakePlayer();
    MakeSpawner();
    game::TilePrefab* plain = AddTile({30, 0});
    game::TilePrefab* group = AddTile({0, 30}, 7.5f, true, "YH Great Hall(Clone)");
    SceneObject* wall = world.CreateObject("Wall");
    wall->SetPosition({-30, 0});
    wall->AddComponent<eng::BoxCollider2D>()->size = {8, 1};
    // A tile whose TilePrefab sits on a parent, not on the collider's object, does not count either.
    SceneObject* holder = world.CreateObject("Holder");
    holder->AddComponent<game::TilePrefab>();
    SceneObject* child = world.CreateObject("Floor", holder);
    child->SetPosition({0, -30});
    child->AddComponent<eng::BoxCollider2D>()->isTrigger = true;
    eng::Physics2D::SyncTransforms();
    std::vector<eng::Collider2D*> c = spawner->CandidateTiles();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->gameObject(), plain->gameObject());
    EXPECT_FALSE(IsCandidate(group));
    EXPECT_TRUE(eng::Physics2D::queriesHitTriggers);  // restored after the query
}

TEST_F(ItemsSpawner, QueryFindsTriggerTilesEvenWhenTriggersAreOffForOthers) {
    MakePlayer();
    MakeSpawner();
    AddTile({30, 0});
    eng::Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(spawner->CandidateTiles().size(), 1u);
    EXPECT_FALSE(eng::Physics2D::queriesHitTriggers);
}

TEST_F(ItemsSpawner, NoQualifyingTilePlacesNothing) {
    MakePlayer();
    MakeSpawner();
    AddTile({10, 0});
    AddTile({30, 0}, 7.5f, true);
    spawner->SpawnItem();
    Step();
    EXPECT_TRUE(Items().empty());
}

TEST_F(ItemsSpawner, ItemGoesOnARandomCandidateAsARootTurnedAtRandom) {
    MakePlayer();
    MakeSpawner();
    SceneObject* second = AlmondWaterTemplate();
    auto other = std::make_unique<SceneObject>("Other Item");
    other->AddComponent<game::ItemAlmondWater>();
    spawner->possibleItems.push_back(other.get());
    templates.push_back(std::move(other));
    std::set<std::pair<float, float>> tiles = {{30, 0}, {0, -30}, {-26, 20}};
    for (auto [x, y] : tiles) AddTile({x, y});
    std::set<std::pair<float, float>> used;
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) spawner->SpawnItem();
    for (game::ItemAlmondWater* item : Items()) {
        SceneObject* o = item->gameObject();
        EXPECT_EQ(o->Parent(), nullptr);
        used.insert({o->position().x, o->position().y});
        names.insert(o->name);
        const float z = o->eulerAngles().z;
        EXPECT_GE(z, 0.0f);
        EXPECT_LT(z, 360.0f);
    }
    EXPECT_EQ(Items().size(), 40u);
    EXPECT_EQ(used, tiles);
    EXPECT_EQ(names, (std::set<std::string>{second->name + "(Clone)", "Other Item(Clone)"}));
}

// On a tile grouped into a chunk, the item goes under the chunk, where the tile is, and sleeps with it.
TEST_F(ItemsSpawner, ItemOnAChunkedTileSleepsWithTheChunk) {
    MakePlayer();
    MakeSpawner();
    SceneObject* chunk = world.CreateObject("(32.00, 0.00)");
    chunk->SetPosition({32, 0, 0});
    game::TilePrefab* tile = AddTile({30, 0});
    tile->gameObject()->SetParent(chunk, true);
    spawner->SpawnItem();
    ASSERT_EQ(Items().size(), 1u);
    SceneObject* item = Items().front()->gameObject();
    EXPECT_EQ(item->Parent(), chunk);
    EXPECT_EQ(item->position(), tile->gameObject()->position());
    chunk->SetActive(false);
    EXPECT_FALSE(item->activeInHierarchy());
}

// Counts the placements the chunk announcements ask for.
class CountingSpawner : public game::ItemSpawner {
public:
    std::vector<int>* calls = nullptr;
    game::TileLoader* loader = nullptr;
    void SpawnItem() override { calls->push_back(int(loader->chunks.size())); }
};

struct ChunkCase {
    int every;
    std::vector<int> attempts;  // chunk counts among the nine start chunks
};

class ItemsSpawnerChunks : public ItemsSpawner, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ItemsSpawnerChunks, NineStartChunksMakeTheAttemptsOfTheirMultiples) {
    MakePlayer();
    SceneObject* l = world.CreateObject("Tile Loader");
    l->SetActive(false);
    auto* loader = l->AddComponent<game::TileLoader>();
    loader->player = player;
    l->SetActive(true);
    std::vector<int> calls;
    SceneObject* o = world.CreateObject("Item Spawner");
    o->SetActive(false);
    auto* s = o->AddComponent<CountingSpawner>();
    s->calls = &calls;
    s->loader = loader;
    s->spawnItemEveryXChunks = GetParam().every;
    o->SetActive(true);
    Step();
    ASSERT_EQ(loader->chunks.size(), 9u);
    EXPECT_EQ(calls, GetParam().attempts);
    // Switched off, it hears no more chunks.
    o->SetActive(false);
    loader->AddChunk({160, 160});
    EXPECT_EQ(calls, GetParam().attempts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemsSpawnerChunks,
                         ::testing::Values(ChunkCase{2, {2, 4, 6, 8}},
                                           ChunkCase{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, ChunkCase{3, {3, 6, 9}},
                                           ChunkCase{10, {}}, ChunkCase{0, {}}, ChunkCase{-2, {}}));

}  // namespace

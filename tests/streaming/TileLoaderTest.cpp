// Chunk streaming: the grid, the start block, grouping tiles, the player's chunk and the active disc.
#include <cmath>

#include "streaming/ChunkGrid.h"
#include "support/MazeFixture.h"

using namespace game;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Drives a TileLoader in a test world. A test calls Loader() first, since the other helpers read
// the loader it stores, and the first Step() then lets the streamer start. What a test does
// between the two, such as adding chunks, is what the start finds in place.
class StreamingChunks : public mazetest::MazeTest {
protected:
    // A streamer with its player (at `at`), not started yet.
    TileLoader* Loader(Vec2 at = {0, 0}) {
        player = world.CreateObject("Player");
        player->SetPosition(Vec3(at.x, at.y, 0));
        loader = world.CreateObject("Loader")->AddComponent<TileLoader>();
        loader->player = player;
        // Subscribed before the first step, so the chunks made by the start are recorded too. The
        // number is a running count: the start gives 1 to 9, the next new chunk 10.
        loader->ChunkSpawned.Subscribe([this](int n) { announced.push_back(n); });
        return loader;
    }
    std::vector<std::string> ChunkNames() const {
        std::vector<std::string> n;
        for (auto& c : loader->chunks) n.push_back(c->name);
        return n;
    }
    int ActiveCount() const {
        int n = 0;
        for (auto& c : loader->chunks) n += c->activeSelf();
        return n;
    }
    SceneObject* player = nullptr;
    TileLoader* loader = nullptr;
    std::vector<int> announced;
};
class StreamingGrid : public ::testing::Test {};

// The centre is the coordinate divided by the chunk size, rounded, and scaled back. Exact halves
// go to the even neighbour: 24 / 16 = 1.5 gives 2, so 32, and 40 / 16 = 2.5 also gives 2, so 32
// again. Rounding halves away from zero would put 8 in chunk 16 and 40 in chunk 48.
TEST_F(StreamingGrid, CentresRoundHalvesToEven) {
    struct Case {
        float x, centre;
    };
    for (Case k : {Case{8, 0},
                   {24, 32},
                   {-8, 0},
                   {40, 32},
                   {-24, -32},
                   {7.99f, 0},
                   {8.01f, 16},
                   {72, 64},
                   {88, 96},
                   {0, 0},
                   {-0.01f, 0}}) {
        Vec2 c = ChunkCentre({k.x, k.x}, 16);
        EXPECT_EQ(c.x, k.centre) << k.x;
        EXPECT_EQ(c.y, k.centre) << k.x;
    }
    EXPECT_EQ(ChunkName({16, -16}), "(16.00, -16.00)");
    EXPECT_EQ(ChunkName(ChunkCentre({-8, -8}, 16)), "(0.00, 0.00)");  // never "-0.00"
}

TEST_F(StreamingChunks, StartMakesTheNineChunksAroundTheOrigin) {
    Loader();
    Step();
    // Four chunk diagonals plus a small margin: 4 * sqrt(2 * 16 * 16) + 0.01 = 90.5197.
    EXPECT_FLOAT_EQ(loader->chunkSizeHypotenuse, 90.51967f);
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Rows run from the highest y down, each from west to east, which puts the origin's chunk at
    // index 4. Order matters because chunks are searched first to last.
    std::vector<std::string> want = {"(-16.00, 16.00)",  "(0.00, 16.00)",  "(16.00, 16.00)",
                                     "(-16.00, 0.00)",   "(0.00, 0.00)",   "(16.00, 0.00)",
                                     "(-16.00, -16.00)", "(0.00, -16.00)", "(16.00, -16.00)"};
    EXPECT_EQ(ChunkNames(), want);
    EXPECT_EQ(loader->currentChunkComparison.Get(), loader->chunks[4].Get());
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Player went to undiscovered chunk; creating new chunk."), 0);
}

TEST_F(StreamingChunks, StartSkipsChunksThatExist) {
    Loader();
    loader->AddChunk({16, 16});       // made for a tile placed before the start
    loader->AddChunk({16.005f, 16});  // within 0.01: nothing
    Step();
    // The chunk added by hand was announced as 1 and the start made only the eight others, 2 to 9.
    // A second one at (16, 16) would have brought a 10.
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(loader->chunks.size(), 9u);
    EXPECT_EQ(loader->chunks[0]->name, "(16.00, 16.00)");
}

TEST_F(StreamingChunks, TilesGoUnderTheirChunk) {
    Loader();
    Step();
    struct Case {
        Vec2 at;
        const char* chunk;
    };
    // By the rounding rule, (8, 8) falls in a chunk the start made, while 40 / 16 = 2.5 gives 32
    // and -24 / 16 = -1.5 gives -32, both outside the first nine, so those chunks are made on
    // demand.
    for (Case k :
         {Case{{8, 8}, "(0.00, 0.00)"}, Case{{40, 8}, "(32.00, 0.00)"}, Case{{-24, 24}, "(-32.00, 32.00)"}}) {
        TilePrefab* t = PlacedTile("T", k.at);
        loader->AddTileToChunk(t);
        ASSERT_NE(t->gameObject()->Parent(), nullptr);
        EXPECT_EQ(t->gameObject()->Parent()->name, k.chunk);
        // Going under a chunk must not move the tile: the one at (40, 8) still reads (40, 8) below
        // a parent centred on (32, 0).
        EXPECT_EQ(t->gameObject()->position(), Vec3(k.at.x, k.at.y, 0));
    }
    EXPECT_EQ(announced.size(), 11u);  // two chunks made for tiles
    EXPECT_EQ(announced.back(), 11);
}

TEST_F(StreamingChunks, PlayerInAnUndiscoveredChunk) {
    Loader();
    Step();
    loader->AddChunk({256, 0});  // far from the player: starts active and stays so until the player moves on
    Step(3);
    EXPECT_TRUE(loader->FindChunkLinear({256, 0})->activeSelf());
    // 200 / 16 = 12.5 rounds to 12, so the player's chunk is centred on 192. From there the origin
    // is 192 away, beyond the reach of 90.52, and (256, 0) only 64.
    player->SetPosition(Vec3(200, 0, 0));
    Step();
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Player went to undiscovered chunk; creating new chunk."), 1);
    SceneObject* here = loader->FindChunkLinear({192, 0});
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(loader->currentChunkComparison.Get(), here);
    EXPECT_FALSE(loader->FindChunkLinear({0, 0})->activeSelf());  // updated in the same frame
    EXPECT_TRUE(loader->FindChunkLinear({256, 0})->activeSelf());
}

// The player's chunk is the first one of `chunks` at its centre, also after the list changed from outside.
TEST_F(StreamingChunks, PlayerChunkFollowsTheList) {
    Loader();
    Step();
    SceneObject* home = loader->CurrentPlayerChunk();
    EXPECT_EQ(home, loader->FindChunkLinear({0, 0}));
    // The list is edited directly, without AddChunk. Home moves from index 4 to 0, and index 4 now
    // holds (16, -16), so a remembered position would give the wrong chunk.
    loader->chunks.erase(loader->chunks.begin(), loader->chunks.begin() + 4);  // home now comes first
    EXPECT_EQ(loader->CurrentPlayerChunk(), home);
    loader->chunks.clear();
    // Asking for the player's chunk makes one when the list has none, so this call itself adds the
    // chunk and logs the message counted below.
    EXPECT_NE(loader->CurrentPlayerChunk(), home);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Player went to undiscovered chunk; creating new chunk."), 1);
    EXPECT_EQ(loader->chunks.size(), 1u);
}

// The reach of 90.52 is 5.66 chunks, so a chunk i, j steps away is active when i * i + j * j is at
// most 32, which holds for 101 grid points. (4, 4) lies right on the edge at 90.51 and (5, 3),
// with 34, is out.
TEST_F(StreamingChunks, ActiveChunksFormADiscOf101) {
    Loader();
    Step();
    for (int i = -7; i <= 7; ++i)
        for (int j = -7; j <= 7; ++j) loader->AddChunk({float(i) * 16, float(j) * 16});
    // Added chunks start active and the player has not changed chunk, so the active set is worked
    // out by hand here.
    loader->LoadChunks();
    EXPECT_EQ(ActiveCount(), 101);
    // di shifts the column, so that i, j can be given relative to the player's new chunk:
    // active(5, 2, 1) looks at column 6.
    auto active = [&](int i, int j, int di = 0) {
        return loader->FindChunkLinear({float(i + di) * 16, float(j) * 16})->activeSelf();
    };
    EXPECT_TRUE(active(4, 4));
    EXPECT_TRUE(active(5, 2));
    EXPECT_TRUE(active(5, 0));
    EXPECT_FALSE(active(5, 3));
    EXPECT_FALSE(active(6, 0));
    // One chunk east: (-5, 3) from the new chunk turns off, (5, 2) turns on.
    EXPECT_TRUE(active(-5, 3, 1));
    EXPECT_FALSE(active(5, 2, 1));
    player->SetPosition(Vec3(16, 0, 0));
    Step();
    EXPECT_FALSE(active(-5, 3, 1));
    EXPECT_TRUE(active(5, 2, 1));
    EXPECT_EQ(ActiveCount(), 101);
}

// The active set follows the rule at every reach, from none to wider than the maze, with chunks off the grid
// too; the streamer looks only at chunks near or active, and finds what the plain rule finds.
TEST_F(StreamingChunks, ReachOfAnySizeActivatesTheChunksWithinIt) {
    Loader();
    Step();
    for (int i = -9; i <= 9; ++i)
        for (int j = -9; j <= 9; ++j) loader->AddChunk({float(i) * 16, float(j) * 16});
    loader->AddChunk({37.5f, -21.25f});  // off the grid
    for (float reach : {0.0f, 0.5f, 4.0f, 7.5f, 1e6f}) {
        SCOPED_TRACE(testing::Message() << "reach " << reach);
        loader->renderDistance = reach;
        // Both values are set, by the formula that gives 90.5197 for a reach of 4. A reach of 0
        // leaves 0.01, just enough for the player's own chunk.
        loader->chunkSizeHypotenuse = reach * std::sqrt(2.0f * 16 * 16) + 0.01f;
        for (Vec2 at : {Vec2(0, 0), Vec2(100, 60), Vec2(-150, 20), Vec2(0, 0)}) {
            player->SetPosition(Vec3(at.x, at.y, 0));
            Step();
            // Needed when the player's chunk stays the same, as at the first position of each
            // later reach: moving alone would not apply the new reach.
            loader->LoadChunks();
            const Vec2 p = loader->CurrentPlayerChunk()->position().xy();
            for (auto& c : loader->chunks)
                ASSERT_EQ(c->activeSelf(),
                          Vec2::Distance(c->position().xy(), p) <= loader->chunkSizeHypotenuse)
                    << c->name << " with the player at " << at.x << ", " << at.y;
        }
    }
}

TEST_F(StreamingChunks, DeactivatedChunksSwitchTheirTilesOff) {
    Loader();
    Step();
    TilePrefab* t = PlacedTile("T", {200, 0});
    loader->AddTileToChunk(t);
    auto* box = t->GetComponent<eng::BoxCollider2D>();
    // Moves the player into another chunk, (0, 32), to have the active set updated. The tile's
    // chunk at (192, 0) is then about 195 away and goes off.
    player->SetPosition(Vec3(0, 40, 0));
    Step();
    EXPECT_FALSE(t->gameObject()->activeInHierarchy());
    EXPECT_FALSE(box->isActiveAndEnabled());
    player->SetPosition(Vec3(200, 0, 0));
    Step();
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
}

TEST_F(StreamingChunks, IndexedLookupMatchesThePlainScan) {
    Loader();
    eng::Random::InitState(3);
    for (int i = 0; i < 1000; ++i)
        loader->AddChunk({float(eng::Random::Range(-40, 40)) * 16, float(eng::Random::Range(-40, 40)) * 16});
    for (int i = 0; i < 2000; ++i) {
        Vec2 q(float(eng::Random::Range(-41, 41)) * 16, float(eng::Random::Range(-41, 41)) * 16);
        // Offsets on both sides of the 0.01 tolerance. The two indices below run through all 25
        // pairs for x and y, and queries that match no chunk must agree as well.
        float jitter[] = {0, 0.005f, -0.009f, 0.011f, -0.02f};
        q.x += jitter[i % 5];
        q.y += jitter[(i / 5) % 5];
        EXPECT_EQ(loader->FindChunkIndexed(q), loader->FindChunkLinear(q)) << q.x << ", " << q.y;
    }
}

TEST_F(StreamingChunks, DisabledStreamerLeavesTilesAlone) {
    Loader();
    auto* ts = world.CreateObject("Spawner")->AddComponent<TileSpawner>();
    loader->ts = ts;
    loader->SetEnabled(false);
    loader->SetEnabled(true);  // subscribes again
    TilePrefab* a = PlacedTile("A", {8, 8});
    ts->TileSpawned.Invoke(a);
    EXPECT_NE(a->gameObject()->Parent(), nullptr);
    // The chunk for (8, 8) exists by now, so B staying without a parent shows that the disabled
    // streamer no longer hears the spawner.
    loader->SetEnabled(false);
    TilePrefab* b = PlacedTile("B", {8, 8});
    ts->TileSpawned.Invoke(b);
    EXPECT_EQ(b->gameObject()->Parent(), nullptr);
}

}  // namespace

// A seed grows the same maze: the fixture level (its tile set expanded by tilegen) is grown for a while with
// the player standing and then walking after the growth, and the registry is hashed.
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "support/LevelHarness.h"
#include "support/MazeFixture.h"
#include "support/MazeIntegrity.h"

using namespace game;

namespace {

class MazeDeterminism : public mazetest::MazeTest {
protected:
    void SetUp() override {
        MazeTest::SetUp();
        eng::Content::Get().Clear();
        eng::Content::Get().SetRoots({TEST_FIXTURES "/maze"});
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    }
    void TearDown() override {
        eng::Content::Get().Clear();
        MazeTest::TearDown();
    }
    struct Grown {
        uint64_t hash = 1469598103934665603ull;
        uint64_t scene = 1469598103934665603ull;  // every object, active or not, once all is whole again
        size_t tiles = 0, open = 0, chunks = 0, folded = 0;
    };
    // `fold`: far chunks folded as soon as they may be, and unfolded only when they must be active.
    Grown Grow(uint64_t seed, bool indexes, bool fold = true) {
        eng::Random::InitState(seed);
        eng::Time().Reset();
        eng::Scene* s = world.Scenes().LoadSceneNow("scenes/maze");
        EXPECT_NE(s, nullptr);
        eng::Ref<TileDataManager> tm = eng::FindObjectOfType<TileDataManager>();
        eng::Ref<TileLoader> tl = eng::FindObjectOfType<TileLoader>();
        auto setUp = [&] {
            tm->useIndex = tl->useIndex = indexes;
            tl->foldFarChunks = fold;
            tl->Folder().foldAfter = 0;
            tl->Folder().foldMargin = tl->Folder().unfoldMargin = 0;
        };
        setUp();
        Grown g;
        // The player stands for 8 s, then walks at 6 units/s towards the newest tile, as an explorer would.
        for (int f = 0; f < 32 * 30; ++f) {
            if (!tm) {  // the maze closed itself and the level started over
                tm = eng::FindObjectOfType<TileDataManager>();
                tl = eng::FindObjectOfType<TileLoader>();
                setUp();
            }
            g.folded = std::max(g.folded, tl->FoldedTiles());
            if (f >= 32 * 8 && !tm->tiles.empty()) {
                eng::SceneObject* player = tl->player;
                eng::Vec3 to = tm->tiles.back()->gameObject()->position() - player->position();
                float d = to.Magnitude(), step = kDt * 6;
                player->SetPosition(player->position() + (d > step ? to * (step / d) : to));
            }
            if (f == 32 * 8)
                for (auto& p : mazetest::MazeProblems(*tm, 8, mazetest::kTiles, mazetest::kWalls))
                    ADD_FAILURE() << p;
            Step();
        }
        auto mixInto = [](uint64_t& h, const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i)
                h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
        };
        auto mix = [&](const void* p, size_t n) { mixInto(g.hash, p, n); };
        tl->UnfoldAll(true);
        if (eng::Scene* active = world.Scenes().GetActiveScene()) g.scene = game::HashScene(*active);
        for (auto& cp : tm->connectionPoints) {
            const int32_t q[2] = {int32_t(std::lround(cp->position().x * 1000)),
                                  int32_t(std::lround(cp->position().y * 1000))};
            mixInto(g.scene, q, sizeof q);
        }
        for (auto& t : tm->tiles) {
            const std::string& name = t->gameObject()->name;
            mix(name.data(), name.size());
            eng::Vec3 p = t->gameObject()->position();
            int32_t q[3] = {int32_t(std::lround(p.x * 1000)), int32_t(std::lround(p.y * 1000)),
                            int32_t(std::lround(t->gameObject()->eulerAngles().z))};
            mix(q, sizeof q);
        }
        g.tiles = tm->tiles.size();
        g.open = tm->connectionPoints.size();
        g.chunks = tl->chunks.size();
        return g;
    }
};

TEST_F(MazeDeterminism, SeedGrowsTheSameMaze) {
    Grown a = Grow(7, true);
    EXPECT_GT(a.tiles, 150u);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    Grown b = Grow(7, false);  // the plain scans grow the very same maze
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_GT(a.folded, 0u);
    Grown whole = Grow(7, true, false);  // and the maze never folded is the very same again
    EXPECT_EQ(a.hash, whole.hash);
    EXPECT_EQ(a.scene, whole.scene);
    EXPECT_EQ(whole.folded, 0u);
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.open, b.open);
    EXPECT_EQ(a.chunks, b.chunks);
    Grown c = Grow(8, true);
    EXPECT_NE(a.hash, c.hash);
    // Any change to the order of generation (draws, waits, queries) shows here: update the value only for a
    // change made on purpose, and say so.
    EXPECT_EQ(a.hash, 13401046304856898861ull)
        << a.tiles << " tiles, " << a.open << " open, " << a.chunks << " chunks";
}

}  // namespace

// The first level's own tile set, from the built content: it grows a sound maze without errors and without
// corner trims left standing alone, and every tile it places makes the tile sound.
#include "maze/TileSpawnerGraphics.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "support/MazeIntegrity.h"
#include "support/SpawnerFixture.h"

using namespace game;

namespace {

// The level's tile set in a level made of the maze's own behaviours only, so that what other subsystems add
// to the level scene cannot disturb it.
class MazeYellowHalls : public mazetest::ContentSpawnerTest {};

TEST_F(MazeYellowHalls, GrowsASoundMazeWithoutErrors) {
    auto* catalogue = eng::Content::Get().Load<TileCollection>("assets/tiles/yellowhalls/catalogue");
    ASSERT_NE(catalogue, nullptr);
    for (uint64_t seed : {7u, 21u, 1234u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        eng::Random::InitState(seed);
        Build(catalogue, true, true);
        Step(32 * 40);
        EXPECT_GT(tm->tiles.size(), 100u);
        for (auto& p : mazetest::MazeProblems(*tm, 8, mazetest::kTiles, mazetest::kWalls)) ADD_FAILURE() << p;
        // Growth stops; the checks still due (corners, dead ends) run.
        sp->gameObject()->SetActive(false);
        Step(32 * 2);
        for (auto& p : mazetest::LoneCorners(world)) ADD_FAILURE() << p;
        for (auto& e : log.entries)
            if (e.level != eng::LogLevel::Info) ADD_FAILURE() << e.text;
        Reset();
    }
}

class MazeTileSound : public mazetest::SpawnerTest {};

TEST_F(MazeTileSound, EveryTileOfTheTaskSoundsOnce) {
    auto clip = eng::AudioClip::Create("thud", std::vector<float>(eng::kAudioSampleRate * 10, 0.1f), 1);
    Build(Catalogue({{TemplateTile("Straight", {{0, 8}, {0, -8}}), 1}}, TemplateTile("Start", {{0, 8}})));
    auto* source = sp->gameObject()->AddComponent<eng::AudioSource>();
    source->clip = clip.get();
    source->playOnAwake = false;
    sp->gameObject()->AddComponent<TileSpawnerGraphics>();
    Step();
    EXPECT_EQ(tm->tiles.size(), 1u);
    EXPECT_EQ(source->voiceCount(), 0);  // the first tile is silent
    StepUntil([&] { return tm->tiles.size() == 6; });
    EXPECT_EQ(source->voiceCount(), 5);
}

}  // namespace

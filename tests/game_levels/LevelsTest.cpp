// Dark Hall and Abandoned Office: each level runs headless without a warning or an error while its maze grows
// and its monsters come; each tile set grows a sound maze; every monster the levels spawn has its jumpscare.
#include <string>
#include <vector>

#include "monsters/MonsterAttack.h"
#include "monsters/MonsterInfo.h"
#include "platform/content/Content.h"
#include "platform/ui/Image.h"
#include "support/GameRun.h"
#include "support/MazeIntegrity.h"
#include "support/SpawnerFixture.h"

namespace {

// Checks a table of levels in two ways. One test runs the real executable on each level and reads
// its report; the others load the same content in-process, to grow mazes from several seeds and to
// look up each monster's jumpscare data. All three loop over Levels(), so a level added there is
// covered by every test. The in-process tests also fail on any log entry above Info.
struct Level {
    // Serves as the --scene argument, quoted there because it holds a space, and as the scene name
    // expected in the report.
    const char* name;
    int buildIndex;
    const char* catalogue;
    std::vector<std::string> monsters;  // the templates its spawner draws from
};

const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = {
        {"Dark Hall", 2, "prefabs/levels/darkhall/catalogue", {"levels/darkhall/hound", "monsters/smiler"}},
        {"Abandoned Office",
         7,
         "prefabs/levels/office/catalogue",
         {"monsters/skinstealer", "monsters/smiler"}},
    };
    return levels;
}

TEST(GameLevels, RunHeadlessWithoutWarningsWhileTheMazeGrowsAndMonstersCome) {
    for (const Level& level : Levels()) {
        SCOPED_TRACE(level.name);
        // 60 s outlasts both levels' first spawn timers.
        auto r = gametest::RunGame(std::string("--scene \"") + level.name + "\" --seconds 60 --seed 3");
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(r.report.is_object()) << r.output;
        EXPECT_EQ(r.report["logs"]["warning"], 0) << r.report["messages"].dump(1);
        EXPECT_EQ(r.report["logs"]["error"], 0) << r.report["messages"].dump(1);
        const auto& scenes = r.report["scenes"];
        // The checks below read scenes[0], so an empty list has to stop the test here.
        ASSERT_FALSE(scenes.empty()) << r.report.dump(1);
        int spawned = 0;
        for (const auto& s : scenes) {
            EXPECT_EQ(s["name"], level.name);
            EXPECT_EQ(s["index"], level.buildIndex);
            // Spawns are summed over all entries of the level, and an entry without the field
            // counts as 0.
            spawned += s.value("monstersSpawned", 0);
        }
        EXPECT_GT(scenes[0]["tiles"].get<int>(), 50) << scenes[0].dump();
        EXPECT_GT(scenes[0]["chunks"].get<int>(), 9) << scenes[0].dump();  // more than the nine start chunks
        EXPECT_GE(spawned, 1) << scenes.dump(1);
    }
}

// The levels' content loaded in a small world of the game's own types.
class GameLevelsContent : public mazetest::ContentSpawnerTest {};

TEST_F(GameLevelsContent, TileSetsGrowSoundMazes) {
    for (const Level& level : Levels()) {
        auto* catalogue = eng::Content::Get().Load<game::TileCollection>(level.catalogue);
        ASSERT_NE(catalogue, nullptr) << level.catalogue;
        for (uint64_t seed : {3u, 11u, 2024u}) {
            SCOPED_TRACE(testing::Message() << level.name << ", seed " << seed);
            // Seeding comes before Build so that a failing maze can be grown again from the seed
            // in the trace.
            eng::Random::InitState(seed);
            Build(catalogue, true, true);
            // 1280 frames, which is 40 s at 32 frames a second.
            Step(32 * 40);
            EXPECT_GT(tm->tiles.size(), 100u);
            for (auto& p : mazetest::MazeProblems(*tm, 8, mazetest::kTiles, mazetest::kWalls))
                ADD_FAILURE() << p;
            for (auto& e : log.entries)
                if (e.level != eng::LogLevel::Info) ADD_FAILURE() << e.text;
            // One test grows six mazes, two levels with three seeds each, so the world is reset
            // before the next.
            Reset();
        }
    }
}

TEST_F(GameLevelsContent, EveryMonsterHasItsJumpscarePicture) {
    const eng::SceneObject* overlay = eng::Content::Get().Prefab("monsters/jumpscare_overlay");
    ASSERT_NE(overlay, nullptr);
    for (const Level& level : Levels())
        for (const std::string& path : level.monsters) {
            SCOPED_TRACE(path);
            const eng::SceneObject* monster = eng::Content::Get().Prefab(path);
            ASSERT_NE(monster, nullptr);
            auto* info = monster->GetComponent<game::MonsterInfo>();
            auto* attack = monster->GetComponent<game::MonsterAttack>();
            // Both pointers are dereferenced below, so a monster lacking either component must
            // stop the test.
            ASSERT_TRUE(info && attack);
            EXPECT_EQ(attack->jumpscareMonsterData.monsterName, info->monsterName);
            EXPECT_TRUE(attack->jumpscareMonsterData.jumpscareSFX);
            // The picture is found by the monster's name, so renaming a monster means renaming its
            // child under "Pictures" as well.
            const eng::SceneObject* picture = overlay->Find("Pictures/" + info->monsterName);
            ASSERT_NE(picture, nullptr) << info->monsterName;
            auto* image = picture->GetComponent<eng::Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_NE(image->sprite, nullptr);
        }
    for (auto& e : log.entries)
        if (e.level != eng::LogLevel::Info) ADD_FAILURE() << e.text;
}

}  // namespace

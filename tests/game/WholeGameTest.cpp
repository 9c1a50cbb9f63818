#include "support/GameRun.h"

using namespace gametest;

// The bot, playing on what a player sees and hears, goes from the start-up warning to the ending: every scene
// of the build list in order, the final time shown, and no problem but the expected warning. On the way no
// level sends its first monster before the player has had 20 s, and the report's sound counts agree with what
// happened.
TEST(GameWhole, AutoplayReachesTheEnding) {
    auto r = RunGame("--autoplay --scene 0 --seconds 3600 --seed 3");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_EQ(r.report["exit"], "ending") << r.report["scenes"].dump();
    ExpectBuildOrder(r.report["scenes"], 0, r.report["scenes"].size(), 0);
    ASSERT_TRUE(r.report["finalTime"].is_string());
    EXPECT_EQ(r.report["finalTime"].get<std::string>().rfind("Final Time: ", 0), 0u);
    ExpectOnlyExpectedMessages(r.report);
    for (const auto& s : r.report["scenes"]) {
        SCOPED_TRACE(s["name"].get<std::string>());
        const auto firstAt = s.value("firstAt", nlohmann::json::object());
        if (firstAt.contains("monstersSpawned")) {
            EXPECT_GE(firstAt["monstersSpawned"].get<double>(), 20.0);
        }
        const auto sounds = s.value("sounds", nlohmann::json::object());
        EXPECT_EQ(sounds.value("Item_AlmondWater_Drink", 0), s.value("itemsUsed", 0)) << s.dump();
    }
}

#include "GameRun.h"

using gametest::RunGame;

// The bot plays from the start-up warning to the ending: every scene of the build list in order (a reload after
// a death is a new entry of the same scene), the final time shown, and no problem but the expected warning.
TEST(GameWhole, AutoplayReachesTheEnding) {
    auto r = RunGame("--autoplay --scene 0 --seconds 3600 --seed 3");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_EQ(r.report["exit"], "ending") << r.report["scenes"].dump();
    int expected = 0;
    for (auto& s : r.report["scenes"]) {
        int index = s["index"];
        if (index == expected + 1) ++expected;
        EXPECT_EQ(index, expected) << "scenes out of order: " << r.report["scenes"].dump();
    }
    EXPECT_EQ(expected, 9);
    ASSERT_TRUE(r.report["finalTime"].is_string());
    EXPECT_EQ(r.report["finalTime"].get<std::string>().rfind("Final Time: ", 0), 0u);
    // Expected: two monsters touching the player in one frame warn once; a lift standing where every side is
    // blocked reports that no turn fits. Nothing else may be logged above info.
    for (auto& m : r.report["messages"])
        EXPECT_TRUE(m == "Jumpscare already playing!" || m == "No Valid Exit Door Rotation Found!") << m;
}

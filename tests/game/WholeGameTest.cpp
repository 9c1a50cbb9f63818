#include "GameRun.h"

using namespace gametest;

// The bot plays from the start-up warning to the ending: every scene of the build list in order, the final time
// shown, and no problem but the expected warning.
TEST(GameWhole, AutoplayReachesTheEnding) {
    auto r = RunGame("--autoplay --scene 0 --seconds 3600 --seed 3");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_EQ(r.report["exit"], "ending") << r.report["scenes"].dump();
    ExpectBuildOrder(r.report["scenes"], 0, r.report["scenes"].size(), 0);
    ASSERT_TRUE(r.report["finalTime"].is_string());
    EXPECT_EQ(r.report["finalTime"].get<std::string>().rfind("Final Time: ", 0), 0u);
    ExpectOnlyExpectedMessages(r.report);
}

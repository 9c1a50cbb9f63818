#include "support/GameRun.h"

using namespace gametest;

// The bot plays the whole game three times in one process, restarting from the ending menu (through its
// advert): every play-through reaches the ending with its own final time, and what the process holds after
// the third is within 5 % of what it held after the second, so nothing a play-through leaves behind piles up.
TEST(GameSoak, ThreePlayThroughsInOneProcess) {
    auto r = RunGame("--autoplay --scene 0 --runs 3 --seconds 10800 --seed 8");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_EQ(r.report["exit"], "ending") << r.report["scenes"].dump();
    const auto& runs = r.report["runs"];
    ASSERT_EQ(runs.size(), 3u) << r.report.dump();
    size_t begin = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t end = runs[i]["sceneEntries"];
        SCOPED_TRACE("play-through " + std::to_string(i + 1));
        ExpectBuildOrder(r.report["scenes"], begin, end,
                         i == 0 ? 0 : 1);  // restarts begin at the first level
        EXPECT_EQ(runs[i]["finalTime"].get<std::string>().rfind("Final Time: ", 0), 0u);
        if (i > 0) {
            EXPECT_EQ(r.report["scenes"][begin - 1]["endedBy"], "restart");
        }
        begin = end;
    }
    for (const char* what :
         {"rssMb", "heapMb"}) {  // heapMb is 0 where the allocator cannot tell (sanitizers)
        const double second = runs[1][what], third = runs[2][what];
        EXPECT_LE(third, second * 1.05)
            << what << " after the second play-through " << second << ", the third " << third;
    }
    ExpectOnlyExpectedMessages(r.report);
}

/*
 * Tests the game from outside, through its exit status, printed output and JSON report: a normal
 * start must reach the first level, and bad arguments must stop it with a message that names the
 * problem.
 */
#include "support/GameRun.h"

using gametest::RunGame;

TEST(GameStartup, WarningLeadsToTheFirstLevel) {
    auto r = RunGame("--scene 0 --frames 700 --seed 1");  // the warning holds 20 s (640 frames)
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    auto& scenes = r.report["scenes"];
    ASSERT_GE(scenes.size(), 2u) << r.report.dump(1);
    EXPECT_EQ(scenes[0]["name"], "Startup");
    EXPECT_EQ(scenes[1]["name"], "Yellow Halls");
    EXPECT_EQ(r.report["logs"]["error"], 0) << r.report["messages"].dump();
    // 700 frames are 60 more than the warning takes, so the run also covers the start of the
    // level.
    EXPECT_EQ(r.report["frames"], 700);
}

TEST(GameCommandLine, BadArgumentsStopWithAMessage) {
    const std::pair<const char*, const char*> cases[] = {
        {"--frames -3", "--frames needs a whole number in [1, 1000000000], not '-3'"},
        {"--runs 0 --autoplay", "--runs needs a whole number in [1, 1000]"},
        {"--runs 3", "--runs needs --autoplay"},
    };
    for (auto [args, message] : cases) {
        auto r = RunGame(args);
        EXPECT_NE(r.status, 0) << args;
        // The message is searched for within the output, which may hold other lines too.
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
    auto s = RunGame("--scene no/such/scene --frames 2");
    EXPECT_NE(s.status, 0);
    EXPECT_NE(s.output.find("scenes/no/such/scene.json: scene file not found"), std::string::npos)
        << s.output;
}

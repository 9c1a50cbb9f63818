// The executable with broken content: a broken first scene stops the run with the loader's message; a broken
// scene requested mid-run is refused and the frames go on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

const std::string kFixtures = TEST_FIXTURES "/robustness";

struct GameRun {
    int status = -1;
    std::string output;
    nlohmann::json report;
};

GameRun RunGame(const std::string& args) {
    static int counter = 0;
    std::string report = "/tmp/robustness_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".json";
    std::string cmd = std::string(GAME_BINARY) + " --headless --report " + report + " " + args + " 2>&1";
    GameRun r;
    std::remove(report.c_str());
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;  // a signal (a crash) counts as -1
    }
    std::ifstream f(report);
    if (f) r.report = nlohmann::json::parse(f, nullptr, false);
    std::remove(report.c_str());
    return r;
}

}  // namespace

TEST(RobustnessGameRun, BrokenFirstSceneStopsWithTheLoadersMessage) {
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {"broken/zero_mass",
         "scenes/broken/zero_mass.json: objects[0](Body).components[0](Rigidbody2D): mass: must be greater than 0"},
        {"broken/truncated", "scenes/broken/truncated.json: not valid JSON"},
        {"broken/too_deep", "scenes/broken/too_deep.json: lists and objects nest deeper than 128 levels"},
        {"broken/uses_broken_template",
         "prefabs/broken/negative_mass.json: object(Crate).components[0](Rigidbody2D): mass: must be greater than 0"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        GameRun r = RunGame("--content " + kFixtures + " --scene " + c.scene + " --frames 5");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(std::string("game: cannot start scene '") + c.scene + "'"), std::string::npos)
            << r.output;
    }
}

TEST(RobustnessGameRun, BrokenSceneLoadedMidRunIsRefusedAndTheGameGoesOn) {
    // Scene 0 of this build list ends its warning after a quarter second and loads scene 1, which is broken.
    GameRun r = RunGame("--content " + kFixtures + "/run --scene 0 --frames 30");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("scenes/broken_level.json: objects[0](Maze).components[1](TileSpawner): timeBtwnSpawns: "
                            "must be greater than 0"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Scene 'Broken Level' (scenes/broken_level) could not be loaded"), std::string::npos)
        << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_EQ(r.report["frames"], 30);
    EXPECT_EQ(r.report["exit"], "frames");
    EXPECT_EQ(r.report["logs"]["error"], 2) << r.report["messages"].dump();
}

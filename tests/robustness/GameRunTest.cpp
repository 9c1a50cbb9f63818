// The executable with broken content, outputs that cannot be written and stop signals: a broken first scene
// stops the run with the loader's message; a scene refused mid-run is shown, logged and ends a headless run
// with its own status; a report or screenshot that cannot be written is never reported as success; SIGINT and
// SIGTERM end a run of any kind at the end of a frame, with its report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kFixtures = TEST_FIXTURES "/robustness";

struct GameRun {
    int status = -1;  // the exit status; -1 when a signal ended the process (a crash, or an abort)
    std::string output;
    nlohmann::json report;
};

std::string TempPath(const std::string& what) {
    static int counter = 0;
    return "/tmp/robustness_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + what;
}

nlohmann::json ReadReport(const std::string& path) {
    std::ifstream f(path);
    return f ? nlohmann::json::parse(f, nullptr, false) : nlohmann::json();
}

// Runs the game in `mode` with `args`; a report is asked for unless the arguments name one.
GameRun RunGame(const std::string& args, const std::string& mode = "--headless") {
    const bool ownReport = args.find("--report") == std::string::npos;
    const std::string report = TempPath("report.json");
    std::string cmd = std::string(GAME_BINARY) + " " + mode + " " + args;
    if (ownReport) cmd += " --report " + report;
    cmd += " 2>&1";
    GameRun r;
    std::remove(report.c_str());
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    if (ownReport) r.report = ReadReport(report);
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
         "scenes/broken/zero_mass.json: objects[0](Body).components[0](Rigidbody2D): mass: must be greater "
         "than 0"},
        {"broken/truncated", "scenes/broken/truncated.json: not valid JSON"},
        {"broken/too_deep", "scenes/broken/too_deep.json: lists and objects nest deeper than 128 levels"},
        {"broken/uses_broken_template",
         "prefabs/broken/negative_mass.json: object(Crate).components[0](Rigidbody2D): mass: must be greater "
         "than 0"},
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

// Each case: the run's exit status, a message it must print, and its report's "exit" (none: no report).
TEST(RobustnessGameRun, FaultsEndWithTheirStatusAndMessage) {
    const std::string shotDir = TempPath("shots");
    std::filesystem::create_directory(shotDir);
    const std::string late = shotDir + "/late.png";
    struct Case {
        std::string args;
        const char* mode;
        int status;
        std::string message;
        const char* exit;
    } cases[] = {
        // A later level that is broken: shown and logged; a headless run ends at once, one with a picture
        // goes
        // on (the level stays) and still ends non-zero.
        {"--content " + kFixtures + "/run --scene 0 --frames 30", "--headless", 4,
         "Scene 'Broken Level' (scenes/broken_level) could not be loaded", "loadError"},
        {"--content " + kFixtures + "/run --scene 0 --frames 30", "--offscreen", 4,
         "Scene 'Broken Level' (scenes/broken_level) could not be loaded", "frames"},
        // Companion scenes that list a scene above them are refused once, not loaded every frame.
        {"--content " + kFixtures + " --scene graph/self --frames 30", "--headless", 4,
         "companion scenes form a cycle: scenes/graph/self -> scenes/graph/self", "loadError"},
        {"--content " + kFixtures + " --scene graph/pair_a --frames 30", "--headless", 4,
         "companion scenes form a cycle: scenes/graph/pair_a -> scenes/graph/pair_b -> scenes/graph/pair_a",
         "loadError"},
        // The level's in-game UI broken or empty: no silent level without controls.
        {"--content " + kFixtures + "/ui_broken --scene 1 --frames 30", "--headless", 4,
         "scenes/ui_companion.json: objects[0](flow/no_such_ui).prefab: missing template 'flow/no_such_ui'",
         "loadError"},
        {"--content " + kFixtures + "/ui_empty --scene 1 --frames 30", "--headless", 4,
         "scenes/ui_companion.json: objects: a scene needs at least one object", "loadError"},
        // Outputs that cannot be written: a full device, a file nobody may write, a folder that is missing, a
        // frame the run never reaches (a warning only).
        {"--frames 5 --report /dev/full", "--headless", 3,
         "game: cannot write the report to /dev/full: No space left on device", nullptr},
        {"--frames 5 --report /proc/version", "--headless", 3,
         "game: cannot write the report to /proc/version: ", nullptr},
        {"--frames 5 --screenshot /dev/full@2", "--offscreen", 3,
         "render: cannot write the screenshot /dev/full: No space left on device", "frames"},
        {"--frames 5 --screenshot " + shotDir + "/none/shot.png@2", "--offscreen", 2,
         "--screenshot " + shotDir + "/none/shot.png: no folder '" + shotDir + "/none'", nullptr},
        {"--frames 5 --screenshot " + late + "@50", "--offscreen", 0,
         "render: no screenshot " + late + ": the run ended at frame 5, before frame 50", "frames"},
        // Numbers out of range stop before the run (no abort, no endless run).
        {"--scene 99999999999", "--headless", 2,
         "--scene needs a build index in [0, 9999], a build-list name or a scene path, not '99999999999'",
         nullptr},
        {"--fixed-dt 1e-30 --seconds 1", "--headless", 2,
         "--fixed-dt needs a number of seconds in [0.001, 1], not '1e-30'", nullptr},
        {"--content " + shotDir + "/no_such_content", "--headless", 2,
         "--content " + shotDir + "/no_such_content: no such folder", nullptr},
        {"--scene 12 --frames 2", "--headless", 2, "Scene with build index 12 is not in the build list",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.args);
        GameRun r = RunGame(c.args, c.mode);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot:\n"
                                                               << r.output;
        if (c.exit) {
            ASSERT_TRUE(r.report.is_object()) << r.output;
            EXPECT_EQ(r.report["exit"], c.exit) << r.report.dump(1);
        } else {
            EXPECT_FALSE(r.report.is_object()) << r.report.dump(1);
        }
        if (c.status == 4) {
            ASSERT_TRUE(r.report.contains("loadErrors")) << r.report.dump(1);
            EXPECT_EQ(r.report["loadErrors"].size(), 1u)
                << r.report.dump(1);  // refused once, not every frame
        }
    }
    std::filesystem::remove_all(shotDir);
}

TEST(RobustnessGameRun, RefusedLevelEndsTheHeadlessRunInTheFrameItWasRefused) {
    GameRun r = RunGame("--content " + kFixtures + "/run --scene 0 --frames 30");
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_LT(r.report["frames"].get<int>(), 30);
    EXPECT_EQ(r.report["logs"]["error"], 2) << r.report["messages"].dump();
    EXPECT_EQ(r.report["loadErrors"][0]["name"], "Broken Level");
    EXPECT_EQ(
        r.report["loadErrors"][0]["errors"][0],
        "scenes/broken_level.json: objects[0](Maze).components[1](TileSpawner): timeBtwnSpawns: must be "
        "greater than 0");
    // The start scene's entry stays the last one: the refused load started none.
    ASSERT_EQ(r.report["scenes"].size(), 1u);
    EXPECT_EQ(r.report["scenes"][0]["name"], "Start");
}

// A run stopped by SIGINT or SIGTERM in each mode: it ends at the end of a frame, writes its report with
// "exit": "signal" and exits with 128 + the signal's number.
TEST(RobustnessGameRun, StopSignalsEndEveryKindOfRunWithItsReport) {
    struct Case {
        const char* mode;  // empty: a window
        int signal;
    } cases[] = {{"--headless", SIGTERM}, {"--headless", SIGINT}, {"--offscreen", SIGTERM},
                 {"--offscreen", SIGINT}, {"", SIGTERM},          {"", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.mode ? c.mode : "window") + " " + strsignal(c.signal));
        const std::string report = TempPath("signal.json"), out = TempPath("signal.out");
        std::vector<std::string> args = {GAME_BINARY, "--seconds", "100000", "--report", report};
        if (*c.mode) args.insert(args.begin() + 1, c.mode);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        // The signals at their defaults, whatever this test runner was started with.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        // Some frames in (a signal that comes during the start-up load is handled at the first frame's end).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(pid, c.signal);
        int st = 0;
        pid_t done = 0;
        for (int i = 0; i < 200 && done == 0; ++i) {  // ten seconds at most
            done = waitpid(pid, &st, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            ADD_FAILURE() << "the run did not end after the signal";
        }
        std::ifstream o(out);
        std::stringstream output;
        output << o.rdbuf();
        ASSERT_TRUE(WIFEXITED(st)) << "ended by a signal instead of ending cleanly\n" << output.str();
        EXPECT_EQ(WEXITSTATUS(st), 128 + c.signal) << output.str();
        nlohmann::json r = ReadReport(report);
        ASSERT_TRUE(r.is_object()) << output.str();
        EXPECT_EQ(r["exit"], "signal");
        EXPECT_EQ(r["signal"], c.signal == SIGINT ? "SIGINT" : "SIGTERM");
        EXPECT_GT(r["frames"].get<int>(), 0);
        std::remove(report.c_str());
        std::remove(out.c_str());
    }
}

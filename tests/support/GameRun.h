#pragma once
// Runs the game executable headless and reads its report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace gametest {

struct Run {
    int status = -1;
    nlohmann::json report;
    std::string output;
};

inline Run RunGame(const std::string& args) {
    static int counter = 0;
    std::string report =
        "/tmp/game_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".json";
    std::string cmd = std::string(GAME_BINARY) + " --headless --report " + report + " " + args + " 2>&1";
    Run r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::ifstream f(report);
    if (f) r.report = nlohmann::json::parse(f, nullptr, false);
    std::remove(report.c_str());
    return r;
}

// The scene entries of one play-through, [begin, end) of the report's "scenes": the build list in order from
// `first` to the ending (a reload after a death is a new entry of the same scene).
inline void ExpectBuildOrder(const nlohmann::json& scenes, size_t begin, size_t end, int first) {
    int expected = first;
    for (size_t i = begin; i < end && i < scenes.size(); ++i) {
        int index = scenes[i]["index"];
        if (index == expected + 1) ++expected;
        EXPECT_EQ(index, expected) << "scenes out of order at entry " << i << ": " << scenes.dump();
    }
    EXPECT_EQ(expected, 9) << scenes.dump();
}

// Nothing above info but the warning of two monsters touching the player in one frame.
inline void ExpectOnlyExpectedMessages(const nlohmann::json& report) {
    for (auto& m : report["messages"]) EXPECT_EQ(m, "Jumpscare already playing!");
    EXPECT_EQ(report["logs"]["error"], 0);
}

}  // namespace gametest

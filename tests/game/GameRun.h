/*
 * Gathers one run of the game into a value: its exit status, its standard output and error
 * together, and its parsed JSON report.
 */
#pragma once
// Runs the game executable headless and reads its report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace gametest {

struct Run {
    int status = -1;
    nlohmann::json report;
    std::string output;
};

inline Run RunGame(const std::string& args) {
    static int counter = 0;
    std::string report = "/tmp/game_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".json";
    std::string cmd = std::string(GAME_BINARY) + " --headless --report " + report + " " + args + " 2>&1";
    Run r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        int st = pclose(p);
        // A run ended by a signal has no exit code and keeps -1.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::ifstream f(report);
    // Malformed JSON gives a discarded value instead of an exception, so callers test is_object()
    // before reading fields.
    if (f) r.report = nlohmann::json::parse(f, nullptr, false);
    std::remove(report.c_str());
    return r;
}

}  // namespace gametest

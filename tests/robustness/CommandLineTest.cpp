// The command line: every number is range-checked and every path checked before the run, each refusal naming
// the flag and what was given; the ends of each range are still accepted.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/CommandLine.h"

namespace {

// TEST_FIXTURES has to be a string literal, because it is joined to the text after it at compile
// time. The resulting path goes through Split, so it must contain no whitespace or it would break
// into several arguments.
const std::string kFixtures = TEST_FIXTURES "/robustness";

// Turns one readable line into the argument list that ParseCommandLine takes. Words are cut at
// whitespace, so an argument with a space inside cannot be written here. Stream extraction yields
// no empty words, which is why two single quotes stand for an empty argument: "--scene ''" becomes
// "--scene" followed by an empty string.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w == "''" ? std::string() : w);
    return out;
}

}  // namespace

// Pairs a whole command line with the exact refusal expected for it. Some rows carry a second flag
// so that the range check is what fails: "--runs 3" alone is refused for lacking --autoplay, so
// the rows testing the range of --runs add it.
TEST(RobustnessCommandLine, BadArgumentsAreRefusedNamingTheFlag) {
    // Limits are probed one step outside where possible: 1001 for --runs, 1000000001 for --frames.
    // The seed 18446744073709551616 is 2^64, which would wrap to 0 in 64 bits and pass as a valid
    // seed if overflow went unnoticed. Both halves are std::string because the folder rows are
    // built from kFixtures at run time.
    const std::pair<std::string, std::string> cases[] = {
        // --scene
        {"--scene 99999999999",
         "--scene needs a build index in [0, 9999], a build-list name or a scene path, not '99999999999'"},
        {"--scene ''", "--scene needs a build index, a build-list name or a scene path, not an empty text"},
        // whole numbers: no sign, exponent, hex or overflow
        {"--frames 0", "--frames needs a whole number in [1, 1000000000], not '0'"},
        {"--frames -3", "--frames needs a whole number in [1, 1000000000], not '-3'"},
        {"--frames 1e3", "--frames needs a whole number in [1, 1000000000], not '1e3'"},
        {"--frames 1000000001", "--frames needs a whole number in [1, 1000000000], not '1000000001'"},
        {"--frames 99999999999999999999",
         "--frames needs a whole number in [1, 1000000000], not '99999999999999999999'"},
        {"--seed -1", "--seed needs a whole number in [0, 18446744073709551615], not '-1'"},
        {"--seed 18446744073709551616",
         "--seed needs a whole number in [0, 18446744073709551615], not '18446744073709551616'"},
        {"--seed 0x10", "--seed needs a whole number in [0, 18446744073709551615], not '0x10'"},
        {"--runs 0 --autoplay", "--runs needs a whole number in [1, 1000], not '0'"},
        {"--runs 1001 --autoplay", "--runs needs a whole number in [1, 1000], not '1001'"},
        {"--screenshot a.png@0 --offscreen",
         "--screenshot PATH@FRAME needs a frame in [1, 1000000000], not '0'"},
        {"--screenshot a.png@99999999999999999999 --offscreen",
         "--screenshot PATH@FRAME needs a frame in [1, 1000000000], not '99999999999999999999'"},
        // numbers of seconds and scales
        {"--seconds 0", "--seconds needs a number of seconds in (0, 1000000], not '0'"},
        {"--seconds 1e7", "--seconds needs a number of seconds in (0, 1000000], not '1e7'"},
        {"--seconds nan", "--seconds needs a number of seconds in (0, 1000000], not 'nan'"},
        {"--seconds inf", "--seconds needs a number of seconds in (0, 1000000], not 'inf'"},
        {"--fixed-dt 1e-30", "--fixed-dt needs a number of seconds in [0.001, 1], not '1e-30'"},
        {"--fixed-dt 2", "--fixed-dt needs a number of seconds in [0.001, 1], not '2'"},
        {"--fixed-dt 0x1p-5", "--fixed-dt needs a number of seconds in [0.001, 1], not '0x1p-5'"},
        {"--time-scale -1", "--time-scale needs a number in [0, 100], not '-1'"},
        {"--time-scale 1e9", "--time-scale needs a number in [0, 100], not '1e9'"},
        {"--time-scale 1.5x", "--time-scale needs a number in [0, 100], not '1.5x'"},
        // the screen and scripted input: sizes and frames are never clamped, fractions are decimal
        {"--window 99999999999999999999x844", "--window needs WxH, each side 120 to 8192 dp (e.g. 390x844)"},
        {"--window 390x844.5", "--window needs WxH, each side 120 to 8192 dp (e.g. 390x844)"},
        {"--pixel-ratio 0x2 --headless", "--pixel-ratio needs a number in [0.5, 4]"},
        {"--safe-area 0,0,0,1e9 --headless",
         "--safe-area needs four insets in dp, left,top,right,bottom, each 0 to 400"},
        {"--resize 390x844@0 --headless",
         "--resize needs WxH@FRAME (sides 120 to 8192 dp, a positive frame)"},
        {"--click Pause@99999999999999999999 --headless", "--click needs NAME@FRAME (a positive frame)"},
        {"--click Pause@-1 --headless", "--click needs NAME@FRAME (a positive frame)"},
        {"--drag 0.1,0.1:0.5,0.5@1-99999999999999999999 --headless",
         "--drag needs X,Y:X,Y@FROM-TO (fractions in [0, 1], frames FROM < TO)"},
        {"--drag 0x0,0:0.5,0.5@1-2 --headless",
         "--drag needs X,Y:X,Y@FROM-TO (fractions in [0, 1], frames FROM < TO)"},
        // folders and files
        {"--content ''", "--content needs a folder, not an empty text"},
        {"--content " + kFixtures + "/no_such_folder",
         "--content " + kFixtures + "/no_such_folder: no such folder"},
        {"--content " + kFixtures + "/run/build.json",
         "--content " + kFixtures + "/run/build.json: not a folder"},
        {"--report ''", "--report needs a path"},
        {"--report " + kFixtures + "/no_such_folder/r.json",
         "--report " + kFixtures + "/no_such_folder/r.json: no folder '" + kFixtures + "/no_such_folder'"},
        {"--report " + kFixtures, "--report " + kFixtures + ": is a folder, not a file"},
        {"--screenshot " + kFixtures + "/no_such_folder/a.png --offscreen",
         "--screenshot " + kFixtures + "/no_such_folder/a.png: no folder '" + kFixtures + "/no_such_folder'"},
        {"--screenshot a.png --headless",
         "--screenshot needs a picture: run with --offscreen (or in a window), not --headless"},
        // combinations
        {"--frames 3 --seconds 1", "--frames and --seconds exclude each other"},
        {"--runs 3", "--runs needs --autoplay"},
        {"--frames", "--frames needs a value"},
    };
    // The target and the error text are created anew for every row, so a value or message left by
    // one row cannot satisfy the next.
    for (const auto& [line, message] : cases) {
        game::CommandLine cl;
        std::string error;
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
        // line tells which row it was.
        EXPECT_FALSE(game::ParseCommandLine(Split(line), cl, error)) << line;
        // The whole message is compared, so a change of wording or of a limit in the parser has to
        // be repeated in the table above.
        EXPECT_EQ(error, message) << line;
    }
}

// Complements the refusals with three accepted lines: two that sit on the limits and one with no
// arguments. The limits are split over two lines because --frames and --seconds exclude each
// other, and because a flag such as --fixed-dt has two ends to try.
TEST(RobustnessCommandLine, TheEndsOfEachRangeAreAccepted) {
    game::CommandLine cl;
    std::string error;
    // A refusal stops the test here and prints the parser's message, since the field checks below
    // would then say nothing useful.
    ASSERT_TRUE(
        game::ParseCommandLine(Split("--frames 1000000000 --seed 18446744073709551615 --fixed-dt 0.001 "
                                     "--time-scale 100 --runs 1000 --autoplay --scene 9999 --content " +
                                     kFixtures),
                               cl, error))
        << error;
    EXPECT_EQ(cl.frames, 1000000000);
    // The largest 64-bit unsigned value does not fit a signed type, hence the ull suffix. A parser
    // going through a signed integer or a double would lose it.
    EXPECT_EQ(cl.seed, 18446744073709551615ull);
    // Exact equality is intended: 0.001 has no exact binary form, and a value rounded to float on
    // the way would differ from this double literal.
    EXPECT_EQ(cl.fixedDt, 0.001);
    EXPECT_EQ(cl.timeScale, 100.0f);
    EXPECT_EQ(cl.runs, 1000);
    EXPECT_EQ(cl.sceneIndex, 9999);

    // The opposite ends: --fixed-dt at its maximum, --time-scale and --seed at zero, and a
    // screenshot at frame 1, the lowest frame accepted.
    game::CommandLine names;
    ASSERT_TRUE(game::ParseCommandLine(Split("--seconds 1000000 --fixed-dt 1 --time-scale 0 --seed 0 --scene "
                                             "demo/presentation --offscreen --screenshot a.png@1"),
                                       names, error))
        << error;
    EXPECT_EQ(names.seconds, 1000000.0);
    // A scene given by path leaves the index at -1 and keeps the text in scene, so the two forms
    // can be told apart.
    EXPECT_EQ(names.sceneIndex, -1);
    EXPECT_EQ(names.scene, "demo/presentation");
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(names.screenshots.size(), 1u);
    EXPECT_EQ(names.screenshots[0].frame, 1);

    // With no arguments the index is 0, unlike the -1 of a scene given by path.
    game::CommandLine defaults;
    ASSERT_TRUE(game::ParseCommandLine({}, defaults, error));
    EXPECT_EQ(defaults.sceneIndex, 0);  // the start-up scene
}

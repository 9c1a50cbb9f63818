/*
 * Turns the argument list into a filled `CommandLine` or one error text, and holds the usage text.
 * ParseCommandLine walks the arguments once from left to right and hands each value to small
 * parsers that accept a text whole or refuse it. A refusal stops the walk with a message that
 * names the flag, so fields set by earlier arguments stay set in `c` on failure. Rules that span
 * several flags are tested after the walk, which makes them independent of the order on the
 * command line. The parser looks at the file system for output paths and the content folder, but
 * creates nothing.
 */
#include "game/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace game {

// Ranges and defaults are written out by hand here; nothing ties them to the constants that the
// parser checks against, so a changed limit must be changed in this text too.
const char* UsageText() {
    return "usage: game [--scene NAME|INDEX] [--headless | --offscreen] [--frames N | --seconds S]\n"
           "            [--fixed-dt DT] [--seed N] [--autoplay | --autoplay-omniscient [--runs N]]\n"
           "            [--screenshot PATH[@FRAME]]... [--report PATH]\n"
           "            [--log-level info|warning|error] [--time-scale X]\n"
           "            [--window WxH] [--pixel-ratio R] [--safe-area L,T,R,B]\n"
           "            [--resize WxH@FRAME]... [--click BUTTON@FRAME]... [--drag X,Y:X,Y@FROM-TO]...\n"
           "            [--content DIR] [--settings DIR] [--list-scenes] [--help]\n"
           "\n"
           "  --scene S         start scene: build index, build-list name, or a path under content/scenes\n"
           "  --headless        no window and no audio device; steps a fixed frame time as fast as possible\n"
           "  --offscreen       render without a window (screenshots); fixed frame time\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of simulated, unscaled time\n"
           "  --fixed-dt DT     frame time of headless and offscreen runs, 0.001 to 1 s (default 1/32 s)\n"
           "  --seed N          seed of the random generator (default 1)\n"
           "  --autoplay        a bot steers the joystick and plays on what a player sees and hears\n"
           "  --autoplay-omniscient  a bot that knows every monster, tile and thing (tests that need "
           "certainty)\n"
           "  --runs N          the bot plays the game N times, restarting from the ending menu (default 1)\n"
           "  --screenshot P@F  write a PNG of frame F (default 60); may be repeated\n"
           "  --report PATH     write a JSON report at exit\n"
           "  --log-level L     lowest level printed to the console (default warning)\n"
           "  --time-scale X    initial time scale\n"
           "  --window WxH      screen size in dp: the window's, or the screen of a headless or offscreen "
           "run\n"
           "                    (default: a window that suits the display; 1280x720 otherwise)\n"
           "  --pixel-ratio R   drawable pixels per dp of a headless or offscreen run (a 3x phone: 3)\n"
           "  --safe-area L,T,R,B  the screen's safe-area insets in dp (default: a margin, wider on phones)\n"
           "  --resize WxH@F    headless or offscreen: the screen becomes WxH dp at frame F; may be "
           "repeated\n"
           "  --click NAME@F    headless or offscreen: taps the active button of that object name at frame "
           "F\n"
           "  --drag X,Y:X,Y@F-G  headless or offscreen: a finger down at frame F moves from the first point "
           "to the\n"
           "                    second (fractions of the screen from its top-left) and lifts at frame G\n"
           "  --content DIR     read content from DIR first\n"
           "  --settings DIR    keep the settings and the best time in DIR (default: the user's data folder "
           "in\n"
           "                    windowed play; runs without a window keep nothing)\n"
           "  --list-scenes     print the build list and exit\n";
}

namespace {
namespace fs = std::filesystem;

// Ten significant digits print whole limits without a decimal point and 0.001 as "0.001", where
// std::to_string would pad with zeros. Whole numbers of more than ten digits come out rounded, in
// exponent form.
std::string Num(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

// Plain decimal whole numbers: digits only (no sign, spaces, exponent or hex), within [lo, hi].
bool ParseWhole(const std::string& s, uint64_t lo, uint64_t hi, uint64_t& out) {
    // The search finds no wrong character in an empty text, hence the separate test. `out` is
    // written only on success, so a refused value leaves the caller's default alone.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    uint64_t v = 0;
    // A number too big for 64 bits comes back as an error instead of wrapping round:
    // 18446744073709551616 is refused, not read as 0.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Decimal numbers ("0.5", "1e-3"; no hex, no infinities, no spaces), within [lo, hi], or (lo, hi] when
// `openLow`. (strtod, not from_chars: the web toolchain's library has no floating-point from_chars.)
bool ParseNumber(const std::string& s, double lo, double hi, bool openLow, double& out) {
    // strtod by itself would skip leading spaces and take "inf", "nan" and "0x10"; the allowed
    // characters rule these out beforehand.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The allowed characters can still stand in a wrong order: strtod stops after the 1 in "1-2"
    // or "1e", short of the end. "1e999" is read to its end but overflows to infinity, which the
    // second test catches.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    // With `openLow` the lower bound itself is refused: --seconds passes 0 as `lo`, so "0" fails
    // while "0.001" passes.
    if (v > hi || v < lo || (openLow && v == lo)) return false;
    out = v;
    return true;
}

// The closing words of an error message. An empty value gets words of its own, since a bare '' is
// easy to overlook on a console.
std::string Got(const std::string& v) {
    return v.empty() ? "not an empty text" : "not '" + v + "'";
}

// An output file must go to an existing folder; checked before the run so that a long run does not end
// without its output. Writing can still fail (a full disk): that is reported at the end.
bool CheckOutputPath(const std::string& flag, const std::string& path, std::string& error) {
    // The comma operator stores the message and then yields false, so one statement both reports
    // and fails. ParseCommandLine uses the same form throughout.
    if (path.empty()) return error = flag + " needs a path", false;
    // With an error code passed in, the file system queries report trouble by returning false
    // instead of throwing.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return error = flag + " " + path + ": is a folder, not a file", false;
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "shot.png" has an empty parent and means the current folder, so there is
    // nothing to look up; "out/shot.png" requires that "out" exists.
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return error = flag + " " + path + ": no folder '" + parent.string() + "'", false;
    return true;
}
// Sizes and frames of the scripted-input flags: plain whole numbers up to the frame limit, never clamped.
bool ToLong(const std::string& s, long& v) {
    uint64_t w = 0;
    if (!ParseWhole(s, 0, uint64_t(kMaxFrames), w)) return false;
    v = long(w);
    return true;
}
// Infinite bounds switch the range test off, so only the form of the number is checked; callers
// apply their own limits.
bool ToDouble(const std::string& s, double& v) {
    return ParseNumber(s, -HUGE_VAL, HUGE_VAL, false, v);
}
// "WxH" with both sides in [kMinSide, kMaxSide] dp.
constexpr long kMinSide = 120, kMaxSide = 8192;
// "390x844" splits at the first 'x' into 390 and 844; in "390x844x2" the second part still holds
// an 'x' and fails as a whole number. Both sides are checked before `w` and `h` are written, so a
// refused size changes neither.
bool ToSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    long a = 0, b = 0;
    if (x == std::string::npos || !ToLong(s.substr(0, x), a) || !ToLong(s.substr(x + 1), b)) return false;
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    w = int(a), h = int(b);
    return true;
}
// "TEXT@FRAME" with a positive frame.
bool SplitAtFrame(const std::string& s, std::string& text, long& frame) {
    // The last '@' splits, so the text may contain one itself: "A@B@90" gives "A@B" and frame 90.
    // An '@' in first place would leave an empty text and is refused. `text` is already written
    // when a bad frame makes the call fail.
    const size_t at = s.rfind('@');
    if (at == std::string::npos || at == 0) return false;
    text = s.substr(0, at);
    return ToLong(s.substr(at + 1), frame) && frame > 0;
}
}  // namespace

// `args` must not include the program's own name, which would be refused as an unknown argument.
// When a flag with a single value is repeated the last one counts, while screenshots, resizes,
// clicks and drags add up.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& c, std::string& error) {
    bool videoSet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the flag and moves the loop's `i` past it, so that it isn't
        // read as a flag next. It is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        uint64_t whole = 0;
        double number = 0;
        // Help doesn't end the walk: a faulty argument after it still makes the parse fail.
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--scene") {
            if (!value(c.scene)) return false;
            if (c.scene.empty())
                return error =
                           "--scene needs a build index, a build-list name or a scene path, " + Got(c.scene),
                       false;
            // Drops the index of an earlier --scene, so that "--scene 3 --scene Menu" doesn't keep
            // 3 beside the new name.
            c.sceneIndex = -1;
            // Digits alone mean a build index, so a scene whose name is all digits can't be chosen
            // by name. The text stays in `c.scene` as well.
            if (c.scene.find_first_not_of("0123456789") == std::string::npos) {
                if (!ParseWhole(c.scene, 0, kMaxSceneIndex, whole))
                    return error = "--scene needs a build index in [0, " + Num(kMaxSceneIndex) +
                                   "], a build-list name or a scene path, " + Got(c.scene),
                           false;
                c.sceneIndex = int(whole);
            }
        } else if (a == "--headless" || a == "--offscreen") {
            // Set by either flag, so a second one is refused even when it repeats the first.
            if (videoSet) {
                error = "--headless and --offscreen exclude each other";
                return false;
            }
            videoSet = true;
            c.video =
                a == "--headless" ? eng::EngineConfig::Video::None : eng::EngineConfig::Video::Offscreen;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseWhole(v, 1, kMaxFrames, whole))
                return error = "--frames needs a whole number in [1, " + Num(kMaxFrames) + "], " + Got(v),
                       false;
            c.frames = long(whole);
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 0, kMaxSeconds, true, c.seconds))
                return error =
                           "--seconds needs a number of seconds in (0, " + Num(kMaxSeconds) + "], " + Got(v),
                       false;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            if (!ParseNumber(v, kMinFixedDt, kMaxFixedDt, false, c.fixedDt))
                return error = "--fixed-dt needs a number of seconds in [" + Num(kMinFixedDt) + ", " +
                               Num(kMaxFixedDt) + "], " + Got(v),
                       false;
            // Kept beside the value because the number alone can't tell a given default from an
            // absent flag.
            c.fixedDtGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The bounds span all 64-bit values, so only the form and the overflow test can refuse
            // a seed. The message uses std::to_string because Num would round this limit to ten
            // digits.
            if (!ParseWhole(v, 0, UINT64_MAX, c.seed))
                return error = "--seed needs a whole number in [0, " + std::to_string(UINT64_MAX) + "], " +
                               Got(v),
                       false;
            c.seedGiven = true;
        } else if (a == "--autoplay" || a == "--autoplay-omniscient") {
            c.autoplay = true;
            // Once set it stays set, so the two autoplay flags may come together in either order.
            c.omniscient = c.omniscient || a == "--autoplay-omniscient";
        } else if (a == "--runs") {
            if (!value(v)) return false;
            if (!ParseWhole(v, 1, kMaxRuns, whole))
                return error = "--runs needs a whole number in [1, " + Num(kMaxRuns) + "], " + Got(v), false;
            c.runs = int(whole);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            eng::EngineConfig::Shot shot{v, 60};
            if (auto at = v.rfind('@'); at != std::string::npos) {
                shot.path = v.substr(0, at);
                const std::string frame = v.substr(at + 1);
                if (!ParseWhole(frame, 1, kMaxFrames, whole))
                    return error = "--screenshot PATH@FRAME needs a frame in [1, " + Num(kMaxFrames) + "], " +
                                   Got(frame),
                           false;
                shot.frame = long(whole);
            }
            // Checked after the frame is cut off, so "@5" fails here for its empty path.
            if (!CheckOutputPath("--screenshot", shot.path, error)) return false;
            c.screenshots.push_back(shot);
        } else if (a == "--report") {
            if (!value(c.report)) return false;
            if (!CheckOutputPath("--report", c.report, error)) return false;
        } else if (a == "--log-level") {
            if (!value(c.logLevel)) return false;
            if (c.logLevel != "info" && c.logLevel != "warning" && c.logLevel != "error")
                return error = "--log-level is info, warning or error", false;
        } else if (a == "--time-scale") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 0, kMaxTimeScale, false, number))
                return error = "--time-scale needs a number in [0, " + Num(kMaxTimeScale) + "], " + Got(v),
                       false;
            c.timeScale = float(number);
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!ToSize(v, c.windowWidth, c.windowHeight))
                return error = "--window needs WxH, each side 120 to 8192 dp (e.g. 390x844)", false;
        } else if (a == "--pixel-ratio") {
            if (!value(v)) return false;
            double r;
            if (!ToDouble(v, r) || r < 0.5 || r > 4)
                return error = "--pixel-ratio needs a number in [0.5, 4]", false;
            c.pixelRatio = float(r);
            c.pixelRatioGiven = true;
        } else if (a == "--safe-area") {
            if (!value(v)) return false;
            // A repeated flag replaces the earlier insets instead of adding to them.
            c.safeArea.clear();
            size_t i = 0;
            // For "0,47,0,34" (9 characters) the pieces start at 0, 2, 5 and 7; the last one ends
            // at 9, which sets `i` to 10 and ends the loop. The `<=` gives the empty piece after a
            // trailing comma its turn, so "1,2,3,4," is refused.
            while (i <= v.size()) {
                const size_t comma = std::min(v.find(',', i), v.size());
                double d;
                if (!ToDouble(v.substr(i, comma - i), d) || d < 0 || d > 400) {
                    // Without this, four good insets followed by a bad fifth would pass the count
                    // below.
                    c.safeArea.clear();
                    break;
                }
                c.safeArea.push_back(float(d));
                i = comma + 1;
            }
            if (c.safeArea.size() != 4)
                return error = "--safe-area needs four insets in dp, left,top,right,bottom, each 0 to 400",
                       false;
        } else if (a == "--resize") {
            if (!value(v)) return false;
            CommandLine::Resize r;
            std::string size;
            if (!SplitAtFrame(v, size, r.frame) || !ToSize(size, r.width, r.height))
                return error = "--resize needs WxH@FRAME (sides 120 to 8192 dp, a positive frame)", false;
            c.resizes.push_back(r);
        } else if (a == "--click") {
            if (!value(v)) return false;
            CommandLine::Click k;
            if (!SplitAtFrame(v, k.button, k.frame))
                return error = "--click needs NAME@FRAME (a positive frame)", false;
            c.clicks.push_back(k);
        } else if (a == "--drag") {
            if (!value(v)) return false;
            CommandLine::Drag d;
            std::string points, frames;
            const size_t at = v.rfind('@');
            bool ok = at != std::string::npos;
            // "0.2,0.8:0.6,0.8@10-40" becomes the points "0.2,0.8:0.6,0.8" and the frames "10-40".
            // Without an '@' both stay empty and `ok` is already false.
            if (ok) points = v.substr(0, at), frames = v.substr(at + 1);
            const size_t colon = points.find(':'), dash = frames.find('-');
            auto fraction = [](const std::string& xy, float& x, float& y) {
                const size_t comma = xy.find(',');
                double a, b;
                if (comma == std::string::npos || !ToDouble(xy.substr(0, comma), a) ||
                    !ToDouble(xy.substr(comma + 1), b))
                    return false;
                if (a < 0 || a > 1 || b < 0 || b > 1) return false;
                x = float(a), y = float(b);
                return true;
            };
            // The chain stops at the first failure, so the texts are cut only where both
            // separators were found. The finger must lift at least one frame after it goes down.
            ok = ok && colon != std::string::npos && dash != std::string::npos &&
                 fraction(points.substr(0, colon), d.x0, d.y0) &&
                 fraction(points.substr(colon + 1), d.x1, d.y1) && ToLong(frames.substr(0, dash), d.from) &&
                 ToLong(frames.substr(dash + 1), d.to) && d.from > 0 && d.to > d.from;
            if (!ok)
                return error = "--drag needs X,Y:X,Y@FROM-TO (fractions in [0, 1], frames FROM < TO)", false;
            c.drags.push_back(d);
        } else if (a == "--content") {
            if (!value(c.contentDir)) return false;
            std::error_code ec;
            if (c.contentDir.empty()) return error = "--content needs a folder, not an empty text", false;
            // Tested apart from the folder check below so that a missing path and a plain file get
            // different messages.
            if (!fs::exists(c.contentDir, ec))
                return error = "--content " + c.contentDir + ": no such folder", false;
            if (!fs::is_directory(c.contentDir, ec))
                return error = "--content " + c.contentDir + ": not a folder", false;
        } else if (a == "--settings") {
            if (!value(c.settingsDir)) return false;
            // Unlike --content, the folder isn't required to exist at this point.
            if (c.settingsDir.empty()) return error = "--settings needs a folder", false;
        } else if (a == "--list-scenes") {
            c.listScenes = true;
        } else {
            // Flags must match exactly, so "--seed=5" ends up here; a value has to be an argument
            // of its own.
            error = "unknown argument: " + a;
            return false;
        }
    }
    // Both flags refuse zero when parsed, so a value above zero shows that the flag was given.
    if (c.frames > 0 && c.seconds > 0) return error = "--frames and --seconds exclude each other", false;
    // Goes by the count, not the flag: "--runs 1" passes without a bot.
    if (c.runs > 1 && !c.autoplay) return error = "--runs needs --autoplay", false;
    if (!c.screenshots.empty() && c.video == eng::EngineConfig::Video::None)
        return error = "--screenshot needs a picture: run with --offscreen (or in a window), not --headless",
               false;
    const bool windowed = c.video == eng::EngineConfig::Video::Window;
    // Tests whether the flag was given, not its value, so a ratio equal to the default is refused
    // in a window too.
    if (windowed && c.pixelRatioGiven)
        return error = "--pixel-ratio is for --headless and --offscreen runs (a window has its display's)",
               false;
    if (windowed && (!c.resizes.empty() || !c.clicks.empty() || !c.drags.empty()))
        return error = "--resize, --click and --drag are for --headless and --offscreen runs", false;
    return true;
}

}  // namespace game

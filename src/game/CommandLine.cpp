#include "game/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace game {

const char* UsageText() {
    return "usage: game [--scene NAME|INDEX] [--headless | --offscreen] [--frames N | --seconds S]\n"
           "            [--fixed-dt DT] [--seed N] [--autoplay | --autoplay-omniscient [--runs N]]\n"
           "            [--screenshot PATH[@FRAME]]... [--report PATH]\n"
           "            [--log-level info|warning|error] [--time-scale X]\n"
           "            [--content DIR] [--settings DIR] [--list-scenes] [--help]\n"
           "\n"
           "  --scene S         start scene: build index, build-list name, or a path under content/scenes\n"
           "  --headless        no window and no audio device; steps a fixed frame time as fast as possible\n"
           "  --offscreen       render without a window (screenshots); fixed frame time\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of simulated, unscaled time\n"
           "  --fixed-dt DT     frame time of headless and offscreen runs (default 1/32 s)\n"
           "  --seed N          seed of the random generator (default 1)\n"
           "  --autoplay        a bot steers the joystick and plays on what a player sees and hears\n"
           "  --autoplay-omniscient  a bot that knows every monster, tile and thing (tests that need certainty)\n"
           "  --runs N          the bot plays the game N times, restarting from the ending menu (default 1)\n"
           "  --screenshot P@F  write a PNG of frame F (default 60); may be repeated\n"
           "  --report PATH     write a JSON report at exit\n"
           "  --log-level L     lowest level printed to the console (default warning)\n"
           "  --time-scale X    initial time scale\n"
           "  --content DIR     read content from DIR first\n"
           "  --settings DIR    keep the settings and the best time in DIR (default: the user's data folder in\n"
           "                    windowed play; runs without a window keep nothing)\n"
           "  --list-scenes     print the build list and exit\n";
}

namespace {
bool ToLong(const std::string& s, long& v) {
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == 0;
}
bool ToDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0 && std::isfinite(v);
}
}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& c, std::string& error) {
    bool videoSet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--scene") {
            if (!value(c.scene)) return false;
        } else if (a == "--headless" || a == "--offscreen") {
            if (videoSet) {
                error = "--headless and --offscreen exclude each other";
                return false;
            }
            videoSet = true;
            c.video = a == "--headless" ? eng::EngineConfig::Video::None : eng::EngineConfig::Video::Offscreen;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ToLong(v, c.frames) || c.frames <= 0) return error = "--frames needs a positive whole number", false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ToDouble(v, c.seconds) || c.seconds <= 0) return error = "--seconds needs a positive number", false;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            if (!ToDouble(v, c.fixedDt) || c.fixedDt <= 0 || c.fixedDt > 1)
                return error = "--fixed-dt needs a number in (0, 1]", false;
            c.fixedDtGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long s;
            if (!ToLong(v, s) || s < 0) return error = "--seed needs a whole number >= 0", false;
            c.seed = uint64_t(s);
            c.seedGiven = true;
        } else if (a == "--autoplay" || a == "--autoplay-omniscient") {
            c.autoplay = true;
            c.omniscient = c.omniscient || a == "--autoplay-omniscient";
        } else if (a == "--runs") {
            if (!value(v)) return false;
            long n;
            if (!ToLong(v, n) || n < 1 || n > 1000) return error = "--runs needs a whole number in [1, 1000]", false;
            c.runs = int(n);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            eng::EngineConfig::Shot shot{v, 60};
            if (auto at = v.rfind('@'); at != std::string::npos) {
                shot.path = v.substr(0, at);
                if (!ToLong(v.substr(at + 1), shot.frame) || shot.frame <= 0)
                    return error = "--screenshot PATH@FRAME needs a positive frame", false;
            }
            if (shot.path.empty()) return error = "--screenshot needs a path", false;
            c.screenshots.push_back(shot);
        } else if (a == "--report") {
            if (!value(c.report)) return false;
        } else if (a == "--log-level") {
            if (!value(c.logLevel)) return false;
            if (c.logLevel != "info" && c.logLevel != "warning" && c.logLevel != "error")
                return error = "--log-level is info, warning or error", false;
        } else if (a == "--time-scale") {
            if (!value(v)) return false;
            double t;
            if (!ToDouble(v, t) || t < 0 || t > 100) return error = "--time-scale needs a number in [0, 100]", false;
            c.timeScale = float(t);
        } else if (a == "--content") {
            if (!value(c.contentDir)) return false;
        } else if (a == "--settings") {
            if (!value(c.settingsDir)) return false;
            if (c.settingsDir.empty()) return error = "--settings needs a folder", false;
        } else if (a == "--list-scenes") {
            c.listScenes = true;
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    if (c.frames > 0 && c.seconds > 0) return error = "--frames and --seconds exclude each other", false;
    if (c.runs > 1 && !c.autoplay) return error = "--runs needs --autoplay", false;
    return true;
}

}  // namespace game

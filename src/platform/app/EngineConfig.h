#pragma once
// How the executable runs the engine: with a window, rendering offscreen, or fully headless.
#include <string>
#include <vector>

namespace eng {

struct EngineConfig {
    enum class Video { Window, Offscreen, None };
    Video video = Video::Window;
    bool audio = true;  // false: no audio device (the mixer still advances voices)
    int width = 1280;
    int height = 720;
    std::string title = "Endless Halls";
    // Screenshots: "path.png" at frame N.
    struct Shot {
        std::string path;
        long frame = 0;
    };
    std::vector<Shot> screenshots;
};

}  // namespace eng

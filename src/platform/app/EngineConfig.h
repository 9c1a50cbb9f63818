#pragma once
// How the executable runs the engine: with a window, rendering offscreen, or fully headless.
#include <cmath>
#include <string>
#include <vector>

namespace eng {

struct EngineConfig {
    enum class Video { Window, Offscreen, None };
    Video video = Video::Window;
    bool audio = true;  // false: no audio device (the mixer still advances voices)
    // The screen in density-independent pixels (dp). 0: the default, which for a window is a size that suits
    // the display and otherwise 1280 x 720.
    int width = 0;
    int height = 0;
    // Drawable pixels per dp of offscreen and headless runs, to stand in for a high-density screen. A window
    // takes its display's.
    float pixelRatio = 1;
    std::string title = "Endless Halls";
    // Screenshots: "path.png" at frame N.
    struct Shot {
        std::string path;
        long frame = 0;
    };
    std::vector<Shot> screenshots;

    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    bool SizeGiven() const { return width > 0 && height > 0; }
    int DpWidth() const { return SizeGiven() ? width : kDefaultWidth; }
    int DpHeight() const { return SizeGiven() ? height : kDefaultHeight; }
    // The drawable size without a window.
    int PixelWidth() const { return int(std::lround(float(DpWidth()) * pixelRatio)); }
    int PixelHeight() const { return int(std::lround(float(DpHeight()) * pixelRatio)); }
};

}  // namespace eng

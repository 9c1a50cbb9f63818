#pragma once
// The size of the output in pixels. The render module updates it every frame from the renderer; without video
// it keeps the configured size (1280 x 720 by default), so cameras and UI layout behave the same headless.
namespace eng {

struct Screen {
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

}  // namespace eng

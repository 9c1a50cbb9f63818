#pragma once
// Sorting layers of world renderers, back to front. Everything up to "Effects" lies under the darkness (it is
// seen only inside the vision cone and lights); "Overlay" is drawn above the darkness (the guide arrow,
// markers that must show everywhere).
#include <string>
#include <vector>

namespace eng {

enum class SortingLayer {
    Background,
    Floor,
    Decor,
    Walls,
    Default,
    Characters,
    Foreground,
    Effects,
    Overlay
};

const std::vector<std::string>& SortingLayerNames();

}  // namespace eng

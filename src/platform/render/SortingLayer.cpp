/*
 * Supplies the sorting layers' names in the enum's order, so a name's index equals its
 * SortingLayer value.
 */
#include "platform/render/SortingLayer.h"

namespace eng {

const std::vector<std::string>& SortingLayerNames() {
    static const std::vector<std::string> names = {"Background", "Floor",      "Decor",   "Walls",  "Default",
                                                   "Characters", "Foreground", "Effects", "Overlay"};
    return names;
}

}  // namespace eng

// Helpers for the character and monster sprites: directions, frame naming and ASCII stamps.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "atlas.hpp"
#include "canvas.hpp"

namespace artgen {

enum class Dir { Down, Up, Left, Right };
inline constexpr Dir kDirs[] = {Dir::Down, Dir::Up, Dir::Left, Dir::Right};
const char* dirName(Dir d);

// Walk cycle: 0 is the idle pose and also the first passing pose; 1 and 3 are the two strides, 2 passes again
// with the body a pixel higher.
inline constexpr int kFrames = 4;
inline int strideOf(int frame) {
    return frame == 1 ? 1 : frame == 3 ? -1 : 0;
}
inline int bobOf(int frame) {
    return frame == 2 ? -1 : 0;
}

// Paints rows of characters at (x, y); each character names a colour in the key, '.' and ' ' are skipped.
void stamp(Image& im, int x, int y, std::initializer_list<const char*> rows, const std::map<char, Rgba>& key);

// A soft oval shadow on the ground under a figure.
void groundShadow(Image& im, float cx, float cy, float rx, float ry, int alpha);

// Adds the four directions times four frames of a figure as "<dir>/<name>_<dir>_<frame>.png".
template <class Draw>
void addWalkSet(Atlas& atlas, const std::string& folder, const std::string& name, const std::string& meaning,
                Draw draw) {
    for (Dir d : kDirs)
        for (int f = 0; f < kFrames; ++f)
            atlas.add(folder + "/" + name + "_" + dirName(d) + "_" + std::to_string(f) + ".png", draw(d, f),
                      "centre (feet near the bottom edge)",
                      meaning + ", facing " + dirName(d) +
                          (f == 0 ? ", idle / walk frame 0" : ", walk frame " + std::to_string(f)));
}

}  // namespace artgen

/*
 * Gives each direction its file-name word and draws two shared sprite parts: character-grid stamps
 * and the oval shadow that lies beneath a figure.
 */
#include "figure.hpp"

namespace artgen {

const char* dirName(Dir d) {
    switch (d) {
        case Dir::Down:
            return "down";
        case Dir::Up:
            return "up";
        case Dir::Left:
            return "left";
        case Dir::Right:
            return "right";
    }
    return "down";
}

void stamp(Image& im, int x, int y, std::initializer_list<const char*> rows,
           const std::map<char, Rgba>& key) {
    int j = 0;
    for (const char* row : rows) {
        for (int i = 0; row[i]; ++i) {
            const auto it = key.find(row[i]);
            if (it != key.end()) im.set(x + i, y + j, it->second);
        }
        ++j;
    }
}

void groundShadow(Image& im, float cx, float cy, float rx, float ry, int alpha) {
    // The shadow goes on a fresh canvas first and the old picture is blitted over it, so pixels
    // already painted stay in front.
    Image s(im.w(), im.h());
    s.ellipse(cx, cy, rx, ry, rgb(0x000000, alpha));
    s.blit(im, 0, 0);
    im = s;
}

}  // namespace artgen

#pragma once
// Tints the party level's wall and corner sprites: at start the sprite renderer on the same object takes one
// of six bright colours, drawn uniformly. The art is light grey so that the tint gives the colour.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

class LVLFunWallColor : public eng::Behaviour {
public:
    // Red, blue, green, cyan, magenta, yellow (255, 235, 4).
    static inline const std::vector<eng::Color> wallColors = {
        {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1},
        {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 0.92156863f, 0.015686275f, 1}};

    void Start() override;
};

}  // namespace game

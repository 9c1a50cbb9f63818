// The list of every sprite the generator makes, filled by one function per theme.
#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"

namespace artgen {

struct Sprite {
    std::string path;  // relative to art/, e.g. "tiles/poolrooms/floor.png"
    Image image;
    std::string pivot;    // where the game should anchor it
    std::string meaning;  // one line for the art reference
};

class Atlas {
public:
    void add(std::string path, Image image, std::string pivot, std::string meaning);
    const std::vector<Sprite>& sprites() const { return sprites_; }

private:
    std::vector<Sprite> sprites_;
};

void addTiles(Atlas& atlas);
void addCharacters(Atlas& atlas);
void addMonsters(Atlas& atlas);
void addJumpscares(Atlas& atlas);
void addObjects(Atlas& atlas);
void addEffects(Atlas& atlas);
void addUi(Atlas& atlas);
void addScenes(Atlas& atlas);

}  // namespace artgen

/*
 * Gives the object's sprite renderer a random palette colour at start; without a renderer nothing
 * changes.
 */
#include "levels/fun/LVLFunWallColor.h"

#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void LVLFunWallColor::Start() {
    const size_t i = size_t(eng::Random::Range(0, int(wallColors.size())));
    if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->color = wallColors[i];
}

}  // namespace game

#pragma once
// A plain holder of colliders, kept by a connection point for inspection of its latest check.
#include <vector>

#include "platform/core/Fields.h"
#include "platform/physics/Collider2D.h"

namespace game {

struct BC2DCollection {
    std::vector<eng::Ref<eng::Collider2D>> Value;
    void Fields(eng::FieldVisitor& v) { v("Value", Value); }
};

}  // namespace game

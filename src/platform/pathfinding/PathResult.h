#pragma once
// The outcome of one path request.
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct PathResult {
    // Set when no path was found (start or goal unusable, or the goal is unreachable); waypoints are then
    // empty.
    bool hasError = false;
    // World positions from the first step after the start to the goal; at least one when hasError is clear.
    std::vector<Vec2> waypoints;
};

}  // namespace eng

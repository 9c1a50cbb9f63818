#include "monsters/MonsterStats.h"

namespace game {

void MonsterStats::Fields(eng::FieldVisitor& v) {
    v("speed", speed, eng::NonNegative(kMaxSpeed));
    v("timeBeforeGenerateNextPath", timeBeforeGenerateNextPath);
    v("nextWaypointDistance", nextWaypointDistance);
    v("linearDrag", linearDrag);
}

std::string MonsterStats::Validate() const {
    // Zero or less would let the path task request again without ever waiting a frame.
    if (!(timeBeforeGenerateNextPath > 0)) return "timeBeforeGenerateNextPath: must be greater than 0";
    if (nextWaypointDistance < 0) return "nextWaypointDistance: must not be negative";
    if (linearDrag < 0) return "linearDrag: must not be negative";
    return {};
}

}  // namespace game

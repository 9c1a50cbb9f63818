/*
 * Keeps one global list of blockers and asks them in turn whether they take a press. The list
 * stores bare pointers, so a blocker must be removed before it is destroyed.
 */
#include "platform/input/PointerBlockers.h"

#include <algorithm>
#include <vector>

namespace eng::PointerBlockers {
namespace {
std::vector<const PointerBlocker*>& All() {
    static std::vector<const PointerBlocker*> v;
    return v;
}
}  // namespace

// Null and repeated registrations are ignored, so one Remove always suffices.
void Add(const PointerBlocker* b) {
    if (b && std::find(All().begin(), All().end(), b) == All().end()) All().push_back(b);
}
void Remove(const PointerBlocker* b) {
    std::erase(All(), b);
}
bool Blocks(Vec2 p) {
    for (auto* b : All())
        if (b->BlocksPointer(p)) return true;
    return false;
}
bool BlocksOverCanvases(Vec2 p) {
    for (auto* b : All())
        if (b->OverCanvases() && b->BlocksPointer(p)) return true;
    return false;
}

}  // namespace eng::PointerBlockers

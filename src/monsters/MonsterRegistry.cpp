/*
 * Keeps one shared list of references to monsters, added on enrolment, and turns it on request
 * into plain pointers to the active ones in world order. Both entry points first purge destroyed
 * monsters, so the later dereference never meets null.
 */
#include "monsters/MonsterRegistry.h"

#include <algorithm>

#include "monsters/MonsterMovement.h"
#include "platform/core/World.h"

namespace game {
namespace {
// Destroyed monsters read as null and are dropped as the list is used.
std::vector<eng::Ref<MonsterMovement>>& Enrolled() {
    static std::vector<eng::Ref<MonsterMovement>> list;
    return list;
}
}  // namespace

void EnrolMonster(MonsterMovement* monster) {
    auto& list = Enrolled();
    std::erase_if(list, [](auto& r) { return !r; });
    list.emplace_back(monster);
}

std::vector<MonsterMovement*> ActiveMonsters() {
    eng::World* w = eng::World::Current();
    if (!w) return {};
    auto& list = Enrolled();
    std::erase_if(list, [](auto& r) { return !r; });
    struct Entry {
        std::vector<size_t> key;
        MonsterMovement* m;
    };
    std::vector<Entry> found;
    for (auto& r : list) {
        MonsterMovement* m = r.Get();
        if (!m->gameObject()->activeInHierarchy()) continue;
        // An empty key leaves the monster out of the result.
        auto key = w->FindOrderKey(m);
        if (!key.empty()) found.push_back({std::move(key), m});
    }
    // Keys compare element by element: {0, 2} sorts before {0, 2, 1}, and both before {1}.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<MonsterMovement*> r;
    r.reserve(found.size());
    for (auto& e : found) r.push_back(e.m);
    return r;
}

}  // namespace game

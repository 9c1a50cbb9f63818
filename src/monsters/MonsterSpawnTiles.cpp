/*
 * Turns a monster's listed tile templates into bare names and tests placed tile names against them
 * by substring; an empty list matches nothing.
 */
#include "monsters/MonsterSpawnTiles.h"

#include "platform/core/Fields.h"

namespace game {

void MonsterSpawnTiles::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("possibleSpawnTiles", possibleSpawnTiles);
}

std::vector<std::string> MonsterSpawnTiles::AllowedNames() const {
    static const std::string kClone = "(Clone)";
    std::vector<std::string> names;
    for (auto& t : possibleSpawnTiles) {
        if (!t) continue;
        std::string n = t->gameObject()->name;
        // The search resumes at the erased position, so "Room(Clone)(Clone)" loses both suffixes
        // and becomes "Room".
        for (size_t at = n.find(kClone); at != std::string::npos; at = n.find(kClone, at))
            n.erase(at, kClone.size());
        names.push_back(std::move(n));
    }
    return names;
}

bool MonsterSpawnTiles::NameMatches(const std::string& tileName, const std::vector<std::string>& allowed) {
    for (auto& a : allowed)
        if (tileName.find(a) != std::string::npos) return true;
    return false;
}

}  // namespace game

#pragma once
// Puts The End's notes on distinct spawn points drawn at random when the level starts, each turned by a whole
// random number of degrees, and numbers them 1, 2, 3... in the order drawn. With fewer spawn points than
// notes every point gets one and the remaining digits appear nowhere.
//
// Content type "LVLTheEndNoteSpawner": `numNotesToSpawn` (default 4), `possibleSpawnpoints`, `note` (template
// carrying LVLTheEndNote).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"

namespace game {

class LVLTheEndNoteSpawner : public eng::Behaviour {
public:
    int numNotesToSpawn = 4;
    std::vector<eng::Ref<eng::SceneObject>> possibleSpawnpoints;
    eng::Ref<eng::SceneObject> note;  // template

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;

    // Authoring aid: the direct children of the spawner's node, in child order.
    void AutodetectSpawnpoints();

    // min(number, count) distinct items of `list` in the order drawn; `list` itself is left as it was.
    template <class T>
    static std::vector<T> GetRandomItemsFromList(const std::vector<T>& list, int number) {
        std::vector<T> pool = list;
        std::vector<T> result;
        while (int(result.size()) < number && !pool.empty()) {
            const int i = eng::Random::Range(0, int(pool.size()));
            result.push_back(pool[size_t(i)]);
            pool.erase(pool.begin() + i);
        }
        return result;
    }
};

}  // namespace game
